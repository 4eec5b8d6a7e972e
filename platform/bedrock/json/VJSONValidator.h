// Validation of a JSON value against a JSON Schema (drafts 4, 6 and 7). References
// ("$ref") resolve inside the schema by JSON pointer or by the identifiers its subschemas
// declare; any other document is asked of the loader, which decides what may be read (the
// default one reads nothing). Format annotations are not asserted.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/bedrock/json/VJSONValue.h"

namespace vkit {

class VJSONObject;

class VJSONValidator {
 public:
  // The draft whose keywords apply, read from the schema's "$schema" when it names one.
  enum EDraft { kDraft4 = 4, kDraft6 = 6, kDraft7 = 7 };

  struct Error {
    VString fJSONPath;  // a JSON pointer into the validated value ("" for the value itself)
    sLONG fCode = 0;
    VString fMessage;
    std::vector<VString> fSchemaPaths;  // JSON pointers into the schema
  };

  // Error codes.
  enum : sLONG {
    kErrSystem = 1, kErrType, kErrEnum, kErrConst, kErrMultipleOf, kErrMaximum, kErrMinimum, kErrMaxLength,
    kErrMinLength, kErrPattern, kErrItems, kErrMaxItems, kErrMinItems, kErrUniqueItems, kErrContains,
    kErrMaxProperties, kErrMinProperties, kErrRequired, kErrAdditionalProperties, kErrDependencies,
    kErrPropertyNames, kErrAllOf, kErrAnyOf, kErrOneOf, kErrNot, kErrRef, kErrFalseSchema, kErrIfThenElse,
    kErrTooDeep,
  };

  // Property names of the result object and of its errors.
  static const VString ErrorInfo_success;
  static const VString ErrorInfo_errors;
  static const VString ErrorInfo_jsonPath;
  static const VString ErrorInfo_code;
  static const VString ErrorInfo_message;
  static const VString ErrorInfo_schemaPaths;

  // Reads the document of an absolute URI (without fragment); false when it may not or
  // cannot be read.
  using Loader = std::function<bool(const VString& uri, VJSONValue& out)>;

  // The schema is kept (shared); the draft applies when the schema names none.
  explicit VJSONValidator(const VJSONValue& schema, EDraft defaultDraft = kDraft4);
  ~VJSONValidator();
  VJSONValidator(const VJSONValidator&) = delete;
  VJSONValidator& operator=(const VJSONValidator&) = delete;

  void SetLoader(Loader loader) { fLoader = std::move(loader); }
  EDraft GetDraft() const { return fDraft; }

  // Whether the value is valid; the errors of the last validation are kept.
  bool Validate(const VJSONValue& value);
  const std::vector<Error>& GetErrors() const { return fErrors; }
  // {success: <Boolean>, errors: [{jsonPath, code, message, schemaPaths}, ...]} of the last
  // validation (a new reference).
  VJSONObject* CreateResultObject(bool success) const;

  // An absolute URI of the reference against the base (RFC 3986, without normalisation).
  static VString ResolveURI(const VString& base, const VString& reference);

 private:
  struct Scope;
  struct Document;
  bool _Validate(const VJSONValue& value, const VJSONValue& schema, const Scope& scope, bool record);
  bool _Keywords(const VJSONValue& value, const VJSONObject& schema, const Scope& scope, bool record);
  bool _Fail(const Scope& scope, const char* keyword, sLONG code, const std::string& message, bool record);
  const VJSONValue* _Resolve(const VString& base, const VString& reference, VString& outBase);
  Document* _Document(const VString& uri);
  void _Index(Document& document, const VJSONValue& node, const VString& base, int depth);
  bool _MatchPattern(const VString& pattern, const VString& text, bool& outValid);
  bool _IsIdentifierKeyword(const VString& name) const;
  // The base URI inside the node: changed by its identifier when it declares one.
  VString _BaseOf(const VJSONValue& node, const VString& base) const;

  VJSONValue fSchema;
  EDraft fDraft;
  Loader fLoader;
  std::vector<Error> fErrors;
  std::map<VString, std::unique_ptr<Document>> fDocuments;
  std::map<VString, std::pair<const VJSONValue*, VString>> fIdentified;  // URI → node and its base
  struct Patterns;
  std::unique_ptr<Patterns> fPatterns;
  int fDepth = 0;
  sLONG8 fSteps = 0;
  std::vector<std::pair<const VJSONValue*, const VJSONValue*>> fFollowing;  // references being followed
};

}  // namespace vkit
