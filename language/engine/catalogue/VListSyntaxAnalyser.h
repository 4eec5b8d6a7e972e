// The character reader of the prototype compilers: a command prototype held as a Pascal
// string in the legacy code page (at most 255 bytes, cut at the first "//"), with a
// 1-based read position. Blanks and control characters (codes below 33) are never
// returned: peekchar and nextchar pass over them.
#pragma once

#include <cstdint>

#include "platform/bedrock/text/VString.h"

namespace q7 {

class VListSyntaxAnalyser {
 public:
  // The prototype converted to the legacy code page; without a converter, characters
  // beyond ASCII become "?" (names and type characters are ASCII).
  explicit VListSyntaxAnalyser(const vkit::VString& prototype);
  // A Pascal string as it stands (length byte, bytes).
  explicit VListSyntaxAnalyser(const uint8_t* pascal);

  // The next character that is not a blank, 0 at the end; peekchar leaves it unread.
  uint8_t peekchar();
  uint8_t nextchar();
  // A run of decimal digits after blanks (saturating); false, nothing read, when the next
  // character is not a digit.
  bool readint(uint64_t* out);

  // The command name: from the first non-blank character after "<==" (from the start
  // without "<=="), up to the first ":", trailing blanks removed; a name beginning with
  // "@" counts as empty. False for an empty prototype.
  bool ExtractCommandName(int* outStart, int* outLength) const;
  bool ExtractCommandName(vkit::VString& outName) const;

  int GetLength() const { return fText[0]; }
  const uint8_t* GetText() const { return fText; }
  int GetPos() const { return fPos; }
  // Positions run from 1 to length + 1 (the end).
  void SetPos(int pos);
  // The position of the first (or last) occurrence of c from a position on, 0 when none.
  int Find(uint8_t c, int from) const;
  int FindLast(uint8_t c) const;
  // Makes the text end before the position.
  void CutAt(int pos);

 private:
  void _CutComment();
  uint8_t fText[256];
  int fPos = 1;
};

}  // namespace q7
