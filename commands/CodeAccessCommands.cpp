#include "commands/CodeAccessCommands.h"

#include <vector>

#include "app/processes/IQ7Database.h"
#include "commands/ArrayArgument.h"
#include "commands/CommandArguments.h"
#include "data/VDBQ7TableProxy.h"
#include "database/CPseudoResContainer.h"
#include "database/VQ7StructureDatabase.h"
#include "database/catalogues/VFormList.h"
#include "database/catalogues/VMethodList.h"
#include "language/code/naming/MethodAttributes.h"
#include "language/code/naming/MethodPathListing.h"
#include "language/code/naming/MethodTextForm.h"
#include "language/code/naming/VMethodResourcesUserLock.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/arguments/TableArguments.h"
#include "language/engine/catalogue/VLegacyLanguage.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/values/arrays/ArrayStorage.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/cell/ValueKinds.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/dates/Datum.h"
#include "language/code/tokens/VQ7Tokens.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/text/VIntlMgr.h"
#include "platform/bedrock/time/VTime.h"
#include "platform/bedrock/values/VValueBag.h"

namespace q7 {

using vkit::VJSONObject;
using vkit::VRefPtr;
using vkit::VString;

namespace {

constexpr sWORD kSyntaxArraySizes = 74;
constexpr sWORD kSyntaxNoSuchTable = 5;
constexpr sWORD kSyntaxNotADatabaseMethodName = 21;
constexpr sWORD kSyntaxPathTableMissing = 36;
constexpr sWORD kSyntaxBooleanExpected = 55;
constexpr sWORD kSyntaxTextExpected = 8;
constexpr sWORD kErrorOpenPathAsked = -9801;

// The arguments of one call: how many were given and whether the last is "*".
struct Call {
  explicit Call(runtimeq7Link* l) : link(l), count(l->fArgumentCount), star(count > 0 && IsStarArgument(l, count)) {}
  // Given arguments before the star.
  sLONG Given() const { return star ? count - 1 : count; }
  bool Has(sLONG n) const { return n >= 1 && n <= Given(); }
  VDBLanguageContext* Context() const { return GetLinkContext(link); }

  // The database the call works on: the caller's, or with "*" from a component its host.
  VQ7StructureDatabase* Database() const {
    VQ7Database* db = link->GetDatabase();
    if (db && db->IsComponent() && star) db = link->GetHostDatabase();
    return dynamic_cast<VQ7StructureDatabase*>(db);
  }
  // Raised errors go to the process's error stack (through a scope of their own, whose
  // end hands them to the language, as thrown errors are).
  void Raise(int32_t error) const {
    vkit::StErrorContextInstaller scope(true, true);
    ThrowErrorQ7(Context(), sWORD(error));
  }
  void RaiseWithPath(int32_t error, const VString& path) const {
    vkit::StErrorContextInstaller scope(true, true);
    ThrowErrorQ7WithPath(Context(), sWORD(error), path);
  }

  runtimeq7Link* link;
  sLONG count;
  bool star;
};

bool RunsCompiled(VQ7Database* db) {
  IQ7Database* process = db ? db->GetProcessDatabase() : nullptr;
  return process && process->HasCompiledRoot();
}

// The command catalogue method text is written with, and its two-letter language.
MethodTextLanguage CatalogueLanguage(const VQ7StructureDatabase* db) {
  MethodTextLanguage language{VLegacyLanguage::Get(), VString("en")};
  if (language.fCatalogue && !language.fCatalogue->IsInternational() && db) {
    VString tag;
    if (vkit::VIntlMgr::GetRFC3066BisLanguageCodeWithDialectCode(db->GetDefaultDialectCode(), tag)) {
      const vkit::VIndex dash = tag.FindUniChar('-');
      language.fCode = dash > 0 ? tag.GetSubString(1, dash - 1) : tag;
    }
  }
  return language;
}

bool IsPathArray(runtimeq7Link* link, sLONG n) { return !IsAlphaKind(GetParamKind(link, n)); }

// The texts of an array argument; false (reported) when it is not an array of texts.
bool ReadTexts(runtimeq7Link* link, sLONG n, std::vector<VString>& out) {
  VArrayArgument array(link, n);
  const champvar* cell = array.GetCell();
  if (!cell || !IsArrayKind(cell->GetKind()) || !IsAlphaKind(GuessBestArrayElementKind(cell->GetKind()))) {
    if (array.GetReadError() != kDS_OK) ReportDataSourceError(link, array.GetReadError(), kCV_Undefined);
    else ReportDataSourceError(link, kDS_WrongKind, kCV_ArrayUnicode);
    return false;
  }
  const sLONG size = GetArraySize(*cell);
  out.resize(size_t(size > 0 ? size : 0));
  for (sLONG i = 1; i <= size; ++i) {
    champvar element;
    bool owned = false;
    if (GetArrayCVElem(*cell, i, 0, element, owned) != kDS_OK) continue;
    CVToString(element, out[size_t(i - 1)]);
    if (owned) effcv(element);
  }
  return true;
}

// Replaces an array argument by a text array of these texts; false when reported.
bool WriteTexts(runtimeq7Link* link, sLONG n, const std::vector<VString>& texts) {
  champvar fresh;
  int err = NewStrUnicodeArray(fresh, 0);
  for (const VString& text : texts)
    if (err == kDS_OK) err = AddStringToArray(fresh, text);
  if (err == kDS_OK) {
    VArrayArgument array(link, n);
    err = array.Replace(fresh);
  } else if (fresh.GetKind() != kCV_Undefined) {
    effcv(fresh);
  }
  return ReportDataSourceError(link, err, kCV_ArrayUnicode);
}

// Resolves one path text; raises -9768 with the path when it names nothing.
VRefPtr<VCodeDescriptor> Resolve(const Call& call, const VMethodPath& path, VCodeDescriptorSearchContext& context) {
  int32_t error = 0;
  VRefPtr<VCodeDescriptor> code = vkit::AdoptRef(RetainCodeDescriptor(path, context, &error));
  if (!code && error) call.RaiseWithPath(error, path.GetPath());
  return code;
}

void SaveChangedForms(VCodeDescriptorSearchContext& context) {
  if (IQ7FormObjects* objects = IQ7FormObjects::Get())
    for (auto& [id, form] : context.ChangedForms()) objects->SaveForm(*form);
  context.ChangedForms().clear();
}

VMethodResourcesUserLock MakeLocks(const Call& call, VQ7Database* db) {
  VDBLanguageContext* context = call.Context();
  const void* owner = context ? context->GetParentOwner() : nullptr;
  const uint32_t options = GetUserLockOptions(context ? context->GetMethodAccessMode() : 0);
  return VMethodResourcesUserLock(db, owner, options, [context] { return context && context->IsAborting(); });
}

bool IsNamedProjectMethod(const VMethodPath& path) {
  return path.GetKind() == ePath_ProjectMethod && !path.GetName().IsNullOrEmpty();
}

// Takes the locks writing the code of one path needs (raising the refusal); false when refused.
bool LockForWriting(const Call& call, const VMethodPath& path, VCodeDescriptor& code, VMethodResourcesUserLock& locks,
                    std::vector<VCodeDescriptor*>* collected) {
  if (IsNamedProjectMethod(path) && !locks.AcquireProjectMethodList()) {
    call.RaiseWithPath(kErrorLockRefused, path.GetPath());
    return false;
  }
  if (code.GetCodeID() == 0) {
    if (!AcquireRequiredResourcesToCreateMethod(path, &code, locks)) {
      call.RaiseWithPath(kErrorLockRefused, path.GetPath());
      return false;
    }
  } else if (collected) {
    collected->push_back(&code);
  } else if (!locks.AcquireMethod(&code)) {
    call.RaiseWithPath(kErrorMethodEditedElsewhere, path.GetPath());
    return false;
  }
  return true;
}

// The component and compilation checks of the writing commands; false when raised.
bool CanWrite(const Call& call, VQ7StructureDatabase* db) {
  if (db && db->IsComponent()) {
    call.Raise(kErrorComponentCannotBeModified);
    return false;
  }
  if (RunsCompiled(db)) {
    call.Raise(kErrorUnavailableForCompiledDatabase);
    return false;
  }
  return db != nullptr;
}

void RaiseListing(const Call& call, const ListingResult& result) {
  if (result.fError == kErrorDuplicateObjectName) {
    call.RaiseWithPath(result.fError, result.fParameter);
  } else if (result.fError) {
    vkit::VValueBag parameters;
    parameters.SetString(VString("form"), result.fParameter);
    vkit::StErrorContextInstaller scope(true, true);
    ThrowErrorQ7(call.Context(), sWORD(result.fError), parameters);
  }
}

VDBQ7TableProxy* TableArgument(const Call& call, sLONG n, VQ7StructureDatabase* db) {
  sWORD number = 0;
  if (!db || db->IsComponent() || !GetTableParam(call.link, n, &number, false)) return nullptr;
  return GetCodeTable(number);
}

}  // namespace

// ---- paths and names

void do_MethodGetPaths(runtimeq7Link* link) {
  const Call call(link);
  sLONG n = 1;
  VString folder;
  const bool withFolder = IsAlphaKind(GetParamKind(link, 1));  // the kinds are a number
  if (withFolder) GetStringParam(link, n++, folder);
  const sLONG kinds = GetLongParam(link, n++);
  const sLONG arrayArg = n++;
  if (!(kinds & kAllMethodPathKinds)) {
    call.Raise(kErrorKindsNameNoCode);
    return;
  }
  if (!WriteTexts(link, arrayArg, {})) return;
  const bool withStamp = call.Has(n);
  VQ7StructureDatabase* db = call.Database();
  VMethodPathSearchContext context(db, kinds);
  if (withStamp) context.SetStampFilter(GetLongParam(link, n));
  std::vector<VString> paths;
  ListingResult result;
  if (!withFolder) result = GetAllMethodsPaths(context, paths);
  // Explorer folders are not built yet: a folder lists nothing.
  if (!WriteTexts(link, arrayArg, paths)) return;
  RaiseListing(call, result);
  if (withStamp && db && db->GetResourceContainer())
    SetLongParam(link, n, sLONG(db->GetResourceContainer()->GetDatabaseStamp()));
}

void do_ObjectGetPath(runtimeq7Link* link) {
  const Call call(link);
  const sLONG type = GetLongParam(link, 1);
  VMethodPath path;
  VString name, object;
  switch (type) {
    case ePath_ProjectMethod:
      GetStringParam(link, 2, name);
      path.InitFromProjectMethod(name);
      break;
    case ePath_DatabaseMethod: {
      GetStringParam(link, 2, name);
      int32_t number = 0;
      if (!VMethodPath::GetDatabaseMethodIndexFromPathName(name, number)) {
        zsyntax(kSyntaxNotADatabaseMethodName, link);
        return;
      }
      path.InitFromDatabaseMethod(name);
      break;
    }
    case ePath_ProjectForm:
      GetStringParam(link, 2, name);
      if (call.Has(3)) GetStringParam(link, 3, object);
      path.InitFromProjectFormObjectMethod(name, object);
      break;
    case ePath_Trigger:
    case ePath_TableForm: {
      VDBQ7TableProxy* table = TableArgument(call, 2, call.Database());
      if (!table) {
        zsyntax(kSyntaxNoSuchTable, link);
        return;
      }
      VString tableName;
      table->GetName(tableName);
      if (type == ePath_Trigger) {
        path.InitFromTriggerMethod(tableName);
      } else {
        GetStringParam(link, 3, name);
        if (call.Has(4)) GetStringParam(link, 4, object);
        path.InitFromTableFormObjectMethod(tableName, name, object);
      }
      break;
    }
    default:
      call.Raise(kErrorKindsNameNoCode);
      return;
  }
  returnString(link, path.GetPath());
}

void do_ObjectResolvePath(runtimeq7Link* link) {
  const Call call(link);
  VString text;
  GetStringParam(link, 1, text);
  const VMethodPath path(text);
  VQ7StructureDatabase* db = call.Database();
  VDBQ7TableProxy* table = nullptr;
  VString name, object;
  const EMethodPathKind kind = path.GetKind();
  auto formNames = [&] {
    name = path.GetName();
    object = path.GetObjectName();
  };
  if ((kind == ePath_ProjectMethod || kind == ePath_DatabaseMethod) && !path.GetName().IsNullOrEmpty()) {
    name = path.GetName();
  } else if (kind == ePath_ProjectForm && !path.GetName().IsNullOrEmpty()) {
    formNames();
  } else if ((kind == ePath_Trigger && !path.GetTableName().IsNullOrEmpty()) || path.IsTableFormMethod()) {
    if (db && !db->IsComponent()) {
      table = FindCodeTable(path.GetTableName());
      if (!table) zsyntax(kSyntaxPathTableMissing, link);
      else if (kind == ePath_TableForm) formNames();
    }
  } else {
    call.RaiseWithPath(kErrorPathNotFound, path.GetPath());
  }
  SetLongParam(link, 2, kind);
  VRefPtr<VQ7Pointer> pointer = vkit::AdoptRef(VQ7Pointer::CreateTablePointer(table));
  SetPointerParam(link, 3, pointer.Get());
  SetStringParam(link, 4, name);
  SetStringParam(link, 5, object);
}

void do_MethodGetNames(runtimeq7Link* link) {
  const Call call(link);
  if (!WriteTexts(link, 1, {})) return;
  VString filter;
  const bool filtered = call.Has(2) && GetStringParam(link, 2, filter);
  VQ7StructureDatabase* db = call.Database();
  const VMethodList* list = db ? db->GetProjectMethodList() : nullptr;
  std::vector<VString> names;
  for (sLONG n = 1; list && n <= list->Count(); ++n) {
    VRefPtr<VMethodInfo> info = list->RetainNthMethodInfo(n);
    if (!info || info->GetRecord().IsTrashed()) continue;
    VString name;
    info->GetName(name);
    if (!filtered || name.EqualToString_Like(filter)) names.push_back(name);
  }
  WriteTexts(link, 1, names);
}

namespace {

// The forms the form commands list: a table's (when given) or the project forms.
const VFormList* ListedForms(const Call& call, VQ7StructureDatabase* db, sLONG& ioN, VDBQ7TableProxy*& outTable) {
  outTable = nullptr;
  if (!db) return nullptr;
  sWORD number = 0;
  if (GetParamKind(call.link, 1) != kCV_ArrayUnicode && !IsArrayKind(GetParamKind(call.link, 1)) &&
      GetTableParam(call.link, 1, &number, false)) {
    ++ioN;
    if (db->IsComponent()) return nullptr;
    outTable = GetCodeTable(number);
    if (!outTable) return nullptr;
    const VDBQ7TableProxy* owner = outTable->IsSubTableProxy() && outTable->GetMaster() ? outTable->GetMaster() : outTable;
    return db->GetTableFormList(owner->GetTableNo());
  }
  return db->GetProjectFormList();
}

std::vector<sLONG> ModifiedForms(VQ7StructureDatabase* db, sLONG stamp) {
  std::vector<sLONG> ids;
  if (db && db->GetResourceContainer()) db->GetResourceContainer()->GetResIDListGreaterStamp(vkit::FourCC("FOQ7"), vkit::uLONG(stamp), ids);
  std::sort(ids.begin(), ids.end());
  return ids;
}

void ListForms(runtimeq7Link* link, bool paths) {
  const Call call(link);
  VQ7StructureDatabase* db = call.Database();
  sLONG n = 1;
  VDBQ7TableProxy* table = nullptr;
  const VFormList* forms = ListedForms(call, db, n, table);
  const sLONG arrayArg = n++;
  if (!WriteTexts(link, arrayArg, {})) return;
  VString filter;
  const bool filtered = call.Has(n) && GetStringParam(link, n, filter);
  ++n;
  const bool withStamp = call.Has(n);
  const sLONG stamp = withStamp ? GetLongParam(link, n) : 0;
  const std::vector<sLONG> modified = stamp ? ModifiedForms(db, stamp) : std::vector<sLONG>();
  std::vector<VString> out;
  ListingResult result;
  VMethodPathSearchContext context(db, kAllMethodPathKinds);
  if (withStamp && paths) context.SetStampFilter(stamp);
  for (VFormListIterator it(forms); forms && it.Current() && !result.fError; ++it) {
    const VFormInfo& form = *it.Current();
    if (!form.IsVisible()) continue;
    VString name;
    form.GetName(name);
    if ((filtered && (paths || !filter.IsEmpty()) && !name.EqualToString_Like(filter)) ||
        (!paths && stamp && !std::binary_search(modified.begin(), modified.end(), form.GetFormID())))
      continue;
    if (paths) result = GetFormMethodsPaths(form, table, context, out);
    else out.push_back(name);
  }
  if (!WriteTexts(link, arrayArg, out)) return;
  RaiseListing(call, result);
  if (withStamp && db && db->GetResourceContainer())
    SetLongParam(link, n, sLONG(db->GetResourceContainer()->GetDatabaseStamp()));
}

}  // namespace

void do_FormGetNames(runtimeq7Link* link) { ListForms(link, false); }
void do_FormGetPaths(runtimeq7Link* link) { ListForms(link, true); }

void do_MethodGetFolders(runtimeq7Link* link) {
  // Explorer folders are not built yet: no database has any.
  WriteTexts(link, 1, {});
}

void do_MethodOpenPath(runtimeq7Link* link) {
  const Call call(link);
  VQ7StructureDatabase* db = call.Database();
  VString text;
  GetStringParam(link, 1, text);
  const VMethodPath path(text);
  if (db && db->IsComponent()) return call.Raise(kErrorComponentCannotBeModified);
  if (RunsCompiled(db)) return call.Raise(kErrorUnavailableForCompiledDatabase);
  VCodeDescriptorSearchContext context(db, kAllMethodPathKinds, true, true);
  Resolve(call, path, context);
  // Method editors are not built: opening a path is always refused.
  call.RaiseWithPath(kErrorOpenPathAsked, path.GetPath());
}

// ---- code

void do_MethodGetCode(runtimeq7Link* link) {
  const Call call(link);
  VQ7StructureDatabase* db = call.Database();
  sLONG options = 0;
  if (call.Has(3)) options = GetLongParam(link, 3);
  const MethodTextLanguage language = CatalogueLanguage(db);
  VCodeDescriptorSearchContext context(db, kAllMethodPathKinds, true, true);
  auto codeOf = [&](const VString& text, VString& out) {
    const VMethodPath path(text);
    VRefPtr<VCodeDescriptor> code = Resolve(call, path, context);
    if (!code) return false;
    const int32_t error = GetCode(*code, options, language, out);
    if (error) {
      out.Clear();
      call.RaiseWithPath(error, path.GetPath());
    }
    return error == 0;
  };
  if (!IsPathArray(link, 1)) {
    VString text, out;
    GetStringParam(link, 1, text);
    if (RunsCompiled(db)) call.Raise(kErrorUnavailableForCompiledDatabase);
    else codeOf(text, out);
    SetStringParam(link, 2, out);
    return;
  }
  std::vector<VString> paths;
  if (!ReadTexts(link, 1, paths)) return;
  std::vector<VString> texts(paths.size());
  if (!WriteTexts(link, 2, texts)) return;
  if (RunsCompiled(db)) return call.Raise(kErrorUnavailableForCompiledDatabase);
  for (size_t i = 0; i < paths.size(); ++i) codeOf(paths[i], texts[i]);
  WriteTexts(link, 2, texts);
}

void do_MethodSetCode(runtimeq7Link* link) {
  const Call call(link);
  VQ7StructureDatabase* db = call.Database();
  if (!CanWrite(call, db)) return;
  const MethodTextLanguage language = CatalogueLanguage(db);
  VCodeDescriptorSearchContext context(db, kAllMethodPathKinds, true, false);
  VMethodResourcesUserLock locks = MakeLocks(call, db);
  if (!IsPathArray(link, 1)) {
    VString text, code;
    GetStringParam(link, 1, text);
    GetStringParam(link, 2, code);
    const VMethodPath path(text);
    VRefPtr<VCodeDescriptor> desc = Resolve(call, path, context);
    if (!desc || !LockForWriting(call, path, *desc, locks, nullptr)) return;
    if (const int32_t error = SetCode(path, *desc, code, context, language)) call.RaiseWithPath(error, path.GetPath());
    SaveChangedForms(context);
    return;
  }
  std::vector<VString> paths, codes;
  if (!ReadTexts(link, 1, paths) || !ReadTexts(link, 2, codes)) return;
  if (paths.size() != codes.size()) return zsyntax(kSyntaxArraySizes, link);
  // First every path resolved and every lock taken: one refused lock changes nothing.
  std::vector<VRefPtr<VCodeDescriptor>> descs(paths.size());
  std::vector<VCodeDescriptor*> existing;
  for (size_t i = 0; i < paths.size(); ++i) {
    const VMethodPath path(paths[i]);
    descs[i] = Resolve(call, path, context);
    if (descs[i] && !LockForWriting(call, path, *descs[i], locks, &existing)) return;
  }
  if (!existing.empty() && !locks.AcquireMultipleMethods(existing)) {
    call.RaiseWithPath(kErrorLockRefused, paths.front());
    return;
  }
  for (size_t i = 0; i < paths.size(); ++i) {
    if (!descs[i]) continue;
    const VMethodPath path(paths[i]);
    if (const int32_t error = SetCode(path, *descs[i], codes[i], context, language))
      call.RaiseWithPath(error, path.GetPath());
  }
  SaveChangedForms(context);
}

namespace {

// When the code's resource last changed, as a local date and the seconds of its time.
bool ModificationTime(VQ7StructureDatabase* db, const VCodeDescriptor& code, datum& outDate, sLONG& outSeconds) {
  vkit::VTime time;
  if (!db || !db->GetResourceContainer() ||
      !db->GetResourceContainer()->GetResModificationTime(kCodeResourceType, code.GetCodeID(), time))
    return false;
  sWORD year, month, day, hour, minute, second, millisecond;
  time.GetLocalTime(year, month, day, hour, minute, second, millisecond);
  outDate = datum{day, month, year};
  outSeconds = hour * 3600 + minute * 60 + second;
  return true;
}

}  // namespace

void do_MethodGetModificationDate(runtimeq7Link* link) {
  const Call call(link);
  VQ7StructureDatabase* db = call.Database();
  VCodeDescriptorSearchContext context(db, kAllMethodPathKinds, true, true);
  if (!IsPathArray(link, 1)) {
    VString text;
    GetStringParam(link, 1, text);
    const VMethodPath path(text);
    VRefPtr<VCodeDescriptor> code = Resolve(call, path, context);
    datum date;
    sLONG seconds = 0;
    if (code && ModificationTime(db, *code, date, seconds)) {
      SetDateParam(link, 2, date);
      SetTimeParam(link, 3, seconds);
    }
    return;
  }
  std::vector<VString> paths;
  if (!ReadTexts(link, 1, paths)) return;
  champvar dates, times;
  int err = NewDateArray(dates, 0);
  if (err == kDS_OK) err = NewTimeArray(times, 0);
  for (const VString& text : paths) {
    if (err != kDS_OK) break;
    const VMethodPath path(text);
    VRefPtr<VCodeDescriptor> code = Resolve(call, path, context);
    datum date;
    sLONG seconds = 0;
    if (code) ModificationTime(db, *code, date, seconds);
    err = AddDateToArray(dates, date);
    if (err == kDS_OK) err = AddTimeToArray(times, seconds);
  }
  if (err == kDS_OK) {
    VArrayArgument dateArray(link, 2);
    err = dateArray.Replace(dates);
    VArrayArgument timeArray(link, 3);
    if (err == kDS_OK) err = timeArray.Replace(times);
    else effcv(times);
  } else {
    if (dates.GetKind() != kCV_Undefined) effcv(dates);
    if (times.GetKind() != kCV_Undefined) effcv(times);
  }
  ReportDataSourceError(link, err, kCV_ArrayDate);
}

void do_MethodSetAccessMode(runtimeq7Link* link) {
  const sLONG mode = GetLongParam(link, 1);
  if (mode < eAccess_FailAtOnce || mode > eAccess_AskUser) return;  // other values are ignored
  if (VDBLanguageContext* context = GetLinkContext(link)) context->SetMethodAccessMode(mode);
}

// ---- attributes

namespace {

VRefPtr<VMethodInfo> ResolveMethodInfo(const Call& call, const VString& text, VRefPtr<VCodeDescriptor>* outCode) {
  const VMethodPath path(text);
  VCodeDescriptorSearchContext context(call.Database(), ePath_ProjectMethod, true, true);
  VRefPtr<VCodeDescriptor> code = Resolve(call, path, context);
  if (outCode) *outCode = code;
  auto* method = dynamic_cast<VProjectMethodDesc*>(code.Get());
  if (!method) return {};
  VRefPtr<VMethodInfo> info = method->RetainMethodInfo();
  if (!info) call.RaiseWithPath(kErrorMethodInfoMissing, path.GetPath());
  return info;
}

// Writes a changed record of a project method under the method list lock: 0, or the
// error raised with the path.
int32_t WriteRecord(const Call& call, VQ7StructureDatabase* db, const VString& path, const VMethodInfo& info,
                    const procrec& record, VMethodResourcesUserLock& locks) {
  VMethodList* list = db->GetProjectMethodList();
  if (!locks.AcquireProjectMethodList() || !list || !list->SetMethodLegacyInfo(info.GetID(), record)) {
    call.RaiseWithPath(kErrorCannotSaveAttributes, path);
    return kErrorCannotSaveAttributes;
  }
  return 0;
}

}  // namespace

void do_MethodGetAttribute(runtimeq7Link* link) {
  const Call call(link);
  VString text;
  GetStringParam(link, 1, text);
  const sLONG number = GetLongParam(link, 2);
  if (!IsBooleanMethodAttribute(number)) {
    call.RaiseWithPath(kErrorUnknownAttribute, text);
    returnBool(link, false);
    return;
  }
  VRefPtr<VMethodInfo> info = ResolveMethodInfo(call, text, nullptr);
  returnBool(link, info && GetMethodAttribute(*info, number));
}

void do_MethodSetAttribute(runtimeq7Link* link) {
  const Call call(link);
  VString text;
  GetStringParam(link, 1, text);
  // The pairs (number, value) from argument 2 to the star or the last argument.
  std::vector<std::pair<sLONG, bool>> flags;
  bool folder = false;
  for (sLONG n = 2; n <= call.Given(); n += 2) {
    const sLONG number = GetLongParam(link, n);
    if (!IsBooleanMethodAttribute(number) && number != eAttribute_Folder) return call.RaiseWithPath(kErrorUnknownAttribute, text);
    if (n + 1 > call.Given()) {
      zsyntax(number == eAttribute_Folder ? kSyntaxTextExpected : kSyntaxBooleanExpected, link);
      return call.RaiseWithPath(kErrorUnknownAttribute, text);
    }
    if (number == eAttribute_Folder) folder = true;  // explorer folders are not built: nothing to move
    else flags.emplace_back(number, GetBoolParam(link, n + 1));
  }
  if (flags.empty() && !folder) return call.RaiseWithPath(kErrorUnknownAttribute, text);
  VQ7StructureDatabase* db = call.Database();
  if (!CanWrite(call, db)) return;
  VRefPtr<VMethodInfo> info = ResolveMethodInfo(call, text, nullptr);
  if (!info || flags.empty()) return;
  VMethodResourcesUserLock locks = MakeLocks(call, db);
  procrec record = info->GetRecord();
  for (const auto& [number, value] : flags) SetMethodAttribute(record, number, value);
  WriteRecord(call, db, text, *info, record, locks);
}

void do_MethodGetAttributes(runtimeq7Link* link) {
  const Call call(link);
  auto attributesOf = [&](const VString& text) -> VRefPtr<VJSONObject> {
    VRefPtr<VMethodInfo> info = ResolveMethodInfo(call, text, nullptr);
    if (!info) return {};
    VRefPtr<VJSONObject> object = vkit::AdoptRef(new VJSONObject);
    GetFullAttributes(*info, *object);
    return object;
  };
  if (!IsPathArray(link, 1)) {
    VString text;
    GetStringParam(link, 1, text);
    // An argument that holds no object yet (undefined, null) receives a new one.
    VRefPtr<VJSONObject> target =
        GetParamKind(link, 2) == kCV_Object ? vkit::AdoptRef(RetainJSONObjectParam(link, 2)) : VRefPtr<VJSONObject>();
    VRefPtr<VJSONObject> found = attributesOf(text);
    if (!found) return;
    if (!target) {
      // No object in the argument: the attributes become its object.
      VRefPtr<VDataSource> source = vkit::AdoptRef(CreateWritableDataSource(link, 2));
      if (!source) return;
      champvar cell;
      cell.fKind = kCV_Object;
      found->Retain();
      cell.SetObject(found.Get());
      ReportDataSourceError(link, source->SetValue(cell), kCV_Object);
      return;
    }
    for (const auto& property : *found) target->SetProperty(property.fName, property.fValue);
    return;
  }
  std::vector<VString> paths;
  if (!ReadTexts(link, 1, paths)) return;
  champvar fresh;
  int err = NewObjectArray(fresh, 0);
  for (const VString& text : paths) {
    if (err != kDS_OK) break;
    VRefPtr<VJSONObject> found = attributesOf(text);
    err = AddObjectToArray(fresh, found.Get());
  }
  if (err == kDS_OK) {
    VArrayArgument array(link, 2);
    err = array.Replace(fresh);
  } else if (fresh.GetKind() != kCV_Undefined) {
    effcv(fresh);
  }
  ReportDataSourceError(link, err, kCV_ArrayObject);
}

void do_MethodSetAttributes(runtimeq7Link* link) {
  const Call call(link);
  VQ7StructureDatabase* db = call.Database();
  auto apply = [&](const VString& text, const VJSONObject& attributes, VMethodResourcesUserLock& locks) {
    VRefPtr<VMethodInfo> info = ResolveMethodInfo(call, text, nullptr);
    if (!info) return false;
    procrec record = info->GetRecord();
    UpdateLegacyInfosWithAttributes(attributes, record);  // access, owner, folder and lang not applied
    return WriteRecord(call, db, text, *info, record, locks) == 0;
  };
  if (!IsPathArray(link, 1)) {
    VString text;
    GetStringParam(link, 1, text);
    VRefPtr<VJSONObject> attributes = vkit::AdoptRef(RetainJSONObjectParam(link, 2));
    if (!attributes || !CanWrite(call, db)) return;
    VMethodResourcesUserLock locks = MakeLocks(call, db);
    if (!locks.AcquireProjectMethodList()) return call.RaiseWithPath(kErrorLockRefused, text);
    apply(text, *attributes, locks);
    return;
  }
  std::vector<VString> paths;
  if (!ReadTexts(link, 1, paths)) return;
  VArrayArgument array(link, 2);
  const champvar* cell = array.GetCell();
  if (!cell || cell->GetKind() != kCV_ArrayObject || GetArraySize(*cell) != sLONG(paths.size()))
    return zsyntax(kSyntaxArraySizes, link);
  if (!CanWrite(call, db)) return;
  VMethodResourcesUserLock locks = MakeLocks(call, db);
  if (!locks.AcquireProjectMethodList()) return call.RaiseWithPath(kErrorLockRefused, paths.empty() ? VString() : paths[0]);
  for (size_t i = 0; i < paths.size(); ++i) {
    champvar element;
    bool owned = false;
    if (GetArrayCVElem(*cell, sLONG(i + 1), 0, element, owned) != kDS_OK) continue;
    // An element without object changes nothing.
    if (VJSONObject* object = element.GetKind() == kCV_Object ? element.GetObject() : nullptr) apply(paths[i], *object, locks);
    if (owned) effcv(element);
  }
}

}  // namespace q7
