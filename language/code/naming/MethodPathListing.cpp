#include "language/code/naming/MethodPathListing.h"

#include <algorithm>

#include "data/TableProxies.h"
#include "data/VDBQ7TableProxy.h"
#include "database/CPseudoResContainer.h"
#include "database/VQ7StructureDatabase.h"
#include "database/catalogues/VFormList.h"
#include "database/catalogues/VMethodList.h"
#include "language/code/naming/CodeResolution.h"
#include "language/code/naming/VMethodPath.h"
#include "language/code/tokens/VQ7Tokens.h"

namespace q7 {

using vkit::VRefPtr;
using vkit::VString;

namespace {

VQ7StructureDatabase* Structure(VQ7Database* database) { return dynamic_cast<VQ7StructureDatabase*>(database); }

// Whether a name was met before (compared as names are; forms hold few objects).
bool MetBefore(std::vector<VString>& met, const VString& name) {
  for (const VString& m : met)
    if (SameCodeName(m, name)) return true;
  met.push_back(name);
  return false;
}

}  // namespace

void VMethodPathSearchContext::SetStampFilter(int32_t stamp) {
  fFilter = false;
  fModified.clear();
  VQ7StructureDatabase* db = Structure(fDatabase);
  if (!db || stamp < 1 || !db->GetResourceContainer()) return;
  std::vector<sLONG> ids;
  db->GetResourceContainer()->GetResIDListGreaterStamp(kCodeResourceType, vkit::uLONG(stamp), ids);
  fModified.assign(ids.begin(), ids.end());
  std::sort(fModified.begin(), fModified.end());
  fFilter = true;
}

bool VMethodPathSearchContext::IsListed(int32_t codeID) const {
  return !fFilter || std::binary_search(fModified.begin(), fModified.end(), codeID);
}

ListingResult GetFormMethodsPaths(const VFormInfo& form, const VDBQ7TableProxy* table,
                                  VMethodPathSearchContext& context, std::vector<VString>& ioPaths) {
  ListingResult result;
  VString formName, tableName;
  form.GetName(formName);
  const bool tableNo = table != nullptr;
  if (table) table->GetName(tableName);
  VMethodPath path;
  auto objectPath = [&](const VString& object) {
    if (tableNo) path.InitFromTableFormObjectMethod(tableName, formName, object);
    else path.InitFromProjectFormObjectMethod(formName, object);
    return path.GetPath();
  };
  if (form.GetMethodID() != 0 && context.IsListed(form.GetMethodID())) {
    if (tableNo) path.InitFromTableFormMethod(tableName, formName);
    else path.InitFromProjectFormMethod(formName);
    ioPaths.push_back(path.GetPath());
  }
  if (context.IsFull(ioPaths.size())) return result;
  IQ7FormObjects* reader = IQ7FormObjects::Get();
  std::vector<IQ7FormObjects::Object> objects;
  if (!reader || !reader->ReadObjects(form, objects)) return result;
  std::vector<VString> met;
  for (const IQ7FormObjects::Object& object : objects) {
    if (context.IsFull(ioPaths.size())) break;
    if (!object.fName.IsNullOrEmpty()) {
      if (MetBefore(met, object.fName)) {
        result.fError = kErrorDuplicateObjectName;
        result.fParameter = objectPath(object.fName);
        break;
      }
      if (object.fMethodID != 0 && context.IsListed(object.fMethodID)) ioPaths.push_back(objectPath(object.fName));
    } else if (object.fMethodID != 0) {
      result.fError = kErrorUnnamedObjectWithMethod;
      result.fParameter = tableNo ? VString("[") + tableName + VString("]") + formName : formName;
      break;
    }
  }
  return result;
}

namespace {

ListingResult ListForms(const VFormList* forms, const VDBQ7TableProxy* table, VMethodPathSearchContext& context,
                        std::vector<VString>& ioPaths) {
  if (!forms) return {};
  for (VFormListIterator it(forms); it.Current(); ++it) {
    if (context.IsFull(ioPaths.size())) break;
    if (!it.Current()->IsVisible()) continue;
    ListingResult result = GetFormMethodsPaths(*it.Current(), table, context, ioPaths);
    if (result.fError) return result;
  }
  return {};
}

}  // namespace

ListingResult GetAllMethodsPaths(VMethodPathSearchContext& context, std::vector<VString>& ioPaths) {
  VQ7StructureDatabase* db = Structure(context.GetDatabase());
  if (!db) return {};
  const int32_t kinds = context.GetKinds();
  if ((kinds & ePath_ProjectMethod) && db->GetProjectMethodList()) {
    const VMethodList* list = db->GetProjectMethodList();
    for (sLONG n = 1; n <= list->Count(); ++n) {
      if (context.IsFull(ioPaths.size())) return {};
      VRefPtr<VMethodInfo> info = list->RetainNthMethodInfo(n);
      if (!info || info->GetRecord().IsTrashed() || !context.IsListed(info->GetID())) continue;
      VString name;
      info->GetName(name);
      VMethodPath path;
      path.InitFromProjectMethod(name);
      ioPaths.push_back(path.GetPath());
    }
  }
  if (kinds & ePath_ProjectForm) {
    ListingResult result = ListForms(db->GetProjectFormList(), nullptr, context, ioPaths);
    if (result.fError) return result;
  }
  if (db->IsComponent()) return {};
  VQ7StructureDatabase* host = Structure(db->GetHostDatabase_application());
  if (!host) host = db;
  if (kinds & ePath_DatabaseMethod) {
    for (int32_t n = 1; n <= VMethodPath::kDatabaseMethodCount; ++n) {
      if (context.IsFull(ioPaths.size())) return {};
      const sLONG id = host->GetDatabaseMethodID(sWORD(n));
      VString name;
      if (id == 0 || !context.IsListed(id) || !VMethodPath::GetDatabaseMethodPathName(n, name)) continue;
      VMethodPath path;
      path.InitFromDatabaseMethod(name);
      ioPaths.push_back(path.GetPath());
    }
  }
  if (!(kinds & (ePath_Trigger | ePath_TableForm))) return {};
  VDBQ7TableProxyList* tables = GetApplicationTables();
  if (!tables) return {};
  for (sWORD n = 1; n <= tables->GetLastTableNo(); ++n) {
    if (context.IsFull(ioPaths.size())) return {};
    VDBQ7TableProxy* table = tables->GetCritHandle(n);
    if (!table || table->IsTrashed()) continue;
    VString tableName;
    table->GetName(tableName);
    const sLONG trigger = host->GetTriggerMethodID(n);
    if ((kinds & ePath_Trigger) && trigger != 0 && context.IsListed(trigger)) {
      VMethodPath path;
      path.InitFromTriggerMethod(tableName);
      ioPaths.push_back(path.GetPath());
    }
    if (kinds & ePath_TableForm) {
      const VDBQ7TableProxy* owner = table->IsSubTableProxy() && table->GetMaster() ? table->GetMaster() : table;
      ListingResult result = ListForms(host->GetTableFormList(owner->GetTableNo()), table, context, ioPaths);
      if (result.fError) return result;
    }
  }
  return {};
}

}  // namespace q7
