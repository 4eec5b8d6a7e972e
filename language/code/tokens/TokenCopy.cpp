#include "language/code/tokens/TokenCopy.h"

#include <cstring>

namespace q7 {

namespace {

// Field token: table @2, field @4, path count @6, path steps from @8. The parsed record
// holds 127 steps at most (8 + 2 * 127 = 262), the runtime record more.
constexpr int kFieldCountOffset = 6;
constexpr int kFieldPathOffset = 8;
constexpr int kFieldPathMax = (int(sizeof(champoper::fBytes)) - kFieldPathOffset) / 2;
static_assert(kFieldPathOffset + 2 * kFieldPathMax <= champoper_runtime::kSize);

// Variable pointer token: scope @2, indexes @4 and @8, owner @12, name @16.
constexpr int kPointerNameOffset = 16;

void _Copy(const uint8_t* from, uint8_t* to, int offset, int count) {
  std::memcpy(to + offset, from + offset, size_t(count));
}

// The head of a token record shared by the parsed and runtime forms: operator, parameter
// and field tokens. False for any other kind.
bool _CopySharedHead(const uint8_t* from, uint8_t* to) {
  switch (from[0]) {
    case operation: to[2] = from[2]; return true;
    case parametre: _Copy(from, to, 2, 2); return true;
    case xcritere: {
      _Copy(from, to, 2, 6);
      const int count = LoadPacked<sWORD>(from + kFieldCountOffset);
      if (count > 0 && count <= kFieldPathMax) _Copy(from, to, kFieldPathOffset, 2 * count);
      return true;
    }
    default: return false;
  }
}

// A constant's value by subtype, as the decoded record holds it (a real as 64 bits).
int _ConstantValueSize(const champoper* token) {
  switch (token->GetSubtype()) {
    case kCV_String: return 1 + token->fBytes[4];
    case kCV_Real:
    case kCV_Long8: return 8;
    case kCV_Date: return 6;
    case kCV_Long:
    case kCV_Time: return 4;
    default: return 0;
  }
}

}  // namespace

void CopyChampOper(const champoper* from, champoper* to) {
  if (!from || !to || from == to) return;
  const uint8_t* f = from->fBytes;
  uint8_t* t = to->fBytes;
  t[0] = f[0];
  t[1] = f[1];
  if (_CopySharedHead(f, t)) return;
  switch (f[0]) {
    case fonction: _Copy(f, t, 2, 2); break;
    case constante: _Copy(f, t, 2, 2 + _ConstantValueSize(from)); break;
    case variab:
    case xproc:
    case externq7:
    case localvar:
    case globglobvar:
    case xconstant: _Copy(f, t, 2, 1 + f[2]); break;  // at most 2 + 256 of 262 bytes
    case comment:
    case errchar:
    case codeSQL: _Copy(f, t, 2, 3 + f[4]); break;  // at most 4 + 256
    default: break;
  }
}

void CopyChampOper(const champoper* from, champoper_runtime* to, const vardef& reference, unsigned int owner) {
  if (!from || !to) return;
  const uint8_t* f = from->fBytes;
  uint8_t* t = to->fBytes;
  t[0] = f[0];
  t[1] = f[1];
  if (_CopySharedHead(f, t)) return;
  switch (f[0]) {
    case variab:
    case localvar:
    case globglobvar:
      t[0] = tokenVariable;
      t[2] = reference.fScope;
      StorePacked(t + 4, int32_t(reference.fIndex));
      StorePacked(t + 8, int32_t(reference.fIndex2));
      StorePacked(t + 12, uint32_t(owner));
      // 16 + 1 + 255 = 272: the name always fits.
      std::memcpy(t + kPointerNameOffset, f + 2, size_t(1 + f[2]));
      break;
    default: break;
  }
}

}  // namespace q7
