#include "language/values/runtime/ApplicationServices.h"

#include "app/VQ7ApplicationHooks.h"
#include "app/processes/VQ7ProcessGlobals.h"
#include "database/VQ7Database.h"

namespace q7 {

using namespace vkit;

int windowheight() { return int(wheight); }

void BuildWindowDatabaseName(VString& ioText) {
  VQ7Database* database = GetApplicationDatabase();
  if (!database) return;
  VString name, suffix;
  database->GetName(name, false);
  if (VQ7Database* dialogs = GetDialogsDatabase()) dialogs->LocalizeStrSharpCode(121, 3, suffix);
  ioText = name.AppendString(suffix);
}

bool okselecticon(WindowRef window) {
  if (enback) return false;
  if (window) {
    IQ7WindowServices* windows = IQ7WindowServices::Get();
    return windows && windows->GetFrontDocumentWindow() == window && windows->IsMenuHandler(window);
  }
  return Q7GetFrontProcess(false) == theprocessid;
}

void flush_all() { Q7FlushEngine(); }

void reloadparam() {
  if (VQ7Database* database = GetApplicationDatabase(); database && application) database->ReloadParam();
}

}  // namespace q7
