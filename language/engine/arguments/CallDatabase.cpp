#include "language/engine/arguments/CallDatabase.h"

#include "database/VQ7Database.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/context/ILanguageDatabase.h"
#include "language/engine/context/VDBLanguageContext.h"

namespace q7 {

VQ7Database* GetContextQ7Database(const VDBLanguageContext* context) {
  if (!context) return nullptr;
  ILanguageDatabase* database = GetLanguageDatabase(context->GetRootDatabase());
  return database ? database->GetQ7Database() : nullptr;
}

VQ7Database* GetLinkQ7Database(const runtimeq7Link* link) { return link ? link->GetDatabase() : nullptr; }

bool IsDialogsDatabaseCall(const runtimeq7Link* link) {
  const VQ7Database* database = GetLinkQ7Database(link);
  return database && database == GetDialogsDatabase();
}

bool GetDatabaseFolder(const VQ7Database* database, vkit::VFilePath& outFolder) {
  outFolder.Clear();
  if (!database) return false;
  if (database == GetDialogsDatabase()) {
    const VQ7Database* application = GetApplicationDatabase();
    return application && application != database && application->GetStructureFolder(outFolder) &&
           outFolder.IsFolder();
  }
  return database->GetStructureFolder(outFolder) && outFolder.IsFolder();
}

}  // namespace q7
