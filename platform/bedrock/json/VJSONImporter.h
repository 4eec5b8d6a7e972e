// Parses JSON text into JSON values, with simdjson underneath. Broken text fails with
// VE_JSON_PARSE, nesting deeper than kMaxDepth with VE_JSON_TOO_DEEP; the error is pushed
// on the task's error stack with the parameters "offset", "line", "column" (1-based) and
// "reason", and the out value is undefined. Duplicate names in an object: the last value
// wins, at the position of the first. A UTF-8 byte-order mark is skipped.
#pragma once

#include <string>

#include "platform/bedrock/json/VJSONValue.h"
#include "platform/bedrock/kernel/VObject.h"

namespace vkit {

enum EJSONImporterOptions : uLONG {
  // Accepts "//" and "/* */" comments (hand-written form and settings files carry them).
  kJSONImporterAllowComments = 1,
  // Accepts a comma before a closing bracket or brace.
  kJSONImporterAllowTrailingCommas = 2,
  // Stores the record of paths and lines (VJSONPathsAndLines.h) into a parsed object
  // (ParseString only).
  kJSONImporterWithPathsAndLines = 8,
};

class VJSONImporter : public VObject {
 public:
  static constexpr sLONG kMaxDepth = 1024;

  // Where parsing failed: a byte offset into the UTF-8 text and its line and column
  // (1-based; 0 when not known).
  struct ErrorInfo {
    VError fError = VE_OK;
    sLONG8 fOffset = -1;
    sLONG fLine = 0;
    sLONG fColumn = 0;
    std::string fReason;
  };

  VJSONImporter(const VString& text, uLONG options = 0) : fText(text), fOptions(options) {}
  ~VJSONImporter() override = default;
  VError Parse(VJSONValue& out) { return ParseString(fText, out, fOptions, &fErrorInfo); }
  const ErrorInfo& GetErrorInfo() const { return fErrorInfo; }

  static VError ParseString(const VString& text, VJSONValue& out, uLONG options = 0, ErrorInfo* outError = nullptr);
  // The fast path: UTF-8 bytes, not copied into a text first.
  static VError ParseUTF8(const char* data, VSize size, VJSONValue& out, uLONG options = 0,
                          ErrorInfo* outError = nullptr);

  // Stores the record of paths and lines of the text into a parsed object (ParseString
  // does it with kJSONImporterWithPathsAndLines).
  static void StorePathsAndLines(const VString& text, VJSONValue& ioValue);
  // The member name under which the record of paths and lines is stored.
  static const VString sNameOfThePropertyWithPathsAndLines;

 private:
  VString fText;
  uLONG fOptions;
  ErrorInfo fErrorInfo;
};

}  // namespace vkit
