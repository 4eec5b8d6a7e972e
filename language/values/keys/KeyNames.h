// The bracketed English names of special keys ("[F1]", "[Return]") used by shortcuts and
// key filters, and the display text of a shortcut with localized key names.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

// The toolbox key code (the window layer's KeyCode, a 32-bit value).
using KeyCode = vkit::sLONG;

// The bracketed name of a key code; the text is left unchanged for other codes.
void KeyCodeToVString(const KeyCode& key, vkit::VString& outText);
// The key code whose bracketed name equals the text (without regard to accents), or 0.
KeyCode VStringToKeyCode(const vkit::VString& text);
bool IsNavigationKey(const vkit::VString& text);
bool IsNavigationKeyCode(KeyCode key);
// The display text of a shortcut given by a key code or, with code 0, by its key text;
// localized key names come from string list 9000. The flag is not used.
void KeyString(vkit::VString& outText, const vkit::VString& keyText, const KeyCode& key, bool flag = false);

}  // namespace q7
