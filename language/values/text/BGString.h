// A small zero-terminated UTF-16 string whose characters live in a shared, reference-
// counted block copied only when a holder changes it (copy on write). Used for text
// surgery by the code parser, the method editor and the quick-report HTML output,
// including the tags of HTML templates ("<name>", "<name;12>", "<!--name;12-->").
#pragma once

#include <cstdint>

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

using BGChar = unsigned short;

// The block header, 12 bytes before the characters.
struct BGStringData {
  int32_t fRefCount;  // negative: never shared nor freed
  int32_t fLength;    // units, without the terminator
  int32_t fCapacity;  // units the block holds besides the terminator
  BGChar* Data() { return reinterpret_cast<BGChar*>(this + 1); }
};
static_assert(sizeof(BGStringData) == 12);

class BGString {
 public:
  BGString();
  BGString(const BGString& other);
  BGString(const BGChar* zeroTerminated);
  BGString(const char* macBytes);  // zero-terminated, legacy code page
  ~BGString();

  BGString& operator=(const BGString& other);
  BGString& operator=(const BGChar* zeroTerminated);
  BGString& operator=(BGChar c);
  void FromUniBlock(const BGChar* units, int32_t n);
  void FromMacBytes(const char* bytes, int32_t n);
  void FromAnsiBytes(const char* bytes, int32_t n);
  void Empty();

  int32_t GetLength() const { return _Data()->fLength; }
  int32_t GetCapacity() const { return _Data()->fCapacity; }
  bool IsEmpty() const { return GetLength() == 0; }
  const BGChar* c_str() const { return fChars; }
  BGChar operator[](int32_t i) const { return fChars[i]; }
  // Holders of the block (negative for the shared empty data); for tests and checks.
  int32_t GetRefCount() const { return _Data()->fRefCount; }
  bool SharesBlockWith(const BGString& other) const { return fChars == other.fChars; }

  friend BGString operator+(const BGString& a, const BGString& b);
  BGString& operator+=(const BGString& other);
  BGString& operator+=(BGChar c);
  BGString& operator+=(const char* ansi);  // zero-terminated, ANSI code page

  int32_t Find(char c) const { return Find(c, 0); }
  int32_t Find(char c, int32_t start) const;
  // Found by the current collator without regard to case.
  int32_t FindNoCase(const BGString& sub, int32_t start) const;
  // The position of the first acceptable tag of that name at or after start, -1 when none.
  int32_t FindTag(int32_t start, const BGString& name, int32_t* tagLength, bool closing, int32_t* number,
                  bool comment) const;
  // The text between an opening tag and its closing tag; returns the position behind the
  // closing tag, -1 without opening tag, -2 without closing tag.
  int32_t FindTagContent(int32_t start, const BGString& name, int32_t* number, BGString& content, bool comment) const;
  static const BGChar* BGstrstr(const BGChar* text, const BGChar* sub);

  BGString Mid(int32_t start) const { return Mid(start, GetLength()); }
  BGString Mid(int32_t start, int32_t count) const;
  BGString Left(int32_t n) const;
  BGString Right(int32_t n) const;

  int32_t Insert(int32_t index, BGChar c);
  int32_t Delete(int32_t index, int32_t count = 1);
  int32_t Replace(const BGChar* oldText, const BGChar* newText);
  int32_t Replace(const char* oldMac, const char* newMac);
  void TrimLeft();

  // At most size - 1 bytes of legacy text (default converter); the length byte is set.
  void ToMacPString(unsigned char* pstring, int32_t size) const;

 private:
  BGStringData* _Data() const { return reinterpret_cast<BGStringData*>(fChars) - 1; }
  static BGStringData* AllocBuffer(int32_t n);
  static void Release(BGStringData* data);
  void Release();
  void CopyBeforeWrite();
  void AllocBeforeWrite(int32_t n);
  BGString AllocCopy(int32_t count, int32_t start, int32_t extra) const;
  void AssignCopy(int32_t n, const BGChar* units);
  void ConcatCopy(int32_t count1, const BGChar* units1, int32_t count2, const BGChar* units2);
  void ConcatInPlace(int32_t n, const BGChar* units);
  void _Adopt(BGStringData* data);

  BGChar* fChars;
};

}  // namespace q7
