// Key events in the shapes of the classic event records: the modifier word and the key
// message (character code in the low byte, virtual key code in the next). The forms on
// the window layer's event classes come with that layer; these take the event's values.
#pragma once

#include "language/values/keys/KeyNames.h"

namespace q7 {

// Toolbox key modifiers: bit 0 command, 1 shift, 2 caps lock, 3 option, 4 control.
// Mac modifier word: command 0x0100, shift 0x0200, caps lock 0x0400, option 0x0800,
// control 0x1000.
constexpr vkit::uLONG kKeyModifierCapsLock = 1u << 2;
constexpr vkit::uLONG kKeyModifierControl = 1u << 4;
constexpr vkit::uLONG kKeyModifierTextInput = 1u << 5;  // the event carries typed text

vkit::uWORD KeyModifiersToMacModifiers(vkit::uLONG modifiers);
vkit::uLONG MacModifiersToKeyModifiers(vkit::uWORD word, vkit::uLONG emptyModifiers = 0);
vkit::uLONG GetNonToggleKeyModifiers(vkit::uLONG modifiers);
// A mouse event's modifier word: a contextual-menu click or one with control reports
// control down; others report the word without control.
vkit::uWORD GetMouseEventMacModifiers(vkit::uLONG modifiers, bool isContextualMenuEvent);
// A key event's modifier word; for typed text (bit 5) only shift, caps lock and option.
vkit::uWORD GetKeyEventMacModifiers(vkit::uLONG modifiers);
// The legacy message of a key event: special keys by key code, else the first byte of the
// event's text in the legacy code page with the US keyboard's virtual key code.
vkit::uLONG GetKeyEventMacMessage(KeyCode key, const vkit::VString& text);

}  // namespace q7
