// The process-wide filter of the commands and project methods that formulas typed by
// users (formula editor, user formulas, formulas in styled documents) may use: 69
// built-in commands, and the project methods the application allows by exact name or by
// pattern (names holding the wildcard). Two settings lift the filter: the compatibility
// mode ("formula_editor_with_full_lists") for everyone, and the developer bypass
// ("disable_formula_editor_filtering") for the Administrator and the Designer.
// Lists and flags are read by parses on any thread, so they are guarded.
#pragma once

#include <atomic>
#include <mutex>
#include <set>
#include <vector>

#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class ACommandEnabler : public vkit::VObject {
 public:
  ACommandEnabler();

  // The process-wide instance, made on first use.
  static ACommandEnabler* GetEnabler();

  // The two settings (the application calls this when its settings load or change).
  static void UpdateFromSettings(bool compatibilityMode, bool privilegedBypass);
  // Whether the current user is the Administrator or the Designer; installed by the
  // application (none: nobody is).
  static void SetPrivilegedUserCheck(bool (*check)());

  static bool CanBypassCommandEnabler();
  bool IsCmdEnabled(vkit::sLONG command) const;
  bool IsMethodEnabled(const vkit::VString& name) const;
  void SetAllowedMethods(const std::vector<vkit::VString>& names);
  void GetAllowedMethods(std::vector<vkit::VString>& outNames) const;

  // The built-in allowed commands, sorted.
  static const std::vector<vkit::sLONG>& GetBuiltInCommands();

 private:
  struct NameLess {
    bool operator()(const vkit::VString& a, const vkit::VString& b) const { return a.CompareToStringRaw(b) < 0; }
  };
  mutable std::mutex fMutex;
  std::set<vkit::VString, NameLess> fMethods;
  std::vector<vkit::VString> fPatterns;
};

}  // namespace q7
