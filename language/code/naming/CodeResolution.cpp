#include "language/code/naming/CodeResolution.h"

#include "data/TableProxies.h"
#include "data/VDBQ7TableProxy.h"
#include "database/VQ7StructureDatabase.h"
#include "database/catalogues/VFormList.h"
#include "database/catalogues/VMethodList.h"

namespace q7 {

using vkit::VRefPtr;
using vkit::VString;

namespace {

IQ7FormObjects* sFormObjects = nullptr;

const char* const kRESTScopes[] = {"none", "table", "currentRecord", "currentSelection"};

VQ7StructureDatabase* Structure(VQ7Database* database) { return dynamic_cast<VQ7StructureDatabase*>(database); }

}  // namespace

IQ7FormObjects* IQ7FormObjects::Get() { return sFormObjects; }
void IQ7FormObjects::Set(IQ7FormObjects* objects) { sFormObjects = objects; }

const std::vector<IQ7FormObjects::Object>* VCodeDescriptorSearchContext::GetFormObjects(const VFormInfo* form) {
  if (!form) return nullptr;
  auto found = fForms.find(form->GetFormID());
  if (found != fForms.end()) return &found->second;
  IQ7FormObjects* reader = IQ7FormObjects::Get();
  std::vector<IQ7FormObjects::Object> objects;
  if (!reader || !reader->ReadObjects(*form, objects)) return nullptr;
  return &fForms.emplace(form->GetFormID(), std::move(objects)).first->second;
}

VDBQ7TableProxy* GetCodeTable(int16_t number) {
  VDBQ7TableProxyList* tables = GetApplicationTables();
  return tables && number > 0 ? tables->GetCritHandle(number) : nullptr;
}

VDBQ7TableProxy* FindCodeTable(const VString& name) {
  VDBQ7TableProxyList* tables = GetApplicationTables();
  if (!tables) return nullptr;
  for (sWORD n = 1; n <= tables->GetLastTableNo(); ++n) {
    VDBQ7TableProxy* table = tables->GetCritHandle(n);
    if (!table) continue;
    VString tableName;
    table->GetName(tableName);
    if (SameCodeName(tableName, name)) return table->IsTrashed() ? nullptr : table;
  }
  return nullptr;
}

bool RESTScopeAttributeToRESTMode(const VString& text, EMethodRESTMode& mode) {
  for (int32_t m = 0; m < 4; ++m) {
    if (SameCodeName(text, VString(kRESTScopes[m]))) {
      mode = EMethodRESTMode(m);
      return true;
    }
  }
  return false;
}

bool RESTModeToRESTScopeAttribute(int32_t mode, VString& text) {
  if (mode < 0 || mode > 3) return false;
  text = VString(kRESTScopes[mode]);
  return true;
}

VCodeDescriptor* RetainCodeDescriptor(const VMethodPath& path, VCodeDescriptorSearchContext& context,
                                      int32_t* outError) {
  int32_t error = 0;
  VCodeDescriptor* result = nullptr;
  VQ7StructureDatabase* db = Structure(context.GetDatabase());
  if (!db) {
    if (outError) *outError = 0;
    return nullptr;
  }
  const int32_t kinds = context.GetKinds();
  const EMethodPathKind kind = path.GetKind();
  if ((kinds & ePath_ProjectMethod) && kind == ePath_ProjectMethod && !path.GetName().IsNullOrEmpty()) {
    VRefPtr<VMethodInfo> info = db->RetainMethodInfo(path.GetName());
    if (!info) {
      if (!context.MustExist()) result = new VProjectMethodDesc(db, path.GetName(), 0);
    } else if (!info->GetRecord().IsTrashed()) {
      VString name;
      info->GetName(name);
      result = new VProjectMethodDesc(db, name, info->GetID());
    }
  } else if ((kinds & ePath_ProjectForm) && kind == ePath_ProjectForm && !path.GetName().IsNullOrEmpty()) {
    if (VFormList* forms = db->GetProjectFormList()) result = RetainFormCodeDescriptor(path, forms, context, &error);
  } else if (!db->IsComponent()) {
    auto* host = Structure(db->GetHostDatabase_application());
    if (!host) host = db;
    if ((kinds & ePath_DatabaseMethod) && kind == ePath_DatabaseMethod && !path.GetName().IsNullOrEmpty()) {
      int32_t number = 0;
      if (VMethodPath::GetDatabaseMethodIndexFromPathName(path.GetName(), number) &&
          !(host->GetDatabaseMethodID(sWORD(number)) == 0 && context.MustExist()))
        result = new VDatabaseMethodDesc(host, int16_t(number));
    } else if ((kinds & ePath_Trigger) && kind == ePath_Trigger && !path.GetTableName().IsNullOrEmpty()) {
      if (VDBQ7TableProxy* table = FindCodeTable(path.GetTableName());
          table && !(host->GetTriggerMethodID(table->GetTableNo()) == 0 && context.MustExist()))
        result = new VTriggerMethodDesc(host, table);
    } else if ((kinds & ePath_TableForm) && path.IsTableFormMethod()) {
      if (VDBQ7TableProxy* table = FindCodeTable(path.GetTableName()))
        if (VFormList* forms = host->GetTableFormList(table->GetTableNo()))
          result = RetainFormCodeDescriptor(path, forms, context, &error);
    }
  }
  if (!result && error == 0) error = kErrorPathNotFound;
  if (outError) *outError = error;
  return result;
}

VCodeDescriptor* RetainFormCodeDescriptor(const VMethodPath& path, VFormList* forms,
                                          VCodeDescriptorSearchContext& context, int32_t* outError) {
  int32_t error = 0;
  VCodeDescriptor* result = nullptr;
  const bool formPath =
      (path.GetKind() == ePath_ProjectForm && !path.GetName().IsNullOrEmpty()) || path.IsTableFormMethod();
  if (!formPath || !forms) {
    if (outError) *outError = 0;
    return nullptr;
  }
  VRefPtr<VFormInfo> form = forms->RetainFormInfo(path.GetName());
  if (form && form->IsVisible()) {
    if (path.IsFormObjectMethod()) {
      if (context.AllowsFormObjectMethods()) result = RetainFormObjectCodeDescriptor(path, form.Get(), context, &error);
    } else if (!(form->GetMethodID() == 0 && context.MustExist())) {
      VDBQ7TableProxy* table = path.GetKind() == ePath_TableForm ? FindCodeTable(path.GetTableName()) : nullptr;
      result = new VFormMethodDesc(context.GetDatabase(), table, *form);
    }
  }
  if (!result && error == 0) error = kErrorPathNotFound;
  if (outError) *outError = error;
  return result;
}

VCodeDescriptor* RetainFormObjectCodeDescriptor(const VMethodPath& path, VFormInfo* form,
                                                VCodeDescriptorSearchContext& context, int32_t* outError) {
  if (outError) *outError = 0;
  if (!form || !path.IsFormObjectMethod()) return nullptr;
  const std::vector<IQ7FormObjects::Object>* objects = context.GetFormObjects(form);
  if (!objects) return nullptr;
  for (const IQ7FormObjects::Object& object : *objects) {
    if (!SameCodeName(object.fName, path.GetObjectName())) continue;
    if (object.fMethodID == 0 && context.MustExist()) break;
    VDBQ7TableProxy* table = path.GetKind() == ePath_TableForm ? FindCodeTable(path.GetTableName()) : nullptr;
    return new VFormObjectMethodDesc(context.GetDatabase(), table, form->GetFormID(), object.fMethodID,
                                     path.GetName(), path.GetObjectName(), VString());
  }
  if (outError) *outError = kErrorPathNotFound;
  return nullptr;
}

}  // namespace q7
