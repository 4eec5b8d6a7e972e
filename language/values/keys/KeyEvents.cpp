#include "language/values/keys/KeyEvents.h"

#include "language/values/text/LegacyText.h"

namespace q7 {

using namespace vkit;

uWORD KeyModifiersToMacModifiers(uLONG modifiers) { return uWORD((modifiers & 31) << 8); }

uLONG MacModifiersToKeyModifiers(uWORD word, uLONG emptyModifiers) {
  return (emptyModifiers & ~uLONG(31)) | ((word >> 8) & 31);
}

uLONG GetNonToggleKeyModifiers(uLONG modifiers) { return modifiers & ~kKeyModifierCapsLock; }

uWORD GetMouseEventMacModifiers(uLONG modifiers, bool isContextualMenuEvent) {
  uWORD word = KeyModifiersToMacModifiers(modifiers);
  if (isContextualMenuEvent || (modifiers & kKeyModifierControl)) return uWORD(word | 0x1000);
  return uWORD(word & ~0x1000);
}

uWORD GetKeyEventMacModifiers(uLONG modifiers) {
  uWORD word = KeyModifiersToMacModifiers(modifiers);
  if (modifiers & kKeyModifierTextInput) word &= 0x0200 | 0x0400 | 0x0800;
  return word;
}

namespace {

// The virtual key code of the US keyboard key that types a character from 32 to 122.
uLONG VirtualKeyOf(unsigned char c) {
  static const unsigned char kLetters[26] = {0x00, 0x0B, 0x08, 0x02, 0x0E, 0x03, 0x05, 0x04, 0x22,
                                             0x26, 0x28, 0x25, 0x2E, 0x2D, 0x1F, 0x23, 0x0C, 0x0F,
                                             0x01, 0x11, 0x20, 0x09, 0x0D, 0x07, 0x10, 0x06};
  static const unsigned char kDigits[10] = {0x1D, 0x12, 0x13, 0x14, 0x15, 0x17, 0x16, 0x1A, 0x1C, 0x19};
  if (c >= 'a' && c <= 'z') return kLetters[c - 'a'];
  if (c >= 'A' && c <= 'Z') return kLetters[c - 'A'];
  if (c >= '0' && c <= '9') return kDigits[c - '0'];
  switch (c) {
    case ' ': return 0x31;
    case '\'': return 0x27;
    case ',': return 0x2B;
    case '-': return 0x1B;
    case '.': return 0x2F;
    case '/': return 0x2C;
    case ';': return 0x29;
    case '=': return 0x18;
    case '[': return 0x21;
    case '\\': return 0x2A;
    case ']': return 0x1E;
    case '*': return 0x43;  // keypad
    case '+': return 0x45;  // keypad
    default: return 0;
  }
}

}  // namespace

uLONG GetKeyEventMacMessage(KeyCode key, const VString& text) {
  switch (key) {
    case 8: return 0x3308;
    case 9: return 0x3009;
    case 13: return 0x240D;
    case 27: return 0x351B;
    case 33: return 0x740B;
    case 34: return 0x790C;
    case 35: return 0x7704;
    case 36: return 0x7301;
    case 37: return 0x7B1C;
    case 38: return 0x7E1E;
    case 39: return 0x7C1D;
    case 40: return 0x7D1F;
    case 43: return 0x4C03;
    case 46: return 0x757F;
    case 47: return 0x7205;
    default: break;
  }
  if (key >= 112 && key <= 123) {
    static const unsigned char kFunctionKeys[12] = {0x7A, 0x78, 0x63, 0x76, 0x60, 0x61,
                                                    0x62, 0x64, 0x65, 0x6D, 0x67, 0x6F};
    return (uLONG(kFunctionKeys[key - 112]) << 8) | 0x10;
  }
  unsigned char p[256];
  VStringToMacPString(text, p, 256);
  if (p[0] == 0) return 0;
  unsigned char c = p[1];
  uLONG virtualKey = (c >= 32 && c < 123) ? VirtualKeyOf(c) : 0;
  return (virtualKey << 8) | c;
}

}  // namespace q7
