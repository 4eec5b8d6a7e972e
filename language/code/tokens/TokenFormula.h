// Token formulas: one relocatable block per line of code or formula. A 16-byte header
// (reserved word, signed 16-bit token length, 4 reserved bytes, the magic words "EVSROI",
// the version word) is followed by the tokens back to back. A token is a kind byte, a
// flags byte and a payload laid out by kind; every token takes an even number of bytes.
// All fields are in machine (little-endian) order and are read with unaligned loads.
#pragma once

#include <cstdint>

#include "language/code/tokens/TokenKinds.h"
#include "language/values/cell/ChampVar.h"

namespace q7 {

// The block's layout; the handle is the relocatable block of MacHandles.h.
struct calcrec;
using FormulaHandle = calcrec**;

constexpr int kFormulaHeaderSize = 16;
constexpr int kFormulaMinBlockSize = 32;
constexpr int kFormulaLengthOffset = 2;
constexpr int kFormulaMagicOffset = 8;
constexpr int kFormulaVersionOffset = 14;
constexpr uint16_t kFormulaMagic[3] = {0x5645, 0x5253, 0x494F};
constexpr sWORD kFormulaVersion = 13;
// The largest token area a header can describe.
constexpr int kMaxTokenAreaLength = 32767;

// A decoded token: kind, flags and payload, laid out as the stored token except for a
// real constant, whose value is held as a 64-bit real at offset 4. Offsets given to Get
// and Set count from the kind byte, as in the stored form.
struct champoper {
  uint8_t fBytes[262];

  uint8_t GetKind() const { return fBytes[0]; }
  void SetKind(uint8_t kind) { fBytes[0] = kind; }
  uint8_t GetFlags() const { return fBytes[1]; }
  void SetFlags(uint8_t flags) { fBytes[1] = flags; }
  template <class T>
  T Get(int offset) const { return LoadPacked<T>(fBytes + offset); }
  template <class T>
  void Set(int offset, const T& v) { StorePacked(fBytes + offset, v); }
  // The token string at an offset (length byte, then the bytes).
  const uint8_t* StringAt(int offset) const { return fBytes + offset; }
  uint8_t* StringAt(int offset) { return fBytes + offset; }
  // Constants: subtype and format.
  uint8_t GetSubtype() const { return fBytes[2]; }
  uint8_t GetFormat() const { return fBytes[3]; }
  // Reference form of a plug-in command or constant token: a 5-byte string starting 0x02.
  bool IsReferenceForm() const { return fBytes[2] == 5 && fBytes[3] == 2; }
};
static_assert(sizeof(champoper) == 262);

// Size of a token string field (length byte and bytes, padded to even).
constexpr int TokenStringFieldSize(uint8_t length) { return (int(length) + 2) & ~1; }

// --- header access (the block must be at least 16 bytes long)
sWORD GetFormulaLength(FormulaHandle formula);
void SetFormulaLength(FormulaHandle formula, sWORD length);
sWORD GetFormulaVersion(FormulaHandle formula);
uint8_t* GetFormulaBytes(FormulaHandle formula);
// The token area's length as readers may use it: the header's length, bounded by the
// block's size. 0 for a null or short block.
int GetReadableTokenLength(FormulaHandle formula);
// Writes the magic words and the version into a header.
void WriteFormulaHeader(uint8_t* header, sWORD tokenLength, sWORD version = kFormulaVersion);

// A 32-byte zero block with the magic words and version 13; null when memory is short.
FormulaHandle CreateFormula();
// Frees the block (null accepted) and clears the caller's handle.
void DisposeFormula(FormulaHandle& formula);
// An exact copy of the block; null when memory is short.
FormulaHandle DuplicateFormula(FormulaHandle formula);

// Stored size of a token by its kind (and subtype for constants); 0 for a kind or
// subtype without a size.
int GetTokenSize(const champoper* token);
// Stored size of the token at `token` when it lies whole within `available` bytes; 0
// when its kind or subtype has no size, its field path is out of range, or it runs past
// the end.
int GetStoredTokenSize(const uint8_t* token, int available);
// True when the token area holds only whole tokens of stored kinds: what the packed code
// reader accepts.
bool IsWellFormedTokenArea(const uint8_t* tokens, int length);

// Reads the token at *position (an offset into the token area), copies it decoded into
// *token and advances *position past it. At the end, and for a token that cannot be read
// (a kind or constant subtype without a size, a token running past the end), the record
// becomes plusrien; an unreadable token is stepped over by 2 bytes so that walks end.
void getchamp(FormulaHandle formula, champoper* token, short* position);
// The same walk without a copy: *token points into the block (valid until the block
// changes), or at one shared plusrien record at the end. Not for a real constant's value.
void get2champ(FormulaHandle formula, const champoper** token, short* position);
// The shared plusrien record.
const champoper* GetEndToken();

}  // namespace q7
