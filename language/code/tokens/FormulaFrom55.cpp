#include "language/code/tokens/FormulaFrom55.h"

#include <cstring>

#include "language/code/tokens/ExtendedReal.h"
#include "language/code/tokens/TokenStrings.h"
#include "language/code/tokens/VQ7FormulaBuilder.h"

namespace q7 {

namespace {

// Paths deeper than this were stored in a fixed slot of five levels.
constexpr int kOldMaxDepth = 5;

// The size of a token in the older layout; 0 ends the conversion. *depth receives the
// depth the converted field token keeps.
int _OldTokenSize(const uint8_t* token, int available, int* depth) {
  if (available < 2) return 0;
  auto stringSize = [&](int offset) { return available > offset ? offset + TokenStringFieldSize(token[offset]) : 0; };
  switch (token[0]) {
    case operation: case fonction: case parametre: return 4;
    case constante:
      if (available < 4) return 0;
      switch (token[2]) {
        case kCV_String: return stringSize(4);
        case kCV_Real: return 14;
        case kCV_Date: return 10;
        case kCV_Long: case kCV_Time: return 8;
        default: return 12;
      }
    case xcritere: {
      if (available < 8) return 0;
      const int d = LoadPacked<sWORD>(token + 6);
      if (d < 0) return 0;
      if (d <= kOldMaxDepth) {
        *depth = d;
        return 8 + 2 * d;
      }
      *depth = kOldMaxDepth;
      return 18;
    }
    case variab: case localvar: case globglobvar: return available > 2 && token[2] > 5 ? 14 : 8;
    case xproc: case externq7: return 18;
    case comment: case errchar: case codeSQL: return stringSize(4);
    case ordre: case xconstant: return 0;
    default:
      if (token[0] > codeSQL) return 0;
      return 2;  // the kinds without payload
  }
}

}  // namespace

FormulaHandle ConvertFormulaFrom55(FormulaHandle oldFormula) {
  VQ7FormulaBuilder builder;
  const int length = GetReadableTokenLength(oldFormula);
  const uint8_t* tokens = length > 0 ? GetFormulaBytes(oldFormula) + kFormulaHeaderSize : nullptr;
  for (int position = 0; position < length;) {
    int depth = 0;
    const int size = _OldTokenSize(tokens + position, length - position, &depth);
    // A token running past the end ends the conversion as an unknown kind does.
    if (size == 0 || size > length - position) break;
    champoper record;
    std::memset(record.fBytes, 0, sizeof record.fBytes);
    std::memcpy(record.fBytes, tokens + position, size_t(size));
    const uint8_t kind = record.GetKind();
    if (kind == plusrien) break;
    if (kind == xcritere) record.Set<sWORD>(6, sWORD(depth));
    if (kind == constante && record.GetSubtype() == kCV_Real) {
      double value;
      Convert10To8(tokens + position + 4, &value);
      record.Set(4, value);
    }
    if (!builder.Put(record)) return nullptr;
    position += size;
  }
  FormulaHandle converted = builder.Create();
  ConvertAsciiFormulaToUnicode(converted);
  return converted;
}

}  // namespace q7
