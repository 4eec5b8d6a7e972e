#include "language/values/keys/KeyNames.h"

#include "language/values/legacy/LocalizedTexts.h"
#include "language/values/text/LegacyIntlSettings.h"

namespace q7 {

using namespace vkit;

namespace {

struct Named {
  KeyCode code;
  const char* name;
};

constexpr Named kNames[] = {
    {8, "[Backspace]"},  {9, "[Tab]"},          {13, "[Return]"},     {27, "[Esc]"},
    {33, "[Page up]"},   {34, "[Page down]"},   {35, "[End]"},        {36, "[Home]"},
    {37, "[left arrow]"}, {38, "[up arrow]"},   {39, "[right arrow]"}, {40, "[down arrow]"},
    {43, "[Enter]"},     {46, "[Del]"},         {47, "[Help]"},
};
constexpr KeyCode kF1 = 112, kF15 = 126;

// The localized key names: list 9000.
constexpr int kKeyNames = 9000;

// The item of list 9000 naming a key code; 0 for none.
int ItemOfCode(KeyCode key) {
  switch (key) {
    case 3: return 18;
    case 8: return 33;
    case 9: return 30;
    case 13: return 37;
    case 19: return 19;
    case 27: return 35;
    case 32: return 31;
    case 33: return 24;
    case 34: return 25;
    case 35: return 23;
    case 36: return 22;
    case 37: return 26;
    case 38: return 28;
    case 39: return 27;
    case 40: return 29;
    case 42: return 17;
    case 43: return 34;
    case 46: return 21;
    case 47: return 20;
    default: return (key >= kF1 && key <= kF1 + 11) ? int(key - kF1) + 5 : 0;
  }
}

// The item naming a control character typed as the key text; 0 for none.
int ItemOfCharacter(UniChar c) {
  switch (c) {
    case 3: return 34;
    case 8: return 33;
    case 9: return 30;
    case 13: return 37;
    case 27: return 35;
    case 28: return 26;
    case 29: return 27;
    case 30: return 28;
    case 31: return 29;
    case 32: return 31;
    default: return 0;
  }
}

}  // namespace

void KeyCodeToVString(const KeyCode& key, VString& outText) {
  if (key >= kF1 && key <= kF15) {
    outText = VString("[F");
    outText.AppendLong(key - kF1 + 1);
    outText.AppendChar(']');
    return;
  }
  for (const Named& n : kNames)
    if (n.code == key) {
      outText = VString(n.name);
      return;
    }
}

KeyCode VStringToKeyCode(const VString& text) {
  const VCollator* collator = LegacyIntlSettings::Current().GetMgr()->GetCollator();
  VString name;
  for (const Named& n : kNames)
    if (collator->EqualString(text, VString(n.name), false)) return n.code;
  for (KeyCode k = kF1; k <= kF15; ++k) {
    KeyCodeToVString(k, name);
    if (collator->EqualString(text, name, false)) return k;
  }
  return 0;
}

bool IsNavigationKey(const VString& text) { return VStringToKeyCode(text) != 0; }

bool IsNavigationKeyCode(KeyCode key) {
  VString name;
  KeyCodeToVString(key, name);
  return !name.IsEmpty();
}

void KeyString(VString& outText, const VString& keyText, const KeyCode& key, bool) {
  if (keyText.IsNullOrEmpty() && key == 0) {
    outText.Clear();
    return;
  }
  if (key != 0) {
    if (int item = ItemOfCode(key)) gs(outText, kKeyNames, item);
    return;
  }
  UniChar c = keyText[0];
  if (c < 32 || c == 32) {
    if (int item = ItemOfCharacter(c)) {
      gs(outText, kKeyNames, item);
    } else {
      outText = VString("\\");
      outText.AppendLong(c);
    }
    return;
  }
  outText = keyText;
  if (c >= 'a' && c <= 'z') outText.ToUpperCase();
}

}  // namespace q7
