#include "language/code/naming/VCodeDescriptor.h"

#include <mutex>
#include <vector>

#include "data/TableFunctions.h"
#include "data/TableProxies.h"
#include "data/VDBQ7TableProxy.h"
#include "database/VQ7LocalizationManager.h"
#include "database/VQ7StructureDatabase.h"
#include "database/VQ7XLIFFLocalizationManager.h"
#include "database/catalogues/VFormList.h"
#include "database/catalogues/VMethodList.h"
#include "language/values/forms/CritAndCalcStreams.h"

namespace q7 {

using vkit::VError;
using vkit::VRefPtr;
using vkit::VStream;
using vkit::VString;

namespace {

VQ7StructureDatabase* Structure(VQ7Database* database) { return dynamic_cast<VQ7StructureDatabase*>(database); }

int16_t TableNumber(const VDBQ7TableProxy* table) { return table ? table->GetTableNo() : 0; }

VString TableName(const VDBQ7TableProxy* table) {
  VString name;
  if (table) GetName(table, name);
  return name;
}

VString Localized(int32_t list, int32_t item) {
  VString text;
  LocalizeQ7String(list, item, text);
  return text;
}

// A component's name in parentheses after a decorated name; nothing for the host.
void AppendComponentName(VQ7Database* database, VString& ioText) {
  if (!database || database == database->GetHostDatabase()) return;
  VString name;
  database->GetName(name, true);
  ioText.AppendCString(" (");
  ioText.AppendString(name);
  ioText.AppendCString(")");
}

VRefPtr<VFormInfo> RetainForm(VQ7Database* database, const VDBQ7TableProxy* table, int32_t formID,
                              const VString& formName) {
  VQ7StructureDatabase* db = Structure(database);
  if (!db) return {};
  return formID == 0 ? db->RetainFormInfo(TableNumber(table), formName) : db->RetainFormInfo(TableNumber(table), formID);
}

VError ReadTable(VStream& stream, int32_t param, VDBQ7TableProxy*& table) {
  sWORD field = 0;
  table = nullptr;
  return wReadCritFromStream(stream, param, &table, &field);
}

}  // namespace

VString GetCodeDatabaseID(const VQ7Database* database) {
  if (!database || database == GetApplicationDatabase()) return VString();
  if (database == GetDialogsDatabase()) return VString("/dialQ7");
  VString name;
  database->GetName(name, false);
  return name;
}

// ---- base

bool VCodeDescriptor::IsEditionAllowed() {
  // Design locks and edit rights on code belong to the design layer, not built yet: with
  // a database, code may be edited.
  return fDatabase != nullptr;
}

bool VCodeDescriptor::GetMethodPath(VMethodPath& path) {
  path.Clear();
  return false;
}

bool VCodeDescriptor::IsEqual(VCodeDescriptor& other) {
  Validate();
  other.Validate();
  return fCodeType == other.fCodeType && fCodeID == other.fCodeID && fDatabase == other.fDatabase;
}

VCodeDescriptor* VCodeDescriptor::NewCodeDesc(int32_t type) {
  switch (type) {
    case eCode_ProjectMethod: return new VProjectMethodDesc(nullptr, 0);
    case eCode_FormObjectMethod: return new VFormObjectMethodDesc;
    case eCode_FormMethod: return new VFormMethodDesc;
    case eCode_DatabaseMethod: return new VDatabaseMethodDesc;
    case eCode_Trigger: return new VTriggerMethodDesc;
    default: return nullptr;
  }
}

VError VCodeDescriptor::WriteToStream(VStream& stream) const {
  stream.PutWord(sWORD(fCodeType));
  stream.PutLong(fCodeID);
  stream.PutWord(sWORD(fCodeType));
  GetCodeDatabaseID(fDatabase).WriteToStream(&stream);
  return stream.GetLastError();
}

VError VCodeDescriptor::ReadFromStream(VStream& stream, int32_t /*param*/) {
  fCodeID = stream.GetLong();
  // The type is written twice; a record whose two disagree would make a descriptor of one
  // class claiming another kind of code: refused.
  const int32_t type = stream.GetWord();
  if (stream.GetLastError() == vkit::VE_OK && type != fCodeType) return vkit::VE_STREAM_BAD_DATA;
  VString id;
  if (id.ReadFromStream(&stream) != vkit::VE_OK) return stream.GetLastError() != vkit::VE_OK ? stream.GetLastError() : vkit::VE_STREAM_EOF;
  fDatabase = stream.GetLastError() == vkit::VE_OK ? VQ7StructureDatabase::GetDatabaseFromID(id) : nullptr;
  return stream.GetLastError();
}

VError VCodeDescriptor::WriteCodeDescToStream(VStream& stream, const VCodeDescriptor& desc) {
  return desc.WriteToStream(stream);
}

VError VCodeDescriptor::ReadCodeDescFromStream(VStream& stream, int32_t param, VCodeDescriptor*& out) {
  out = nullptr;
  const sWORD type = stream.GetWord();
  if (stream.GetLastError() != vkit::VE_OK) return stream.GetLastError();
  VCodeDescriptor* desc = NewCodeDesc(type);
  if (!desc) return stream.GetLastError();
  const VError err = desc->ReadFromStream(stream, param);
  if (err != vkit::VE_OK) {
    desc->Release();
    return err;
  }
  out = desc;
  return vkit::VE_OK;
}

// ---- project methods

VProjectMethodDesc::VProjectMethodDesc(VQ7Database* database, int32_t codeID)
    : VCodeDescriptor(eCode_ProjectMethod, database, codeID), fValidated(false) {}

VProjectMethodDesc::VProjectMethodDesc(VQ7Database* database, const VString& name, int32_t codeID)
    : VCodeDescriptor(eCode_ProjectMethod, database, codeID), fName(name), fValidated(true) {}

VRefPtr<VMethodInfo> VProjectMethodDesc::RetainMethodInfo() const {
  VQ7StructureDatabase* db = Structure(fDatabase);
  return db && fCodeID != 0 ? db->RetainMethodInfo(fCodeID) : VRefPtr<VMethodInfo>();
}

bool VProjectMethodDesc::Validate() {
  if (!fValidated && fDatabase) {
    if (VRefPtr<VMethodInfo> info = RetainMethodInfo()) {
      info->GetName(fName);
      fValidated = true;
    }
  }
  return fValidated;
}

void VProjectMethodDesc::GetLabelString(VString& out, bool decorated) {
  out.Clear();
  if (!fName.IsNullOrEmpty()) {
    out = fName;
  } else if (VRefPtr<VMethodInfo> info = RetainMethodInfo()) {
    if (decorated) info->GetDecoratedName(out);
    else info->GetName(out);
  }
}

bool VProjectMethodDesc::IsCompilerMethod() {
  VString label;
  GetLabelString(label, true);
  return label.BeginsWith(VString("Compiler_"));
}

void VProjectMethodDesc::GetEditorWindowTitle(VString& out) {
  out.Clear();
  if (fCodeID != 0) fValidated = false;  // the title shows the current name after a rename
  if (Validate()) out = Localized(36, 5) + fName;
}

VError VProjectMethodDesc::ReadFromStream(VStream& stream, int32_t param) {
  fValidated = false;
  fName.Clear();
  return VCodeDescriptor::ReadFromStream(stream, param);
}

bool VProjectMethodDesc::GetMethodPath(VMethodPath& path) {
  path.Clear();
  if (!Validate()) return false;
  path.InitFromProjectMethod(fName);
  return true;
}

bool VProjectMethodDesc::GetMethodName(VString& out) {
  if (!Validate()) return false;
  out = fName;
  return true;
}

bool VProjectMethodDesc::DoMatch(const VCodeDescriptor& other) const {
  auto* o = dynamic_cast<const VProjectMethodDesc*>(&other);
  return o && fValidated && o->fValidated && SameCodeName(fName, o->fName);
}

// ---- form methods

VFormMethodDesc::VFormMethodDesc(VQ7Database* database, VDBQ7TableProxy* table, int32_t codeID, int32_t formID,
                                 const VString& formName)
    : VCodeDescriptor(eCode_FormMethod, database, codeID),
      fFormID(formID),
      fFormName(formName),
      fTable(table),
      fValidated(true) {}

VFormMethodDesc::VFormMethodDesc(VQ7Database* database, VDBQ7TableProxy* table, const VFormInfo& form)
    : VCodeDescriptor(eCode_FormMethod, database, form.GetMethodID()),
      fFormID(form.GetFormID()),
      fTable(table),
      fValidated(true) {
  form.GetName(fFormName);
}

bool VFormMethodDesc::Validate() {
  if (!fValidated && fDatabase && fFormID != 0) {
    if (VRefPtr<VFormInfo> info = RetainForm(fDatabase, fTable, fFormID, fFormName)) {
      info->GetName(fFormName);
      fCodeID = info->GetMethodID();
      fValidated = true;
    }
  }
  return fValidated;
}

VRefPtr<VFormInfo> VFormMethodDesc::aRetainFormInfo() {
  if (!Validate()) return {};
  return RetainForm(fDatabase, fTable, fFormID, fFormName);
}

void VFormMethodDesc::GetLabelString(VString& out, bool decorated) {
  out.Clear();
  if (VRefPtr<VFormInfo> info = aRetainFormInfo()) {
    info->GetName(out);
    if (decorated) AppendComponentName(fDatabase, out);
  }
}

void VFormMethodDesc::GetEditorWindowTitle(VString& out) {
  out.Clear();
  if (VRefPtr<VFormInfo> info = aRetainFormInfo()) info->GetName(out);
}

VError VFormMethodDesc::WriteToStream(VStream& stream) const {
  VCodeDescriptor::WriteToStream(stream);
  wWriteCritToStream(stream, fTable, 0);
  stream.PutLong(fFormID);
  return stream.GetLastError();
}

VError VFormMethodDesc::ReadFromStream(VStream& stream, int32_t param) {
  fValidated = false;
  fFormName.Clear();
  VError err = VCodeDescriptor::ReadFromStream(stream, param);
  if (err == vkit::VE_OK) err = ReadTable(stream, param, fTable);
  if (err == vkit::VE_OK) fFormID = stream.GetLong();
  return err != vkit::VE_OK ? err : stream.GetLastError();
}

bool VFormMethodDesc::GetMethodPath(VMethodPath& path) {
  path.Clear();
  VRefPtr<VFormInfo> info = aRetainFormInfo();
  if (!info) return false;
  VString name;
  info->GetName(name);
  if (fTable) path.InitFromTableFormMethod(TableName(fTable), name);
  else path.InitFromProjectFormMethod(name);
  return true;
}

bool VFormMethodDesc::DoMatch(const VCodeDescriptor& other) const {
  auto* o = dynamic_cast<const VFormMethodDesc*>(&other);
  return o && fValidated && o->fValidated && fTable == o->fTable && SameCodeName(fFormName, o->fFormName);
}

// ---- form object methods

VFormObjectMethodDesc::VFormObjectMethodDesc(VQ7Database* database, VDBQ7TableProxy* table, int32_t formID,
                                             int32_t codeID, const VString& formName, const VString& objectName,
                                             const VString& scriptRefName)
    : VCodeDescriptor(eCode_FormObjectMethod, database, codeID),
      fTable(table),
      fFormID(formID),
      fFormName(formName),
      fObjectName(objectName),
      fScriptRefName(scriptRefName),
      fValidated(true) {}

bool VFormObjectMethodDesc::Validate() {
  if (!fValidated && fDatabase && fFormID != 0) {
    if (VRefPtr<VFormInfo> info = RetainForm(fDatabase, fTable, fFormID, fFormName)) {
      info->GetName(fFormName);  // the code id and the object name stay
      fValidated = true;
    }
  }
  return fValidated;
}

VRefPtr<VFormInfo> VFormObjectMethodDesc::aRetainFormInfo() {
  if (!Validate()) return {};
  return RetainForm(fDatabase, fTable, fFormID, fFormName);
}

void VFormObjectMethodDesc::_GetLabelString(VString& out, bool useScriptRefName, bool decorated) {
  out.Clear();
  VRefPtr<VFormInfo> info = fRecordFormInfo ? fRecordFormInfo : RetainForm(fDatabase, fTable, fFormID, fFormName);
  if (!info) return;
  info->GetName(out);
  out.AppendChar('.');
  out.AppendString(useScriptRefName ? fScriptRefName : fObjectName);
  if (decorated) AppendComponentName(fDatabase, out);
}

void VFormObjectMethodDesc::GetEditorWindowTitle(VString& out) {
  VString label;
  _GetLabelString(label, false, true);
  out = Localized(36, 9) + label;
}

VError VFormObjectMethodDesc::WriteToStream(VStream& stream) const {
  VCodeDescriptor::WriteToStream(stream);
  wWriteCritToStream(stream, fTable, 0);
  stream.PutLong(fFormID);
  fObjectName.WriteToStream(&stream);
  return stream.GetLastError();
}

VError VFormObjectMethodDesc::ReadFromStream(VStream& stream, int32_t param) {
  fValidated = false;
  fFormName.Clear();
  VError err = VCodeDescriptor::ReadFromStream(stream, param);
  if (err == vkit::VE_OK) err = ReadTable(stream, param, fTable);
  if (err == vkit::VE_OK) fFormID = stream.GetLong();
  if (err == vkit::VE_OK && stream.GetLastError() == vkit::VE_OK) err = fObjectName.ReadFromStream(&stream);
  return err != vkit::VE_OK ? err : stream.GetLastError();
}

bool VFormObjectMethodDesc::GetMethodPath(VMethodPath& path) {
  path.Clear();
  if (!Validate()) return false;
  if (fTable) path.InitFromTableFormObjectMethod(TableName(fTable), fFormName, fObjectName);
  else path.InitFromProjectFormObjectMethod(fFormName, fObjectName);
  return true;
}

bool VFormObjectMethodDesc::DoMatch(const VCodeDescriptor& other) const {
  auto* o = dynamic_cast<const VFormObjectMethodDesc*>(&other);
  return o && fTable == o->fTable && SameCodeName(fFormName, o->fFormName) &&
         SameCodeName(fObjectName, o->fObjectName);
}

// ---- triggers

VTriggerMethodDesc::VTriggerMethodDesc(VQ7Database* database, VDBQ7TableProxy* table)
    : VCodeDescriptor(eCode_Trigger, database, 0), fTable(table) {
  if (VQ7StructureDatabase* db = Structure(database); db && table) fCodeID = db->GetTriggerMethodID(table->GetTableNo());
}

void VTriggerMethodDesc::GetLabelString(VString& out, bool decorated) {
  out = Localized(852, 52);
  if (!fTable) return;
  VString name;
  if (decorated) GetDecoratedTableName(fTable, name);
  else GetName(fTable, name);
  out.AppendString(name);
}

void VTriggerMethodDesc::GetEditorWindowTitle(VString& out) {
  out = Localized(36, 2);
  if (fTable) out.AppendString(TableName(fTable));
}

VError VTriggerMethodDesc::WriteToStream(VStream& stream) const {
  VCodeDescriptor::WriteToStream(stream);
  wWriteCritToStream(stream, fTable, 0);
  return stream.GetLastError();
}

VError VTriggerMethodDesc::ReadFromStream(VStream& stream, int32_t param) {
  VError err = VCodeDescriptor::ReadFromStream(stream, param);
  if (err == vkit::VE_OK) err = ReadTable(stream, param, fTable);
  return err;
}

bool VTriggerMethodDesc::GetMethodPath(VMethodPath& path) {
  path.InitFromTriggerMethod(TableName(fTable));
  return true;
}

bool VTriggerMethodDesc::DoMatch(const VCodeDescriptor& other) const {
  auto* o = dynamic_cast<const VTriggerMethodDesc*>(&other);
  return o && fTable == o->fTable;
}

// ---- database methods

VDatabaseMethodDesc::VDatabaseMethodDesc(VQ7Database* database, int16_t number)
    : VCodeDescriptor(eCode_DatabaseMethod, database, 0), fNumber(number) {
  if (VQ7StructureDatabase* db = Structure(database)) fCodeID = db->GetDatabaseMethodID(number);
}

void VDatabaseMethodDesc::GetDatabaseMethodName(int32_t number, VString& out) {
  // Filled once for the whole program from the localization group; without one the
  // fixed path names stand in, so that labels are never empty.
  static std::vector<VString> names;
  static std::once_flag filled;
  std::call_once(filled, [] {
    if (auto* xliff = dynamic_cast<VQ7XLIFFLocalizationManager*>(VQ7LocalizationManager::GetApplicationManager()))
      xliff->GetOrderedStringsOfGroup(VString("DatabaseMethodNames"), names);
    if (names.empty()) {
      VString name;
      for (int32_t n = 1; VMethodPath::GetDatabaseMethodPathName(n, name); ++n) names.push_back(name);
    }
  });
  if (number >= 1 && size_t(number) <= names.size()) out = names[size_t(number) - 1];
}

VError VDatabaseMethodDesc::WriteToStream(VStream& stream) const {
  VCodeDescriptor::WriteToStream(stream);
  stream.PutWord(fNumber);
  return stream.GetLastError();
}

VError VDatabaseMethodDesc::ReadFromStream(VStream& stream, int32_t param) {
  VError err = VCodeDescriptor::ReadFromStream(stream, param);
  if (err == vkit::VE_OK) fNumber = stream.GetWord();
  return err != vkit::VE_OK ? err : stream.GetLastError();
}

bool VDatabaseMethodDesc::GetMethodPath(VMethodPath& path) {
  path.Clear();
  VString name;
  if (!VMethodPath::GetDatabaseMethodPathName(fNumber, name)) return false;
  path.InitFromDatabaseMethod(name);
  return true;
}

bool VDatabaseMethodDesc::DoMatch(const VCodeDescriptor& other) const {
  auto* o = dynamic_cast<const VDatabaseMethodDesc*>(&other);
  return o && fNumber == o->fNumber;
}

// ---- web template tags

void VTagParserDesc::GetLabelString(VString& out, bool) { out = Localized(852, 50); }

VError VTagParserDesc::WriteToStream(VStream& stream) const {
  stream.PutWord(sWORD(fCodeType));
  return stream.GetLastError();
}

}  // namespace q7
