#include "language/values/runtime/AccessChecks.h"

#include "app/VQ7ApplicationHooks.h"
#include "database/VQ7LocalizationManager.h"
#include "dialogs/VQ7DialogService.h"
#include "language/values/legacy/LocalizedTexts.h"
#include "language/values/runtime/ProcessLanguageError.h"

namespace q7 {

using namespace vkit;

namespace {
constexpr int kApologyList = 56;

VString _Apology(int secondItem) {
  VString first, second;
  gs(first, kApologyList, 5);
  gs(second, kApologyList, secondItem);
  return first.AppendString(second);
}
}  // namespace

bool okstruct() { return Q7IsDesignModeAllowed(0); }
bool OKUserMode() { return Q7IsUserModeAllowed(0); }
bool ok2pass(int group, const VSecurityToken* token) { return Q7IsCurrentUserInGroup(group, token); }

void sorryform() {
  Q7Alert(_Apology(6), 0);
  SetCurrentProcessLanguageError(kErrAccessRefused);
}

void sorrymenu() { Q7Alert(_Apology(7), 0); }

bool sure(const VString& message, WindowRef window) {
  VString text;
  if (!message.IsEmpty()) {
    // Localized by key with no fallback: an unknown key shows no text.
    if (VQ7LocalizationManager* manager = VQ7LocalizationManager::GetApplicationManager())
      manager->LocalizeStringWithKey(message, text);
  }
  return Q7Confirm(VString("areyousur"), text, window);
}

}  // namespace q7
