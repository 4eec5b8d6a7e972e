#include "platform/dbq7/CDBQ7QueryText.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/time/VDuration.h"
#include "platform/bedrock/time/VTime.h"
#include "platform/bedrock/values/VBoolean.h"
#include "platform/bedrock/values/VLong8.h"
#include "platform/bedrock/values/VReal.h"
#include "platform/dbq7/CDBQ7Base.h"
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

enum class Kind { kBool, kNumber, kText, kDate, kTime, kObject, kOther };
Kind FieldClass(sWORD type) {
  switch (type) {
    case DBQ7_Bool: return Kind::kBool;
    case DBQ7_Byte: case DBQ7_Word: case DBQ7_Long: case DBQ7_Long8: case DBQ7_Real: case DBQ7_Float:
      return Kind::kNumber;
    case DBQ7_String: case DBQ7_Text: return Kind::kText;
    case DBQ7_Time: return Kind::kDate;
    case DBQ7_Duration: return Kind::kTime;
    case DBQ7_Object: return Kind::kObject;
    default: return Kind::kOther;
  }
}

// Reads unsigned decimal digits at pos into out (at most 9); false without one.
bool ReadDigits(const std::u16string& t, size_t& pos, sLONG& out) {
  const size_t start = pos;
  out = 0;
  while (pos < t.size() && pos - start < 9 && t[pos] >= u'0' && t[pos] <= u'9') out = out * 10 + (t[pos++] - u'0');
  return pos > start;
}

// "yyyy-mm-dd", or any full time stamp the toolbox reads; false for anything else.
bool ReadDate(const std::u16string& t, VTime& out) {
  size_t pos = 0;
  sLONG y = 0, m = 0, d = 0;
  if (ReadDigits(t, pos, y) && pos < t.size() && t[pos++] == u'-' && ReadDigits(t, pos, m) && pos < t.size() &&
      t[pos++] == u'-' && ReadDigits(t, pos, d) && pos == t.size())
    return m >= 1 && m <= 12 && d >= 1 && d <= 31 && out.FromUTCTime(y, m, d) && !out.IsNull();
  return t.size() > 10 && out.FromXMLString(VString(t)) && !out.IsNull();
}

// "hh:mm" or "hh:mm:ss" (minutes and seconds below 60) as milliseconds.
bool ReadTime(const std::u16string& t, sLONG8& outMs) {
  size_t pos = 0;
  sLONG h = 0, m = 0, sec = 0;
  if (!ReadDigits(t, pos, h) || pos >= t.size() || t[pos++] != u':' || !ReadDigits(t, pos, m)) return false;
  if (pos < t.size() && (t[pos++] != u':' || !ReadDigits(t, pos, sec))) return false;
  if (pos != t.size() || m >= 60 || sec >= 60) return false;
  outMs = ((sLONG8(h) * 60 + m) * 60 + sec) * 1000;
  return true;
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
  Reader(const std::u16string& text, const CDBQ7Table& table, CDBQ7Query& query)
      : fText(text), fTable(table), fQuery(query) {}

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
        case u'^':
          if (fPos + 1 >= fText.size() || fText[fPos + 1] != u'|') return Invalid();
          conjunction = DBQ7_Except;
          fPos += 2;
          break;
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
    VRefPtr<CDBQ7Field> field;
    if (VError err = Field(field)) return err;
    const Kind kind = FieldClass(field->GetTyp());
    VString path;
    if (VError err = Path(path)) return err;
    if (kind == Kind::kOther || (kind == Kind::kObject) != !path.IsEmpty())
      return ThrowError(VE_DBQ7_WRONG_FIELD, field->GetName());
    const sLONG op = Comparison();
    if (!op) return Invalid();
    if (kind == Kind::kObject) return AttributeValue(field.Get(), path, op);
    return Value(field.Get(), kind, op);
  }

  // "[table]name" or "name": a field of the queried table or of another one.
  VError Field(VRefPtr<CDBQ7Field>& out) {
    const CDBQ7Table* table = &fTable;
    if (At(u'[')) {
      ++fPos;
      const std::u16string tableName = Word();
      if (tableName.empty() || !At(u']')) return Invalid();
      ++fPos;
      table = nullptr;
      const CDBQ7Base* base = fTable.GetOwner();
      for (sLONG n = 1; base && n <= base->CountTables() && !table; ++n) {
        const CDBQ7Table* t = base->GetTable(n);
        if (t && t->GetName().EqualToString(VString(tableName), false)) table = t;
      }
      if (!table) return ThrowError(VE_DBQ7_WRONG_TABLE, VString(tableName));
    }
    const std::u16string name = Word();
    if (name.empty()) return Invalid();
    for (sLONG n = 1; n <= table->CountFields() && !out; ++n) {
      VRefPtr<CDBQ7Field> f = AdoptRef(table->RetainNthField(n));
      if (f && f->GetName().EqualToString(VString(name), false)) out = f;
    }
    return out ? VE_OK : ThrowError(VE_DBQ7_WRONG_FIELD, VString(name));
  }

  // The attribute path right after a field name: ".name", "[n]" and "[]" steps, no space.
  VError Path(VString& out) {
    std::u16string path;
    while (fPos < fText.size() && (fText[fPos] == u'.' || fText[fPos] == u'[')) {
      if (fText[fPos] == u'.') {
        ++fPos;
        const size_t start = fPos;
        while (fPos < fText.size() && IsWordChar(fText[fPos])) ++fPos;
        if (fPos == start) return Invalid();
        if (!path.empty()) path.push_back(u'.');
        path.append(fText, start, fPos - start);
      } else {
        const size_t start = fPos++;
        while (fPos < fText.size() && fText[fPos] >= u'0' && fText[fPos] <= u'9') ++fPos;
        if (fPos >= fText.size() || fText[fPos] != u']' || fPos - start > 10 || path.empty()) return Invalid();
        ++fPos;
        path.append(fText, start, fPos - start);
      }
    }
    out = VString(path);
    return VE_OK;
  }

  // A quoted text, the quote at fPos; false when it does not end.
  bool Quoted(std::u16string& text) {
    const char16_t quote = fText[fPos];
    for (++fPos;; ++fPos) {
      if (fPos == fText.size()) return false;
      if (fText[fPos] == quote) {
        if (fPos + 1 < fText.size() && fText[fPos + 1] == quote) ++fPos;
        else break;
      }
      text.push_back(fText[fPos]);
    }
    ++fPos;
    return true;
  }

  // The text between two marks ("!date!", "?time?"), the first at fPos; false when it does not end.
  bool Delimited(std::u16string& text) {
    const size_t end = fText.find(fText[fPos], fPos + 1);
    if (end == std::u16string::npos) return false;
    text = fText.substr(fPos + 1, end - fPos - 1);
    fPos = end + 1;
    return true;
  }

  // A value compared at an attribute path takes the kind it is written in.
  VError AttributeValue(CDBQ7Field* field, const VString& path, sLONG op) {
    Skip();
    if (fPos == fText.size()) return Invalid();
    const char16_t c = fText[fPos];
    VValueSinglePtr value;
    if (c == u'"' || c == u'\'') {
      std::u16string text;
      if (!Quoted(text)) return Invalid();
      value.reset(new VString(text));
    } else if (c == u'!') {
      std::u16string text;
      VTime date;
      if (!Delimited(text)) return Invalid();
      if (!ReadDate(text, date)) return ThrowError(VE_DBQ7_WRONG_VALUE_KIND, field->GetName());
      if (op == DBQ7_ContainsKeyword) return Invalid();
      return fQuery.AddAttributeDateCriteria(field, path, op, date, false);
    } else if (IsNumberChar(c)) {
      const size_t start = fPos;
      while (fPos < fText.size() && IsNumberChar(fText[fPos])) ++fPos;
      double number = 0;
      if (!ReadNumber(fText.substr(start, fPos - start), number)) return Invalid();
      value.reset(NewNumber(number));
    } else {
      const std::u16string w = Word();
      if (Is(w, "null")) {
        if (op == DBQ7_EqualLike || op == DBQ7_Equal) return fQuery.AddAttributeCriteria(field, path, DBQ7_IsNull, VLong8(0));
        if (op == DBQ7_NotEqualLike || op == DBQ7_NotEqual)
          return fQuery.AddAttributeCriteria(field, path, DBQ7_IsNotNull, VLong8(0));
        return Invalid();
      }
      if (!Is(w, "true") && !Is(w, "false")) return Invalid();
      value.reset(new VBoolean(Is(w, "true")));
    }
    if (op == DBQ7_ContainsKeyword && value->GetValueKind() != VK_STRING) return Invalid();
    return fQuery.AddAttributeCriteria(field, path, op, *value);
  }

  sLONG Comparison() {
    Skip();
    const auto next = [this](char16_t c) {
      if (fPos < fText.size() && fText[fPos] == c) { ++fPos; return true; }
      return false;
    };
    if (next(u'=')) return next(u'=') ? DBQ7_Equal : DBQ7_EqualLike;
    if (next(u'#')) return next(u'#') ? DBQ7_NotEqual : DBQ7_NotEqualLike;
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
    const auto wrongKind = [field] { return ThrowError(VE_DBQ7_WRONG_VALUE_KIND, field->GetName()); };
    VValueSinglePtr value;
    if (c == u'"' || c == u'\'' || c == u'!' || c == u'?') {
      std::u16string text;
      if (c == u'!' || c == u'?' ? !Delimited(text) : !Quoted(text)) return Invalid();
      double number = 0;
      sLONG8 ms = 0;
      VTime date;
      // A date is written "!...!", a time "?...?"; quoted texts convert to the field's kind.
      if (c == u'!' && kind != Kind::kDate) return wrongKind();
      if (c == u'?' && kind != Kind::kTime) return wrongKind();
      if (kind == Kind::kText) value.reset(new VString(text));
      else if (kind == Kind::kNumber && ReadNumber(text, number)) value.reset(NewNumber(number));
      else if (kind == Kind::kDate && ReadDate(text, date)) value.reset(date.Clone());
      else if (kind == Kind::kTime && ReadTime(text, ms)) value.reset(new VDuration(ms));
      else return wrongKind();
    } else if (IsNumberChar(c)) {
      const size_t start = fPos;
      while (fPos < fText.size() && IsNumberChar(fText[fPos])) ++fPos;
      const std::u16string text = fText.substr(start, fPos - start);
      double number = 0;
      if (!ReadNumber(text, number)) return Invalid();
      if (kind == Kind::kText) value.reset(new VString(text));
      else if (kind == Kind::kNumber) value.reset(NewNumber(number));
      else if (kind == Kind::kTime && std::trunc(number) == number && std::fabs(number) < 9.0e15)
        value.reset(new VDuration(sLONG8(number)));
      else if (kind == Kind::kBool && (number == 0 || number == 1)) value.reset(new VBoolean(number == 1));
      else return wrongKind();
    } else {
      const std::u16string w = Word();
      if (Is(w, "null")) {
        if (op == DBQ7_EqualLike || op == DBQ7_Equal) return fQuery.AddCriteria(field, DBQ7_IsNull, VLong8(0));
        if (op == DBQ7_NotEqualLike || op == DBQ7_NotEqual) return fQuery.AddCriteria(field, DBQ7_IsNotNull, VLong8(0));
        return Invalid();
      }
      if (!Is(w, "true") && !Is(w, "false")) return Invalid();
      if (kind != Kind::kBool) return wrongKind();
      value.reset(new VBoolean(Is(w, "true")));
    }
    if (op == DBQ7_ContainsKeyword && kind != Kind::kText) return Invalid();
    return fQuery.AddCriteria(field, op, *value);
  }

  const std::u16string& fText;
  const CDBQ7Table& fTable;
  CDBQ7Query& fQuery;
  size_t fPos = 0;
};

}  // namespace

CDBQ7QueryTextParser::CDBQ7QueryTextParser(const CDBQ7Table& table) : fTable(const_cast<CDBQ7Table*>(&table)) {}

VError CDBQ7QueryTextParser::Read(const VString& text, CDBQ7Query& query) const {
  return Reader(text.Std(), *fTable, query).ReadAll();
}

}  // namespace vkit
