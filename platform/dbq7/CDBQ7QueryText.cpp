#include "platform/dbq7/CDBQ7QueryText.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/values/VBoolean.h"
#include "platform/bedrock/values/VLong8.h"
#include "platform/bedrock/values/VReal.h"
#include "platform/dbq7/CDBQ7Query.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7Errors.h"
#include "platform/dbq7/DBQ7Types.h"

namespace vkit {

namespace {

constexpr int kMaxDepth = 64;  // parentheses nested deeper are refused, not recursed into

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
bool IsWordChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c >= 0x80;
}
bool IsNumberChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E';
}

enum class Kind { kBool, kNumber, kText, kOther };
Kind FieldClass(sWORD type) {
  switch (type) {
    case DBQ7_Bool: return Kind::kBool;
    case DBQ7_Byte: case DBQ7_Word: case DBQ7_Long: case DBQ7_Long8: case DBQ7_Real: case DBQ7_Float:
    case DBQ7_Duration: return Kind::kNumber;
    case DBQ7_String: case DBQ7_Text: return Kind::kText;
    default: return Kind::kOther;
  }
}

// A number written in the text, in the C locale's form; false unless the whole text reads.
bool ReadNumber(const std::u16string& text, double& out) {
  std::string ascii;
  for (char16_t c : text) {
    if (!IsNumberChar(c)) return false;
    ascii.push_back(char(c));
  }
  const char* begin = ascii.data() + (!ascii.empty() && ascii[0] == '+' ? 1 : 0);
  const char* end = ascii.data() + ascii.size();
  if (begin == end) return false;
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

VValueSingle* NewNumber(double v) {
  if (std::trunc(v) == v && std::fabs(v) < 9.0e15) return new VLong8(sLONG8(v));
  return new VReal(v);
}

class Reader {
 public:
  Reader(const std::u16string& text, const std::vector<VRefPtr<CDBQ7Field>>& fields, CDBQ7Query& query)
      : fText(text), fFields(fields), fQuery(query) {}

  VError ReadAll() {
    if (VError err = Query(0)) return err;
    Skip();
    return fPos == fText.size() ? VE_OK : Invalid();
  }

 private:
  VError Invalid() const {
    return ThrowError(VE_DBQ7_INVALID_QUERY, VString::FromLongValue(sLONG(fPos)));
  }
  void Skip() {
    while (fPos < fText.size() && IsSpace(fText[fPos])) ++fPos;
  }
  bool At(char16_t c) {
    Skip();
    return fPos < fText.size() && fText[fPos] == c;
  }
  std::u16string Word() {
    Skip();
    const size_t start = fPos;
    while (fPos < fText.size() && IsWordChar(fText[fPos])) ++fPos;
    return fText.substr(start, fPos - start);
  }
  static bool Is(const std::u16string& word, const char* ascii) {
    return VString(word).EqualToString(VString(ascii), false);
  }

  VError Query(int depth) {
    if (VError err = Term(depth)) return err;
    for (;;) {
      Skip();
      if (fPos == fText.size() || fText[fPos] == u')') return VE_OK;
      sLONG conjunction = 0;
      switch (fText[fPos]) {
        case u'&': conjunction = DBQ7_And; ++fPos; break;
        case u'|': conjunction = DBQ7_Or; ++fPos; break;
        case u'#': conjunction = DBQ7_Except; ++fPos; break;
        default: {
          const std::u16string w = Word();
          if (Is(w, "and")) conjunction = DBQ7_And;
          else if (Is(w, "or")) conjunction = DBQ7_Or;
          else if (Is(w, "except")) conjunction = DBQ7_Except;
          else return Invalid();
        }
      }
      if (VError err = fQuery.AddLogicalOperator(conjunction)) return err;
      if (VError err = Term(depth)) return err;
    }
  }

  VError Term(int depth) {
    if (At(u'(')) {
      if (depth >= kMaxDepth) return Invalid();
      ++fPos;
      if (VError err = fQuery.OpenParenthesis()) return err;
      if (VError err = Query(depth + 1)) return err;
      if (!At(u')')) return Invalid();
      ++fPos;
      return fQuery.CloseParenthesis();
    }
    const std::u16string name = Word();
    if (name.empty()) return Invalid();
    CDBQ7Field* field = nullptr;
    for (const auto& f : fFields)
      if (f && f->GetName().EqualToString(VString(name), false)) field = f.Get();
    if (!field) return ThrowError(VE_DBQ7_WRONG_FIELD, VString(name));
    const Kind kind = FieldClass(field->GetTyp());
    if (kind == Kind::kOther) return ThrowError(VE_DBQ7_WRONG_FIELD, VString(name));
    const sLONG op = Comparison();
    if (!op) return Invalid();
    return Value(field, kind, op);
  }

  sLONG Comparison() {
    Skip();
    const auto next = [this](char16_t c) {
      if (fPos < fText.size() && fText[fPos] == c) { ++fPos; return true; }
      return false;
    };
    if (next(u'=')) { next(u'='); return DBQ7_EqualLike; }
    if (next(u'#')) return DBQ7_NotEqualLike;
    if (next(u'!')) return next(u'=') ? DBQ7_NotEqualLike : 0;
    if (next(u'<')) return next(u'=') ? DBQ7_LowerOrEqual : DBQ7_Lower;
    if (next(u'>')) return next(u'=') ? DBQ7_GreaterOrEqual : DBQ7_Greater;
    if (next(u'%')) return DBQ7_ContainsKeyword;
    return 0;
  }

  VError Value(CDBQ7Field* field, Kind kind, sLONG op) {
    Skip();
    if (fPos == fText.size()) return Invalid();
    const char16_t c = fText[fPos];
    VValueSinglePtr value;
    if (c == u'"' || c == u'\'') {
      std::u16string text;
      for (++fPos;; ++fPos) {
        if (fPos == fText.size()) return Invalid();
        if (fText[fPos] == c) {
          if (fPos + 1 < fText.size() && fText[fPos + 1] == c) ++fPos;
          else break;
        }
        text.push_back(fText[fPos]);
      }
      ++fPos;
      double number = 0;
      if (kind == Kind::kText) value.reset(new VString(text));
      else if (kind == Kind::kNumber && ReadNumber(text, number)) value.reset(NewNumber(number));
      else return ThrowError(VE_DBQ7_WRONG_VALUE_KIND, field->GetName());
    } else if (IsNumberChar(c)) {
      const size_t start = fPos;
      while (fPos < fText.size() && IsNumberChar(fText[fPos])) ++fPos;
      const std::u16string text = fText.substr(start, fPos - start);
      double number = 0;
      if (!ReadNumber(text, number)) return Invalid();
      if (kind == Kind::kText) value.reset(new VString(text));
      else if (kind == Kind::kNumber) value.reset(NewNumber(number));
      else if (number == 0 || number == 1) value.reset(new VBoolean(number == 1));
      else return ThrowError(VE_DBQ7_WRONG_VALUE_KIND, field->GetName());
    } else {
      const std::u16string w = Word();
      if (Is(w, "null")) {
        if (op == DBQ7_EqualLike) return fQuery.AddCriteria(field, DBQ7_IsNull, VLong8(0));
        if (op == DBQ7_NotEqualLike) return fQuery.AddCriteria(field, DBQ7_IsNotNull, VLong8(0));
        return Invalid();
      }
      if (!Is(w, "true") && !Is(w, "false")) return Invalid();
      if (kind != Kind::kBool) return ThrowError(VE_DBQ7_WRONG_VALUE_KIND, field->GetName());
      value.reset(new VBoolean(Is(w, "true")));
    }
    if (op == DBQ7_ContainsKeyword && kind != Kind::kText) return Invalid();
    return fQuery.AddCriteria(field, op, *value);
  }

  const std::u16string& fText;
  const std::vector<VRefPtr<CDBQ7Field>>& fFields;
  CDBQ7Query& fQuery;
  size_t fPos = 0;
};

}  // namespace

CDBQ7QueryTextParser::CDBQ7QueryTextParser(const CDBQ7Table& table) {
  for (sLONG n = 1; n <= table.CountFields(); ++n) fFields.push_back(AdoptRef(table.RetainNthField(n)));
}

VError CDBQ7QueryTextParser::Read(const VString& text, CDBQ7Query& query) const {
  return Reader(text.Std(), fFields, query).ReadAll();
}

}  // namespace vkit
