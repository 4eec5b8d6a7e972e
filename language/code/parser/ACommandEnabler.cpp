#include "language/code/parser/ACommandEnabler.h"

#include <algorithm>

#include "database/VQ7Database.h"
#include "platform/bedrock/text/VIntlMgr.h"

namespace q7 {

namespace {

std::atomic<bool> gCompatibilityMode{false};
std::atomic<bool> gPrivilegedBypass{false};
std::atomic<bool (*)()> gPrivilegedUserCheck{nullptr};

}  // namespace

ACommandEnabler::ACommandEnabler() = default;

ACommandEnabler* ACommandEnabler::GetEnabler() {
  static ACommandEnabler* sEnabler = new ACommandEnabler();  // lives until the process ends
  return sEnabler;
}

void ACommandEnabler::UpdateFromSettings(bool compatibilityMode, bool privilegedBypass) {
  gCompatibilityMode = compatibilityMode;
  gPrivilegedBypass = privilegedBypass;
}

void ACommandEnabler::SetPrivilegedUserCheck(bool (*check)()) { gPrivilegedUserCheck = check; }

const std::vector<vkit::sLONG>& ACommandEnabler::GetBuiltInCommands() {
  static const std::vector<vkit::sLONG> sCommands = {
      1,   2,   3,   4,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,  18,   19,   20,   21,   22,   23,   24,
      25,  26,  27,  28,  33,  34,  90,  91,  94,  95,  97,  98,  99,  100, 101,  102,  114,  178,  179,  180,  214,
      215, 231, 232, 233, 234, 243, 244, 275, 356, 360, 393, 458, 459, 463, 464,  519,  520,  524,  539,  676,  955,
      1217, 1218, 1224, 1230, 1231, 1297};
  return sCommands;
}

bool ACommandEnabler::CanBypassCommandEnabler() {
  if (!GetApplicationDatabase() || gCompatibilityMode) return true;
  if (!gPrivilegedBypass) return false;
  bool (*check)() = gPrivilegedUserCheck;
  return check && check();
}

bool ACommandEnabler::IsCmdEnabled(vkit::sLONG command) const {
  if (CanBypassCommandEnabler()) return true;
  const auto& commands = GetBuiltInCommands();
  return std::binary_search(commands.begin(), commands.end(), command);
}

bool ACommandEnabler::IsMethodEnabled(const vkit::VString& name) const {
  if (CanBypassCommandEnabler()) return true;
  std::lock_guard<std::mutex> lock(fMutex);
  for (const vkit::VString& pattern : fPatterns)
    if (name.EqualToString_Like(pattern)) return true;
  return fMethods.count(name) != 0;
}

void ACommandEnabler::SetAllowedMethods(const std::vector<vkit::VString>& names) {
  const vkit::UniChar wild = vkit::VIntlMgr::GetDefaultMgr()->GetWildChar();
  std::lock_guard<std::mutex> lock(fMutex);
  fMethods.clear();
  fPatterns.clear();
  for (const vkit::VString& name : names) {
    if (name.FindUniChar(wild) > 0) fPatterns.push_back(name);
    else fMethods.insert(name);
  }
}

void ACommandEnabler::GetAllowedMethods(std::vector<vkit::VString>& outNames) const {
  std::lock_guard<std::mutex> lock(fMutex);
  outNames.assign(fMethods.begin(), fMethods.end());
  outNames.insert(outNames.end(), fPatterns.begin(), fPatterns.end());
}

}  // namespace q7
