// The localization of an application or a database: string lists by number and item, and
// texts by key. The application's manager is installed once it is created at start-up;
// until then every lookup finds nothing.
#pragma once

#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VQ7LocalizationManager : public vkit::VRefCountedObject {
 public:
  // The item of a localized string list; true when found, the text unchanged otherwise.
  virtual bool LocalizeStrSharpCode(vkit::sLONG list, vkit::sLONG item, vkit::VString& outText) const = 0;
  // The localized text of a key; true when found.
  virtual bool LocalizeStringWithKey(const vkit::VString& key, vkit::VString& outText) const = 0;

  // The application's manager (none before start-up has created it).
  static VQ7LocalizationManager* GetApplicationManager();
  static void SetApplicationManager(VQ7LocalizationManager* manager);
};

// The string-list lookup through the application's manager; when nothing is found and the
// text is still empty, the text becomes "STR# <list>,<index>".
void LocalizeQ7String(vkit::sLONG list, vkit::sLONG index, vkit::VString& outText);
// The text of ":xliff:" followed by the key; when nothing is found the text becomes
// ":xliff:" followed by the key, so that a missing translation shows its key.
void LocalizeQ7String(const vkit::VString& key, vkit::VString& outText);

}  // namespace q7
