#include "platform/bedrock/json/VJSONValidator.h"

#include <unicode/regex.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/bedrock/json/VJSONPointerResolver.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace vkit {

const VString VJSONValidator::ErrorInfo_success("success");
const VString VJSONValidator::ErrorInfo_errors("errors");
const VString VJSONValidator::ErrorInfo_jsonPath("jsonPath");
const VString VJSONValidator::ErrorInfo_code("code");
const VString VJSONValidator::ErrorInfo_message("message");
const VString VJSONValidator::ErrorInfo_schemaPaths("schemaPaths");

namespace {

// References chained without consuming the value, or values nested this deep, stop.
constexpr int kMaxDepth = 256;
// Schemas whose combinations would take longer (each step one schema applied to one
// value) are refused: a few branching references can otherwise ask for 2^depth steps.
constexpr sLONG8 kMaxSteps = 1000000;
// Nodes of a schema walked when indexing its identifiers.
constexpr int kMaxIndexDepth = 128;

// A JSON pointer token: "~" and "/" escaped.
std::string _PointerToken(const VString& name) {
  std::string out;
  for (char c : name.ToUTF8()) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

// The URI without its fragment, and the fragment (without "#").
void _SplitFragment(const VString& uri, VString& outDocument, VString& outFragment) {
  const VIndex hash = uri.FindUniChar(u'#');
  if (hash < 1) {
    outDocument = uri;
    outFragment.Clear();
    return;
  }
  outDocument = uri.GetSubString(1, hash - 1);
  outFragment = uri.GetSubString(hash + 1, uri.GetLength() - hash);
}

// The percent-escapes of a fragment decoded (UTF-8).
VString _PercentDecoded(const VString& text) {
  const std::string in = text.ToUTF8();
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '%' && i + 2 < in.size() && std::isxdigit(uint8_t(in[i + 1])) && std::isxdigit(uint8_t(in[i + 2]))) {
      out += char(std::stoi(in.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += in[i];
    }
  }
  return VString(out.c_str());
}

// Deep equality of JSON values: numbers by value, Booleans never equal to numbers.
bool _Equal(const VJSONValue& a, const VJSONValue& b) {
  if (a.GetType() != b.GetType()) return false;
  switch (a.GetType()) {
    case JSON_number: return a.GetNumber() == b.GetNumber();
    case JSON_string: return a.GetString() == b.GetString();
    case JSON_array: {
      const VJSONArray* x = a.GetArray();
      const VJSONArray* y = b.GetArray();
      if (x->GetCount() != y->GetCount()) return false;
      for (VIndex i = 0; i < x->GetCount(); ++i)
        if (!_Equal(x->GetAt(i), y->GetAt(i))) return false;
      return true;
    }
    case JSON_object: {
      const VJSONObject* x = a.GetObject();
      const VJSONObject* y = b.GetObject();
      if (x->GetPropertyCount() != y->GetPropertyCount()) return false;
      for (const VJSONObject::Property& p : *x) {
        const VJSONValue* other = y->FindProperty(p.fName);
        if (!other || !_Equal(p.fValue, *other)) return false;
      }
      return true;
    }
    default: return true;
  }
}

bool _IsInteger(const VJSONValue& v) {
  return v.IsNumber() && std::isfinite(v.GetNumber()) && std::floor(v.GetNumber()) == v.GetNumber();
}

bool _HasType(const VJSONValue& value, const VString& type) {
  if (type == "null") return value.IsNull();
  if (type == "boolean") return value.IsBool();
  if (type == "string") return value.IsString();
  if (type == "object") return value.IsObject();
  if (type == "array") return value.IsArray();
  if (type == "number") return value.IsNumber();
  if (type == "integer") return _IsInteger(value);
  return false;
}

// Characters (code points), as the schema counts string lengths.
sLONG _CodePoints(const VString& text) {
  sLONG n = 0;
  for (VIndex i = 0; i < text.GetLength(); ++i) {
    const UniChar c = text.GetCPointer()[i];
    if (c >= 0xDC00 && c <= 0xDFFF && i > 0) {
      const UniChar previous = text.GetCPointer()[i - 1];
      if (previous >= 0xD800 && previous <= 0xDBFF) continue;
    }
    ++n;
  }
  return n;
}

std::string _Number(Real n) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", n);
  return buffer;
}

}  // namespace

struct VJSONValidator::Scope {
  std::string fValuePath;   // JSON pointer into the value
  std::string fSchemaPath;  // JSON pointer into the schema
  VString fBase;            // base URI of the schema
};

struct VJSONValidator::Document {
  VJSONValue fRoot;
};

struct VJSONValidator::Patterns {
  std::map<VString, std::unique_ptr<icu::RegexPattern>> fCompiled;
  std::set<VString> fInvalid;
};

VJSONValidator::VJSONValidator(const VJSONValue& schema, EDraft defaultDraft)
    : fSchema(schema), fDraft(defaultDraft), fPatterns(std::make_unique<Patterns>()) {
  if (const VJSONObject* root = schema.GetObject()) {
    VString name;
    if (root->GetPropertyAsString("$schema", name)) {
      const std::string uri = name.ToUTF8();
      if (uri.find("draft-04") != std::string::npos) fDraft = kDraft4;
      else if (uri.find("draft-06") != std::string::npos) fDraft = kDraft6;
      else if (uri.find("draft-07") != std::string::npos) fDraft = kDraft7;
    }
  }
  auto document = std::make_unique<Document>();
  document->fRoot = fSchema;
  _Index(*document, document->fRoot, VString(), 0);
  fDocuments[VString()] = std::move(document);
}

VJSONValidator::~VJSONValidator() = default;

bool VJSONValidator::_IsIdentifierKeyword(const VString& name) const {
  return name == (fDraft == kDraft4 ? VString("id") : VString("$id"));
}

VString VJSONValidator::_BaseOf(const VJSONValue& node, const VString& base) const {
  if (const VJSONObject* object = node.GetObject())
    for (const VJSONObject::Property& p : *object)
      if (_IsIdentifierKeyword(p.fName) && p.fValue.IsString()) return ResolveURI(base, p.fValue.GetString());
  return base;
}

VString VJSONValidator::ResolveURI(const VString& base, const VString& reference) {
  const std::string ref = reference.ToUTF8();
  const std::string b = base.ToUTF8();
  auto scheme = [](const std::string& s) {
    const size_t colon = s.find(':');
    if (colon == std::string::npos || colon == 0) return std::string::npos;
    for (size_t i = 0; i < colon; ++i)
      if (!std::isalnum(uint8_t(s[i])) && s[i] != '+' && s[i] != '-' && s[i] != '.') return std::string::npos;
    return colon;
  };
  if (scheme(ref) != std::string::npos) return reference;
  std::string baseDocument = b.substr(0, b.find('#'));
  if (ref.empty()) return VString(baseDocument.c_str());
  if (ref[0] == '#') return VString((baseDocument + ref).c_str());
  const size_t s = scheme(baseDocument);
  if (ref.rfind("//", 0) == 0) return VString(((s == std::string::npos ? "" : baseDocument.substr(0, s + 1)) + ref).c_str());
  // The authority of the base, then its path.
  size_t pathStart = s == std::string::npos ? 0 : s + 1;
  if (baseDocument.compare(pathStart, 2, "//") == 0) {
    const size_t slash = baseDocument.find('/', pathStart + 2);
    pathStart = slash == std::string::npos ? baseDocument.size() : slash;
  }
  const std::string prefix = baseDocument.substr(0, pathStart);
  std::string path = baseDocument.substr(pathStart);
  const size_t query = path.find('?');
  if (query != std::string::npos) path.resize(query);
  if (ref[0] == '/') return VString((prefix + ref).c_str());
  if (ref[0] == '?') return VString((prefix + path + ref).c_str());
  const size_t lastSlash = path.rfind('/');
  std::string merged = (lastSlash == std::string::npos ? (prefix.empty() ? "" : "/") : path.substr(0, lastSlash + 1)) + ref;
  // Dot segments.
  std::vector<std::string> segments;
  size_t start = 0;
  const bool absolute = !merged.empty() && merged[0] == '/';
  for (;;) {
    const size_t slash = merged.find('/', start);
    const std::string segment = merged.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const bool last = slash == std::string::npos;
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
      if (last) segments.emplace_back();
    } else if (segment == ".") {
      if (last) segments.emplace_back();
    } else {
      segments.push_back(segment);
    }
    if (last) break;
    start = slash + 1;
  }
  std::string out;
  for (size_t i = 0; i < segments.size(); ++i) {
    if (i > 0 || (absolute && !segments[0].empty())) out += '/';
    out += segments[i];
  }
  if (absolute && (out.empty() || out[0] != '/')) out.insert(0, "/");
  return VString((prefix + out).c_str());
}

void VJSONValidator::_Index(Document& document, const VJSONValue& node, const VString& base, int depth) {
  if (depth > kMaxIndexDepth) return;
  if (const VJSONArray* array = node.GetArray()) {
    for (const VJSONValue& element : *array) _Index(document, element, base, depth + 1);
    return;
  }
  const VJSONObject* object = node.GetObject();
  if (!object) return;
  VString here = base;
  for (const VJSONObject::Property& p : *object) {
    if (_IsIdentifierKeyword(p.fName) && p.fValue.IsString()) {
      here = ResolveURI(base, p.fValue.GetString());
      VString document_, fragment;
      _SplitFragment(here, document_, fragment);
      fIdentified.emplace(fragment.IsEmpty() ? document_ : here, std::make_pair(&node, here));
    }
  }
  for (const VJSONObject::Property& p : *object) {
    // Values of "enum" and "const" are data, not schemas.
    if (p.fName == "enum" || p.fName == "const") continue;
    _Index(document, p.fValue, here, depth + 1);
  }
}

VJSONValidator::Document* VJSONValidator::_Document(const VString& uri) {
  auto it = fDocuments.find(uri);
  if (it != fDocuments.end()) return it->second.get();
  VJSONValue root;
  if (!fLoader || !fLoader(uri, root)) return nullptr;
  auto document = std::make_unique<Document>();
  document->fRoot = root;
  Document* raw = document.get();
  fDocuments[uri] = std::move(document);
  _Index(*raw, raw->fRoot, uri, 0);
  return raw;
}

const VJSONValue* VJSONValidator::_Resolve(const VString& base, const VString& reference, VString& outBase) {
  const VString uri = ResolveURI(base, reference);
  VString documentURI, fragment;
  _SplitFragment(uri, documentURI, fragment);
  fragment = _PercentDecoded(fragment);
  // A location-independent identifier ("#name").
  if (!fragment.IsEmpty() && fragment[0] != u'/') {
    auto it = fIdentified.find(uri);
    if (it == fIdentified.end()) return nullptr;
    outBase = it->second.second;
    return it->second.first;
  }
  const VJSONValue* node = nullptr;
  VString nodeBase = documentURI;
  if (auto it = fIdentified.find(documentURI); it != fIdentified.end()) {
    node = it->second.first;
    nodeBase = it->second.second;
  } else if (Document* document = _Document(documentURI)) {
    node = &document->fRoot;
  }
  if (!node) return nullptr;
  // The JSON pointer, the identifiers of the nodes passed through changing the base (the
  // target's own is applied when it is validated).
  std::vector<std::string> tokens;
  if (!SplitJSONPointer(fragment.ToUTF8(), tokens)) return nullptr;
  const VJSONValue* const first = node;
  for (const std::string& token : tokens) {
    if (node != first) nodeBase = _BaseOf(*node, nodeBase);
    if (!(node = JSONPointerChild(*node, token))) return nullptr;
  }
  outBase = nodeBase;
  return node;
}

bool VJSONValidator::_MatchPattern(const VString& pattern, const VString& text, bool& outValid) {
  outValid = false;
  if (fPatterns->fInvalid.count(pattern)) return false;
  auto it = fPatterns->fCompiled.find(pattern);
  if (it == fPatterns->fCompiled.end()) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parse;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(icu::UnicodeString(false, pattern.GetCPointer(), pattern.GetLength()), 0, parse, status));
    if (U_FAILURE(status) || !compiled) {
      fPatterns->fInvalid.insert(pattern);
      return false;
    }
    it = fPatterns->fCompiled.emplace(pattern, std::move(compiled)).first;
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString subject(false, text.GetCPointer(), text.GetLength());
  std::unique_ptr<icu::RegexMatcher> matcher(it->second->matcher(subject, status));
  if (U_FAILURE(status) || !matcher) return false;
  outValid = true;
  return matcher->find(0, status) && U_SUCCESS(status);
}

bool VJSONValidator::Validate(const VJSONValue& value) {
  fErrors.clear();
  fDepth = 0;
  fSteps = 0;
  fFollowing.clear();
  Scope scope;
  scope.fBase = _BaseOf(fSchema, VString());
  return _Validate(value, fSchema, scope, true);
}

bool VJSONValidator::_Fail(const Scope& scope, const char* keyword, sLONG code, const std::string& message,
                           bool record) {
  if (!record) return false;
  Error error;
  error.fJSONPath = VString(scope.fValuePath.c_str());
  error.fCode = code;
  error.fMessage = VString(message.c_str());
  error.fSchemaPaths.push_back(VString((scope.fSchemaPath + "/" + keyword).c_str()));
  fErrors.push_back(std::move(error));
  return false;
}

bool VJSONValidator::_Validate(const VJSONValue& value, const VJSONValue& schema, const Scope& scope, bool record) {
  if (schema.IsBool() && fDraft >= kDraft6) {
    if (schema.IsTrue()) return true;
    return _Fail(scope, "", kErrFalseSchema, "no value is valid here", record);
  }
  const VJSONObject* object = schema.GetObject();
  if (!object) return true;  // anything else constrains nothing
  if (++fSteps > kMaxSteps) return _Fail(scope, "", kErrTooDeep, "the schema takes too long to apply", record);
  if (++fDepth > kMaxDepth) {
    --fDepth;
    return _Fail(scope, "", kErrTooDeep, "the schema nests or refers too deeply", record);
  }
  Scope here = scope;
  here.fBase = _BaseOf(schema, scope.fBase);
  bool valid;
  if (const VJSONValue* reference = object->FindProperty("$ref"); reference && reference->IsString()) {
    // A reference replaces the other keywords of its schema.
    VString base;
    const VJSONValue* target = _Resolve(here.fBase, reference->GetString(), base);
    if (!target) {
      valid = _Fail(here, "$ref", kErrRef, "unresolvable reference: " + reference->GetString().ToUTF8(), record);
    } else if (std::find(fFollowing.begin(), fFollowing.end(), std::make_pair(target, &value)) != fFollowing.end()) {
      // The same schema applied to the same value again: a loop of references.
      valid = _Fail(here, "$ref", kErrRef, "the reference loops: " + reference->GetString().ToUTF8(), record);
    } else {
      Scope inner = here;
      inner.fSchemaPath += "/$ref";
      inner.fBase = base;
      fFollowing.emplace_back(target, &value);
      valid = _Validate(value, *target, inner, record);
      fFollowing.pop_back();
    }
  } else {
    valid = _Keywords(value, *object, here, record);
  }
  --fDepth;
  return valid;
}

bool VJSONValidator::_Keywords(const VJSONValue& value, const VJSONObject& schema, const Scope& scope, bool record) {
  bool valid = true;
  auto sub = [&](const VJSONValue& v, const VJSONValue& s, const std::string& valuePath, const std::string& schemaPath,
                 bool rec) {
    Scope inner = scope;
    inner.fValuePath += valuePath;
    inner.fSchemaPath += schemaPath;
    return _Validate(v, s, inner, rec);
  };
  auto fail = [&](const char* keyword, sLONG code, const std::string& message) {
    valid = _Fail(scope, keyword, code, message, record) && valid;
    return false;
  };
  const VJSONValue* p;

  // Any value.
  if ((p = schema.FindProperty("type"))) {
    bool matches = false;
    if (p->IsString()) matches = _HasType(value, p->GetString());
    else if (const VJSONArray* types = p->GetArray())
      for (const VJSONValue& t : *types) matches = matches || (t.IsString() && _HasType(value, t.GetString()));
    else matches = true;
    if (!matches) fail("type", kErrType, "the value is not of the type required");
  }
  if ((p = schema.FindProperty("enum")) && p->IsArray()) {
    bool found = false;
    for (const VJSONValue& candidate : *p->GetArray()) found = found || _Equal(value, candidate);
    if (!found) fail("enum", kErrEnum, "the value is not one of those listed");
  }
  if (fDraft >= kDraft6 && (p = schema.FindProperty("const")) && !_Equal(value, *p))
    fail("const", kErrConst, "the value is not the one required");
  if ((p = schema.FindProperty("allOf")) && p->IsArray()) {
    VIndex i = 0;
    for (const VJSONValue& s : *p->GetArray()) {
      if (!sub(value, s, "", "/allOf/" + std::to_string(i++), record)) valid = false;
    }
  }
  if ((p = schema.FindProperty("anyOf")) && p->IsArray()) {
    bool any = false;
    VIndex i = 0;
    for (const VJSONValue& s : *p->GetArray()) {
      if (sub(value, s, "", "/anyOf/" + std::to_string(i++), false)) {
        any = true;
        break;
      }
    }
    if (!any) fail("anyOf", kErrAnyOf, "the value matches none of the schemas");
  }
  if ((p = schema.FindProperty("oneOf")) && p->IsArray()) {
    int count = 0;
    VIndex i = 0;
    for (const VJSONValue& s : *p->GetArray())
      if (sub(value, s, "", "/oneOf/" + std::to_string(i++), false)) ++count;
    if (count != 1) fail("oneOf", kErrOneOf, count == 0 ? "the value matches none of the schemas"
                                                        : "the value matches more than one schema");
  }
  if ((p = schema.FindProperty("not")) && sub(value, *p, "", "/not", false))
    fail("not", kErrNot, "the value matches the schema it must not");
  if (fDraft >= kDraft7 && (p = schema.FindProperty("if"))) {
    const bool condition = sub(value, *p, "", "/if", false);
    const VJSONValue* branch = schema.FindProperty(condition ? "then" : "else");
    if (branch && !sub(value, *branch, "", condition ? "/then" : "/else", record)) valid = false;
  }

  // Numbers.
  if (value.IsNumber()) {
    const Real n = value.GetNumber();
    if ((p = schema.FindProperty("multipleOf")) && p->IsNumber() && p->GetNumber() > 0) {
      const Real q = n / p->GetNumber();
      if (!std::isfinite(q) || std::floor(q) != q)
        fail("multipleOf", kErrMultipleOf, "the number is not a multiple of " + _Number(p->GetNumber()));
    }
    const VJSONValue* exclusiveMax = schema.FindProperty("exclusiveMaximum");
    const VJSONValue* exclusiveMin = schema.FindProperty("exclusiveMinimum");
    if ((p = schema.FindProperty("maximum")) && p->IsNumber()) {
      const bool exclusive = exclusiveMax && exclusiveMax->IsTrue();
      if (exclusive ? n >= p->GetNumber() : n > p->GetNumber())
        fail("maximum", kErrMaximum, "the number is above " + _Number(p->GetNumber()));
    }
    if ((p = schema.FindProperty("minimum")) && p->IsNumber()) {
      const bool exclusive = exclusiveMin && exclusiveMin->IsTrue();
      if (exclusive ? n <= p->GetNumber() : n < p->GetNumber())
        fail("minimum", kErrMinimum, "the number is below " + _Number(p->GetNumber()));
    }
    if (fDraft >= kDraft6 && exclusiveMax && exclusiveMax->IsNumber() && n >= exclusiveMax->GetNumber())
      fail("exclusiveMaximum", kErrMaximum, "the number is not below " + _Number(exclusiveMax->GetNumber()));
    if (fDraft >= kDraft6 && exclusiveMin && exclusiveMin->IsNumber() && n <= exclusiveMin->GetNumber())
      fail("exclusiveMinimum", kErrMinimum, "the number is not above " + _Number(exclusiveMin->GetNumber()));
  }

  // Strings.
  if (value.IsString()) {
    const VString& text = value.GetString();
    if ((p = schema.FindProperty("maxLength")) && p->IsNumber() && _CodePoints(text) > p->GetNumber())
      fail("maxLength", kErrMaxLength, "the text is too long");
    if ((p = schema.FindProperty("minLength")) && p->IsNumber() && _CodePoints(text) < p->GetNumber())
      fail("minLength", kErrMinLength, "the text is too short");
    if ((p = schema.FindProperty("pattern")) && p->IsString()) {
      bool compiled = false;
      if (!_MatchPattern(p->GetString(), text, compiled))
        fail("pattern", kErrPattern, compiled ? "the text does not match the pattern" : "the pattern is not valid");
    }
  }

  // Arrays.
  if (const VJSONArray* array = value.GetArray()) {
    const VIndex count = array->GetCount();
    if ((p = schema.FindProperty("items"))) {
      if (const VJSONArray* tuple = p->GetArray()) {
        for (VIndex i = 0; i < count && i < tuple->GetCount(); ++i)
          if (!sub(array->GetAt(i), tuple->GetAt(i), "/" + std::to_string(i), "/items/" + std::to_string(i), record))
            valid = false;
        if (const VJSONValue* additional = schema.FindProperty("additionalItems")) {
          for (VIndex i = tuple->GetCount(); i < count; ++i)
            if (!sub(array->GetAt(i), *additional, "/" + std::to_string(i), "/additionalItems", record)) valid = false;
          if (additional->IsFalse() && fDraft == kDraft4 && count > tuple->GetCount())
            fail("additionalItems", kErrItems, "the array has more items than allowed");
        }
      } else {
        for (VIndex i = 0; i < count; ++i)
          if (!sub(array->GetAt(i), *p, "/" + std::to_string(i), "/items", record)) valid = false;
      }
    }
    if ((p = schema.FindProperty("maxItems")) && p->IsNumber() && count > p->GetNumber())
      fail("maxItems", kErrMaxItems, "the array has too many items");
    if ((p = schema.FindProperty("minItems")) && p->IsNumber() && count < p->GetNumber())
      fail("minItems", kErrMinItems, "the array has too few items");
    if ((p = schema.FindProperty("uniqueItems")) && p->IsTrue()) {
      bool unique = true;
      for (VIndex i = 0; i < count && unique; ++i)
        for (VIndex j = i + 1; j < count && unique; ++j) unique = !_Equal(array->GetAt(i), array->GetAt(j));
      if (!unique) fail("uniqueItems", kErrUniqueItems, "the array's items are not unique");
    }
    if (fDraft >= kDraft6 && (p = schema.FindProperty("contains"))) {
      bool found = false;
      for (VIndex i = 0; i < count && !found; ++i) found = sub(array->GetAt(i), *p, "/" + std::to_string(i), "/contains", false);
      if (!found) fail("contains", kErrContains, "no item matches the schema");
    }
  }

  // Objects.
  if (const VJSONObject* members = value.GetObject()) {
    const VIndex count = members->GetPropertyCount();
    if ((p = schema.FindProperty("maxProperties")) && p->IsNumber() && count > p->GetNumber())
      fail("maxProperties", kErrMaxProperties, "the object has too many properties");
    if ((p = schema.FindProperty("minProperties")) && p->IsNumber() && count < p->GetNumber())
      fail("minProperties", kErrMinProperties, "the object has too few properties");
    if ((p = schema.FindProperty("required")) && p->IsArray())
      for (const VJSONValue& name : *p->GetArray())
        if (name.IsString() && !members->HasProperty(name.GetString()))
          fail("required", kErrRequired, "the property " + name.GetString().ToUTF8() + " is missing");
    const VJSONObject* properties = schema.FindProperty("properties") ? schema.FindProperty("properties")->GetObject() : nullptr;
    const VJSONObject* patterns =
        schema.FindProperty("patternProperties") ? schema.FindProperty("patternProperties")->GetObject() : nullptr;
    const VJSONValue* additional = schema.FindProperty("additionalProperties");
    const VJSONValue* names = fDraft >= kDraft6 ? schema.FindProperty("propertyNames") : nullptr;
    for (const VJSONObject::Property& member : *members) {
      const std::string path = "/" + _PointerToken(member.fName);
      bool matched = false;
      if (properties) {
        if (const VJSONValue* s = properties->FindProperty(member.fName)) {
          matched = true;
          if (!sub(member.fValue, *s, path, "/properties" + path, record)) valid = false;
        }
      }
      if (patterns) {
        for (const VJSONObject::Property& pattern : *patterns) {
          bool compiled = false;
          if (_MatchPattern(pattern.fName, member.fName, compiled)) {
            matched = true;
            if (!sub(member.fValue, pattern.fValue, path, "/patternProperties/" + _PointerToken(pattern.fName), record))
              valid = false;
          }
        }
      }
      if (additional && !matched) {
        if (additional->IsFalse()) fail("additionalProperties", kErrAdditionalProperties,
                                        "the property " + member.fName.ToUTF8() + " is not allowed");
        else if (!sub(member.fValue, *additional, path, "/additionalProperties", record)) valid = false;
      }
      if (names && !sub(VJSONValue(member.fName), *names, path, "/propertyNames", record)) valid = false;
    }
    if ((p = schema.FindProperty("dependencies")) && p->IsObject()) {
      for (const VJSONObject::Property& dependency : *p->GetObject()) {
        if (!members->HasProperty(dependency.fName)) continue;
        if (const VJSONArray* needed = dependency.fValue.GetArray()) {
          for (const VJSONValue& name : *needed)
            if (name.IsString() && !members->HasProperty(name.GetString()))
              fail("dependencies", kErrDependencies,
                   "the property " + name.GetString().ToUTF8() + " is needed by " + dependency.fName.ToUTF8());
        } else if (!sub(value, dependency.fValue, "", "/dependencies/" + _PointerToken(dependency.fName), record)) {
          valid = false;
        }
      }
    }
  }
  return valid;
}

VJSONObject* VJSONValidator::CreateResultObject(bool success) const {
  auto* result = new VJSONObject();
  auto errors = AdoptRef(new VJSONArray());
  for (const Error& e : fErrors) {
    auto error = AdoptRef(new VJSONObject());
    error->SetProperty(ErrorInfo_jsonPath, VJSONValue(e.fJSONPath));
    error->SetProperty(ErrorInfo_code, VJSONValue(e.fCode));
    error->SetProperty(ErrorInfo_message, VJSONValue(e.fMessage));
    auto paths = AdoptRef(new VJSONArray());
    for (const VString& path : e.fSchemaPaths) paths->Push(VJSONValue(path));
    error->SetProperty(ErrorInfo_schemaPaths, VJSONValue(paths.Get()));
    errors->Push(VJSONValue(error.Get()));
  }
  result->SetProperty(ErrorInfo_success, VJSONValue(success));
  result->SetProperty(ErrorInfo_errors, VJSONValue(errors.Get()));
  return result;
}

}  // namespace vkit
