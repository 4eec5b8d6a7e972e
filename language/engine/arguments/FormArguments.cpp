#include "language/engine/arguments/FormArguments.h"

#include "database/VQ7Database.h"
#include "database/VQ7LocalizationManager.h"
#include "dialogs/VQ7DialogService.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/CallDatabase.h"
#include "language/engine/arguments/TableArguments.h"

namespace q7 {

namespace {

void _RefuseForm() {
  vkit::VString text;
  if (const VQ7LocalizationManager* localization = VQ7LocalizationManager::GetApplicationManager())
    localization->LocalizeStringWithKey("sorryform", text);
  Q7Alert(text, 0);
}

}  // namespace

sLONG ParseFormParam(runtimeq7Link* link, sLONG n, bool tableRequired, bool readSecondText, VCurrentForm& outForm,
                     bool nameRequired) {
  sWORD table = 0;
  sLONG next = ParseTableParam(link, n, &table, tableRequired);
  outForm.Clear();
  if (VQ7Database* database = GetLinkQ7Database(link)) outForm.fDatabase = database;
  if (tableRequired && table == 0) return next;
  vkit::VString name;
  if (nameRequired) {
    GetStringParam(link, next, name);
    ++next;
  } else if (GetStringOptParam(link, next, name)) {
    ++next;
  }
  const VQ7Database* database = outForm.fDatabase;
  sLONG id = database ? database->GetFormIDFromName(table, name) : 0;
  if (!tableRequired && n == 1 && next == 2 && table != 0 && id == 0 && database) {
    // One argument with the default table: it may name a project form.
    if (sLONG project = database->GetFormIDFromName(0, name)) {
      id = project;
      table = 0;
    }
  }
  if (id == 0) {
    if (database && !name.IsEmpty() && database->HasJSONForm(table, name)) {
      outForm.fTable = table;
      outForm.fJSON = true;
      outForm.fName = name;
    } else if (nameRequired) {
      zsyntax(kErrQ7_NoSuchForm, link);
    }
    return next;
  }
  vkit::VString second;
  if (readSecondText && GetStringOptParam(link, next, second)) ++next;
  outForm.fTable = table;
  outForm.fFormID = id;
  outForm.fName = name;
  outForm.fSecondText = second;
  if (!database->IsFormAllowed(table, id)) {
    _RefuseForm();
    outForm.Clear();
  }
  return next;
}

}  // namespace q7
