// A text of UTF-16 code units, the toolbox's one string class. It is also a value
// (kind VK_STRING) with a null state distinct from the empty text.
// Positions and lengths given to and returned by the 1-based operations count UTF-16 units.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/bedrock/values/VValue.h"

namespace vkit {

class VValueBag;
class VIntlMgr;

class VString : public VValueSingle {
 public:
  VString() = default;
  VString(const char* utf8);                       // UTF-8 text; nullptr gives the empty text
  VString(std::string_view utf8);                  // UTF-8 text
  VString(const UniChar* text, VIndex length);     // UTF-16 units
  explicit VString(const UniChar* zeroTerminated);
  explicit VString(std::u16string_view text) : fString(text) {}
  explicit VString(std::u16string&& text) : fString(std::move(text)) {}
  explicit VString(UniChar c) : fString(1, c) {}
  VString(const VString&) = default;
  VString(VString&&) noexcept = default;
  VString& operator=(const VString&) = default;
  VString& operator=(VString&&) noexcept = default;
  VString& operator=(const char* utf8) { return *this = VString(utf8); }
  ~VString() override = default;

  // --- value
  ValueKind GetValueKind() const override { return VK_STRING; }
  VString* Clone() const override { return new VString(*this); }
  void SetNull(bool isNull = true) override;
  bool GetBoolean() const override;
  sLONG GetLong() const override;
  sLONG8 GetLong8() const override;
  Real GetReal() const override;
  void GetString(VString& out) const override { out = *this; }
  void FromBoolean(bool v) override;
  void FromLong(sLONG v) override;
  void FromLong8(sLONG8 v) override;
  void FromReal(Real v) override;
  void FromString(const VString& s) override { *this = s; }
  void FromValue(const VValueSingle& other) override;
  int CompareToSameKind(const VValueSingle& other, bool diacritical = false) const override;
  VError ReadFromStream(VStream* stream, sLONG param = 0) override;
  VError WriteToStream(VStream* stream, sLONG param = 0) const override;

  // --- content
  VIndex GetLength() const { return VIndex(fString.size()); }
  bool IsEmpty() const { return fString.empty(); }
  bool IsNullOrEmpty() const { return fIsNull || fString.empty(); }
  const UniChar* GetCPointer() const { return fString.c_str(); }
  std::u16string_view View() const { return fString; }
  const std::u16string& Std() const { return fString; }
  std::u16string& StdForModify() { fIsNull = false; return fString; }
  // 1-based access; 0 outside the text.
  UniChar GetUniChar(VIndex pos) const {
    return (pos >= 1 && pos <= GetLength()) ? fString[size_t(pos - 1)] : UniChar(0);
  }
  UniChar operator[](VIndex zeroBased) const { return fString[size_t(zeroBased)]; }
  void SetUniChar(VIndex pos, UniChar c) { if (pos >= 1 && pos <= GetLength()) fString[size_t(pos - 1)] = c; }

  void Clear() { fString.clear(); fIsNull = false; }
  void SetEmpty() { Clear(); }
  void Truncate(VIndex length) { if (length >= 0 && length < GetLength()) fString.resize(size_t(length)); }
  void Reserve(VIndex length) { fString.reserve(size_t(length)); }

  VString& AppendString(const VString& s) { fString += s.fString; fIsNull = false; return *this; }
  VString& AppendUniChar(UniChar c) { fString += c; fIsNull = false; return *this; }
  VString& AppendUniChars(const UniChar* p, VIndex n) { fString.append(p, size_t(n)); fIsNull = false; return *this; }
  VString& AppendCString(const char* utf8);       // UTF-8
  VString& AppendChar(char asciiChar) { return AppendUniChar(UniChar(uint8_t(asciiChar))); }
  VString& AppendLong(sLONG v);
  VString& AppendLong8(sLONG8 v);
  VString& AppendReal(Real v);
  VString& operator+=(const VString& s) { return AppendString(s); }
  VString& operator+=(UniChar c) { return AppendUniChar(c); }
  friend VString operator+(VString a, const VString& b) { a += b; return a; }

  // Inserts at a 1-based position (past the end appends).
  void Insert(const VString& s, VIndex pos);
  void Insert(UniChar c, VIndex pos);
  // Removes count units from a 1-based position.
  void Remove(VIndex pos, VIndex count);
  // Replaces count units at a 1-based position.
  void Replace(const VString& s, VIndex pos, VIndex count);
  // Replaces every occurrence (binary comparison); returns how many were replaced.
  VIndex Exchange(const VString& what, const VString& with, VIndex pos = 1, VIndex maxCount = -1);
  VIndex ExchangeRaw(UniChar what, UniChar with);
  // Copies count units from a 1-based position into out (clipped to the text).
  void GetSubString(VIndex pos, VIndex count, VString& out) const;
  VString GetSubString(VIndex pos, VIndex count) const { VString s; GetSubString(pos, count, s); return s; }
  // Splits on a separator; keeps empty pieces unless told otherwise; trims nothing.
  bool GetSubStrings(UniChar separator, std::vector<VString>& out, bool returnEmptyStrings = true,
                     bool trimSpaces = false) const;
  bool GetSubStrings(const VString& separator, std::vector<VString>& out, bool returnEmptyStrings = true,
                     bool trimSpaces = false) const;

  // Binary (code-unit) searches; 1-based result, 0 when absent.
  VIndex FindRaw(const VString& what, VIndex start = 1) const;
  VIndex FindUniChar(UniChar c, VIndex start = 1) const;
  VIndex FindRawReverse(const VString& what) const;
  bool BeginsWithRaw(const VString& s) const { return fString.starts_with(s.fString); }
  bool EndsWithRaw(const VString& s) const { return fString.ends_with(s.fString); }

  // White space: spaces, tabs, line ends and other Unicode white space.
  void TrimeSpaces();                         // both ends (the toolbox's spelling)
  void TrimeLeadingSpaces();
  void TrimeTrailingSpaces();
  void RemoveWhiteSpaces(bool leading = true, bool trailing = true);

  // --- binary comparison (code units)
  bool EqualToStringRaw(const VString& s) const { return fString == s.fString; }
  bool EqualToUSASCIICString(const char* ascii) const;
  int CompareToStringRaw(const VString& s) const { return fString < s.fString ? -1 : (fString == s.fString ? 0 : 1); }
  bool operator==(const VString& s) const { return fString == s.fString; }
  bool operator<(const VString& s) const { return fString < s.fString; }

  // --- comparison through the current intl manager's collator (VCollator).
  // Without diacritical sensitivity, case and accents are ignored.
  bool EqualToString(const VString& s, bool diacritical = false) const;
  int CompareToString(const VString& s, bool diacritical = false) const;
  // "@" is the wildcard for any run of characters.
  bool EqualToString_Like(const VString& s, bool diacritical = false) const;
  int CompareToString_Like(const VString& s, bool diacritical = false) const;
  bool BeginsWith(const VString& s, bool diacritical = false) const;
  bool EndsWith(const VString& s, bool diacritical = false) const;
  // 1-based position of what in this text, 0 when absent.
  VIndex Find(const VString& what, VIndex start = 1, bool diacritical = false) const;

  // --- case and normalization (ICU)
  void ToUpperCase();
  void ToLowerCase();
  void Compose();     // NFC
  void Decompose();   // NFD

  // --- numbers, in the C locale (dot as decimal separator)
  static VString FromLongValue(sLONG8 v);
  void FromHexLong(uLONG8 v, bool prefixed = true, bool lowercase = false);
  sLONG8 GetHexLong() const;
  // A number from the start of the text, after leading spaces; 0 when there is none.
  // GetLong clamps to the 32-bit range.
  bool GetLongValue(sLONG8& out) const;   // false when the text holds no number
  bool GetRealValue(Real& out) const;
  void FromOsType(OsType type);            // "TEXT" from 'TEXT'
  OsType GetOsType() const;

  // --- conversions to and from bytes
  std::string ToUTF8() const;
  void ToUTF8(std::string& out) const;
  // UTF-16 to UTF-8 (out is replaced); a lone surrogate becomes U+FFFD.
  static void EncodeUTF8(std::u16string_view text, std::string& out);
  // Replaces the text by decoded UTF-8. Invalid sequences become U+FFFD and, when
  // outValid is given, it is set false.
  void FromUTF8(std::string_view utf8, bool* outValid = nullptr);
  // UTF-32 and plain Latin-1/ASCII.
  std::u32string ToUTF32() const;
  void FromUTF32(std::u32string_view text);
  void FromASCII(std::string_view latin1);
  // True when every unit pairs up (no lone surrogate).
  bool Validate() const;

  // --- placeholders: "{name}" replaced by the bag attribute "name" (VValueBag).
  void Format(const VValueBag& values);
  // printf-style formatting into this text.
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // --- JSON text form, with quotes and escapes
  void GetJSONString(VString& out, bool withQuotes = true) const;

  // A hash for containers.
  size_t Hash() const { return std::hash<std::u16string>()(fString); }

 private:
  std::u16string fString;
};

struct VStringHash {
  size_t operator()(const VString& s) const { return s.Hash(); }
};

}  // namespace vkit
