#include "language/code/tokens/TokenFormula.h"

#include <cstring>

#include "language/code/tokens/ExtendedReal.h"
#include "language/values/runtime/MacHandles.h"

namespace q7 {

namespace {

// How the size of a stored token is found, by kind: one table look-up.
enum Layout : int8_t { kNoSize = 0, kStringAt2 = -2, kStringAt4 = -4, kConstant = -5, kField = -6 };

constexpr auto kLayouts = [] {
  struct Table { int8_t fLayout[256] = {}; } t;
  auto& l = t.fLayout;
  l[operation] = l[fonction] = l[parametre] = 4;
  l[constante] = kConstant;
  l[xcritere] = kField;
  for (int k : {pareng, parend, virgule, assigne, plusrien, spec1, leftbracket, rightbracket, pointeur,
                leftstring, rightstring, beginSQL, endSQL, tokenLeftSubscript, tokenRightSubscript})
    l[k] = 2;
  for (int k = tantque; k <= endcase; ++k) l[k] = 2;
  for (int k = pour; k <= jusqua; ++k) l[k] = 2;
  for (int k : {variab, xproc, externq7, localvar, globglobvar, xconstant, tokenMember}) l[k] = kStringAt2;
  for (int k : {comment, errchar, codeSQL}) l[k] = kStringAt4;
  return t;
}();

// Largest subtable depth a decoded record can hold.
constexpr int kMaxFieldDepth = 127;

int _StringTokenSize(const uint8_t* token, int offset, int available) {
  if (available <= offset) return 0;
  const int size = offset + TokenStringFieldSize(token[offset]);
  return size <= available ? size : 0;
}

int _ConstantSize(const uint8_t* token, int available) {
  if (available < 4) return 0;
  int size;
  switch (token[2]) {
    case kCV_String: return _StringTokenSize(token, 4, available);
    case kCV_Real: size = 14; break;
    case kCV_Date: size = 10; break;
    case kCV_Long:
    case kCV_Time: size = 8; break;
    case kCV_Long8: size = 12; break;
    default: return 0;
  }
  return size <= available ? size : 0;
}

const champoper kEndToken = [] {
  champoper t{};
  t.SetKind(plusrien);
  return t;
}();

char** _Block(FormulaHandle formula) { return reinterpret_cast<char**>(formula); }

}  // namespace

sWORD GetFormulaLength(FormulaHandle formula) {
  return LoadPacked<sWORD>(*_Block(formula) + kFormulaLengthOffset);
}

void SetFormulaLength(FormulaHandle formula, sWORD length) {
  StorePacked(*_Block(formula) + kFormulaLengthOffset, length);
}

sWORD GetFormulaVersion(FormulaHandle formula) {
  return LoadPacked<sWORD>(*_Block(formula) + kFormulaVersionOffset);
}

uint8_t* GetFormulaBytes(FormulaHandle formula) { return reinterpret_cast<uint8_t*>(*_Block(formula)); }

int GetReadableTokenLength(FormulaHandle formula) {
  if (!formula) return 0;
  const int32_t blockSize = GetHandleSize(_Block(formula));
  if (blockSize < kFormulaHeaderSize) return 0;
  const int length = GetFormulaLength(formula);
  if (length <= 0) return 0;
  return length < blockSize - kFormulaHeaderSize ? length : blockSize - kFormulaHeaderSize;
}

void WriteFormulaHeader(uint8_t* header, sWORD tokenLength, sWORD version) {
  std::memset(header, 0, kFormulaHeaderSize);
  StorePacked(header + kFormulaLengthOffset, tokenLength);
  for (int i = 0; i < 3; ++i) StorePacked(header + kFormulaMagicOffset + 2 * i, kFormulaMagic[i]);
  StorePacked(header + kFormulaVersionOffset, version);
}

FormulaHandle CreateFormula() {
  char** h = nouvhandle(kFormulaMinBlockSize, 0);
  if (!h) return nullptr;
  WriteFormulaHeader(reinterpret_cast<uint8_t*>(*h), 0);
  return reinterpret_cast<FormulaHandle>(h);
}

void DisposeFormula(FormulaHandle& formula) {
  if (formula) effhandle(_Block(formula));
  formula = nullptr;
}

FormulaHandle DuplicateFormula(FormulaHandle formula) {
  char** copy = nullptr;
  if (!formula || handletohandle(_Block(formula), &copy) != 0) return nullptr;
  return reinterpret_cast<FormulaHandle>(copy);
}

int GetStoredTokenSize(const uint8_t* token, int available) {
  if (available < 2) return 0;
  const int layout = kLayouts.fLayout[token[0]];
  if (layout > 0) return layout <= available ? layout : 0;
  switch (layout) {
    case kStringAt2: return _StringTokenSize(token, 2, available);
    case kStringAt4: return _StringTokenSize(token, 4, available);
    case kConstant: return _ConstantSize(token, available);
    case kField: {
      if (available < 8) return 0;
      const int depth = LoadPacked<sWORD>(token + 6);
      if (depth < 0 || depth > kMaxFieldDepth) return 0;
      const int size = 8 + 2 * depth;
      return size <= available ? size : 0;
    }
    default: return 0;
  }
}

int GetTokenSize(const champoper* token) { return GetStoredTokenSize(token->fBytes, sizeof token->fBytes); }

bool IsWellFormedTokenArea(const uint8_t* tokens, int length) {
  for (int position = 0; position < length;) {
    const int size = GetStoredTokenSize(tokens + position, length - position);
    if (size == 0) return false;
    position += size;
  }
  return true;
}

void getchamp(FormulaHandle formula, champoper* token, short* position) {
  const int length = GetReadableTokenLength(formula);
  const int pos = *position;
  if (pos < 0 || pos >= length) {
    token->SetKind(plusrien);
    token->SetFlags(0);
    return;
  }
  const uint8_t* stored = GetFormulaBytes(formula) + kFormulaHeaderSize + pos;
  const int size = GetStoredTokenSize(stored, length - pos);
  if (size == 0) {
    token->SetKind(plusrien);
    token->SetFlags(length - pos >= 2 ? stored[1] : 0);
    *position = short(pos + 2 <= length ? pos + 2 : length);
    return;
  }
  std::memcpy(token->fBytes, stored, size_t(size));
  if (stored[0] == constante && stored[2] == kCV_Real) {
    double value;
    Convert10To8(stored + 4, &value);
    token->Set(4, value);
  }
  *position = short(pos + size);
}

void get2champ(FormulaHandle formula, const champoper** token, short* position) {
  const int length = GetReadableTokenLength(formula);
  const int pos = *position;
  if (pos < 0 || pos >= length) {
    *token = &kEndToken;
    return;
  }
  const uint8_t* stored = GetFormulaBytes(formula) + kFormulaHeaderSize + pos;
  const int size = GetStoredTokenSize(stored, length - pos);
  if (size == 0) {
    *token = &kEndToken;
    *position = short(pos + 2 <= length ? pos + 2 : length);
    return;
  }
  *token = reinterpret_cast<const champoper*>(stored);
  *position = short(pos + size);
}

const champoper* GetEndToken() { return &kEndToken; }

}  // namespace q7
