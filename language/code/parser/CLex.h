// The parser's reading head over one line of source text. It hands out characters while
// skipping embedded markers (a code unit v of 0 to 4 hides itself and the v + 1 units
// after it), maps a few two-character sequences to single token characters ("->" to
// U+00BB, "<>" to U+25CA, "?" to U+2020, "[[" to U+2264, "]]" to U+2265), tells which
// characters end an identifier, keeps the bracket contexts of object syntax, and the kinds
// of the last two tokens stored, from which an opening "[" is read as a table name or as a
// subscript. It reads the parser's text in place: the text outlives the lexer.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

class CLex {
 public:
  // Object syntax: as the database says, forced on, forced off.
  enum OverrideObjectSyntax { kObjectSyntaxOfDatabase = 0, kObjectSyntaxOn = 1, kObjectSyntaxOff = 2 };
  // Bracket contexts of object syntax.
  enum Context : int32_t { kCharacterReference = 0, kSubscript = 1, kMember = 2 };

  // `databaseDotSyntax` is the database's setting, used by mode 0.
  CLex(std::u16string_view text, bool databaseDotSyntax, OverrideObjectSyntax mode);
  // Starts over on another line, keeping the buffers.
  void Reset(std::u16string_view text, bool databaseDotSyntax, OverrideObjectSyntax mode);

  // The character n places after the position (markers skipped), without moving: the
  // number of code units up to and including it, 0 (and the character 0) at the end.
  int GetChar(vkit::UniChar& out, int n) const;
  // The next character, moving past it; false at the end (the position is then the end).
  bool NextChar(vkit::UniChar& out);
  // NextChar mapped to the token character set.
  bool NextTokenChar(vkit::UniChar& out);
  // Maps c (just read) with the character after the position; consumes the second
  // character of a two-character sequence.
  vkit::UniChar ToMacTokenChar(vkit::UniChar c);
  // Moves over n characters (markers before each are skipped too).
  void Forward(int n);
  // Whether c, the character k places after the position, ends an identifier.
  bool IsIdentifierSeparator(vkit::UniChar c, int k) const;
  // How a "[" reads after the last tokens: 1 a table name, 2 a subscript, 0 neither.
  int AcceptTableOrSbscript() const;

  int GetPosition() const { return fPosition; }
  // Steps back after a look-ahead (never below 0).
  void StepBack(int units) { fPosition = fPosition > units ? fPosition - units : 0; }
  bool AtEnd() const { return fPosition >= int(fText.size()); }
  int GetLength() const { return int(fText.size()); }
  std::u16string_view GetText() const { return fText; }
  bool HasObjectSyntax() const { return fObjectSyntax; }

  // Records the kind of a token just stored (comments are not recorded by the caller).
  void RecordKind(uint8_t kind) {
    fLastSlot ^= 1;
    fLastKinds[fLastSlot] = kind;
  }
  uint8_t GetLatestKind() const { return fLastKinds[fLastSlot]; }
  uint8_t GetPreviousKind() const { return fLastKinds[fLastSlot ^ 1]; }

  void PushContext(Context c) { fContexts.push_back(c); }
  void PopContext() {
    if (!fContexts.empty()) fContexts.pop_back();
  }
  void PopMemberContext() {
    if (!fContexts.empty() && fContexts.back() == kMember) fContexts.pop_back();
  }
  bool IsInnermostContext(Context c) const { return !fContexts.empty() && fContexts.back() == c; }

 private:
  std::u16string_view fText;
  int fPosition = 0;
  std::vector<int32_t> fContexts;
  int fLastSlot = 0;
  uint8_t fLastKinds[2];
  bool fObjectSyntax;
};

// Codes of the two-character operators (GetOperFromString), kept apart from characters.
enum TwoCharOperator : int32_t {
  kOperAssign = 0x10001,        // ":="
  kOperStarPlus = 0x10002,      // "*+"
  kOperStarSlash = 0x10003,     // "*/"
  kOperPointer = 0x10004,       // "->"
  kOperLessEqual = 0x10005,     // "<="
  kOperGreaterEqual = 0x10006,  // ">="
  kOperBitOr = 0x10007,         // "^|"
  kOperShiftRight = 0x10008,    // ">>"
  kOperShiftLeft = 0x1000B,     // "<<" or "\\"
  kOperBitSet = 0x1000C,        // "?+"
  kOperBitClear = 0x1000E,      // "?-"
  kOperBitTest = 0x1000F,       // "??"
  kOperIntDivide = 0x10010,     // "\"
  kOperComment = 0x10011,       // "//"
};

// The code of the two-character operator starting with c (its second character is
// consumed), or c itself.
int32_t GetOperFromString(CLex& lex, vkit::UniChar c);

}  // namespace q7
