// The code of a method: one token formula per line, and its packed form, the "CCQ7"
// block stored in the structure and handed to the compiler:
//   magic words, version (13: UTF-8 token strings, 12: Mac Roman), line count negated,
//   then per line: L = token length + 18, the formula header, the tokens, an end token.
// Packed blocks come from structure files and servers: the reader checks every length
// and every token and refuses a malformed block.
#pragma once

#include "language/code/tokens/TokenFormula.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/streams/VMemoryBuffer.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class ICodeSymbols;
class ILanguageCatalogue;
class VDBQ7TableProxy;
class VQ7Database;

// The resource type of method code.
constexpr vkit::OsType kCodeResourceType = vkit::FourCC("CCQ7");

// Results of the packed-code reader.
constexpr sWORD kPackedCodeMalformed = -1;
constexpr sWORD kPackedCodeMemoryFull = -108;
constexpr sWORD kPackedVersionUnicode = 13;
constexpr sWORD kPackedVersionMacRoman = 12;

class VQ7Tokens : public vkit::VRefCountedObject {
 public:
  // The most lines code can have and still be stored (its packed form counts them in 16 bits).
  static constexpr sLONG kMaxLines = 32767;

  // New empty code (one free slot, version 13); null when memory is short.
  static VQ7Tokens* Create();
  // Code read from a packed block; null with *outError 0 for a block of no lines, -1 for
  // a malformed block, -108 when memory is short. The error is also left in `erreure`.
  static VQ7Tokens* CreateTokens(const void* bytes, size_t size, sWORD* outError);
  // Code tokenized from a method text (CreateTokensFromText of language/code/parser): for
  // the installed symbols and catalogue, or for the given ones.
  static VQ7Tokens* CreateTokens(const VDBQ7TableProxy* table, const vkit::VString& text);
  static VQ7Tokens* CreateTokens(const ICodeSymbols* database, const ILanguageCatalogue* catalogue,
                                 bool webMethodsOnly, const VDBQ7TableProxy* table, const vkit::VString& text);

  // Takes ownership of the formula; false (and the formula freed) when it cannot be
  // stored; false for null.
  bool AddLine(FormulaHandle formula);
  // Replaces line n (1-based), freeing the old formula; false for a bad number or null.
  bool SetLine(sLONG line, FormulaHandle formula);
  // Line n (1-based), borrowed; null out of range.
  FormulaHandle GetLine(sLONG line) const {
    // Inline: the statement loop reads a line per statement.
    return line >= 1 && line <= fCount && fLines ? reinterpret_cast<FormulaHandle*>(*fLines)[line - 1] : nullptr;
  }
  sLONG GetCount() const { return fCount; }
  // Counts the changes of lines (AddLine, SetLine): what was learnt of the lines holds
  // while it is the same.
  uint32_t GetEdits() const { return fEdits; }
  sWORD GetVersion() const { return fVersion; }

  // The packed block (out is emptied first): version 13 with UTF-8 strings, or 12 with
  // strings converted to Mac Roman on copies; `swap` gives the other byte order. False
  // when memory is short, or there are more lines or longer lines than a block's 16-bit
  // words can count.
  bool Pack(vkit::VMemoryBuffer<>& out, bool unicode, bool swap) const;
  // Packs in the database's token form (machine order) and stores the block as its
  // resource ("CCQ7", id), replacing an older one: 0 or the container's result; -108 when
  // packing fails and -1 when the database has no container, nothing stored in both.
  sWORD WriteResource(VQ7Database* database, sLONG id) const;
  // The same under a new ID of the container; *outID (may be null) gets that ID on
  // success, 0 on failure.
  sWORD AddResource(VQ7Database* database, sLONG* outID) const;
  // The lines as text (tabcalchandleToText with this code's version).
  void GetText(const VDBQ7TableProxy* table, vkit::VString& ioText) const;

 protected:
  ~VQ7Tokens() override;

 private:
  VQ7Tokens(char** lines, sLONG count, sWORD version) : fLines(lines), fCount(count), fVersion(version) {}
  FormulaHandle* _Slots() const;

  char** fLines;
  sLONG fCount;
  sWORD fVersion;
  uint32_t fEdits = 0;
};

// The code of the method with that ID, read from the database's "CCQ7" resource. Null
// with error 0 for ID 0 or a database without container, -5 when the resource cannot
// be read, or the reader's error for a block it refuses. *outError may be null.
VQ7Tokens* LoadTokens(const VQ7Database* database, sLONG methodID, sWORD* outError);

// Whether a packed block has the magic words and a version above 12.
bool IsCCQ7Unicode(const void* bytes, size_t size);
// Frees the count formulas of a line array and the array; clears both.
void effcalc(char**& lines, sLONG& count);
// Appends the text of |count| lines, separated by carriage returns; continued lines are
// written back with a backslash for versions 12 and above.
void tabcalchandleToText(char** lines, sLONG count, const VDBQ7TableProxy* table, sWORD version,
                         vkit::VString& ioText);

}  // namespace q7
