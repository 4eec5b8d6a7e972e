// Access checks of the legacy layer and the apologies shown when one fails.
#pragma once

#include "app/processes/IQ7WindowServices.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VSecurityToken;

// The language error of an action refused for lack of rights.
constexpr int16_t kErrAccessRefused = -9991;

// Whether design mode, and user mode, are allowed (asked of the application with 0).
bool okstruct();
bool OKUserMode();
// Whether the current user (or the token's user) belongs to the group.
bool ok2pass(int group, const VSecurityToken* token = nullptr);

// The apology for a refused form: items 5 and 6 of list 56 joined, with no parent
// window; then the process's language error becomes -9991 when it has a language context.
void sorryform();
// The apology for a refused menu: items 5 and 7 of list 56; no error.
void sorrymenu();
// Asks for confirmation with the built-in dialog "areyousur" over the window; a
// non-empty message is localized by key first. Whether the user validated (false when
// no dialog can be shown).
bool sure(const vkit::VString& message, WindowRef window);

}  // namespace q7
