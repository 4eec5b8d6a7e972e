#include "data/commands/SetCommands.h"

#include "data/VDBQ7TableProxy.h"
#include "data/language/VDBBaseContext.h"
#include "data/language/VDBTableContext.h"
#include "data/process/SelectionsByName.h"
#include "data/process/SetFile.h"
#include "data/process/SetsByName.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/arguments/FileArguments.h"
#include "language/engine/arguments/TableArguments.h"
#include "language/engine/errors/LanguageErrors.h"
#include "platform/bedrock/files/VFileStream.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/CDBQ7Set.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr const char* kSetFileKind = "com.q7.setFile";
constexpr sWORD kMessageLoadingSet = 31;
constexpr sWORD kMessageSavingSet = 32;
constexpr sWORD kMessageNamedSelectionStore = 83;
constexpr sWORD kMessageNamedSelectionUse = 84;
constexpr sWORD kMessageNamedSelectionClear = 117;
constexpr sWORD kErrFileCannotBeCreated = -28;

VNameRouting Routing(runtimeq7Link* link) { return VNameRouting::ForProcess(GetLinkContext(link)); }

// Positive errors are raised as language errors; negative ones were reported already.
void RaisePositive(runtimeq7Link* link, sWORD err) {
  if (err > 0) zsyntax(err, link);
}

VString NameOrUserSet(runtimeq7Link* link, sLONG n) {
  VString name;
  if (!HasArgument(link, n) || !GetStringParam(link, n, name)) name = VUserSet::Name();
  return name;
}

VString PathOf(const VFile& file) {
  VString path;
  file.GetPath(path);
  return path;
}

}  // namespace

void do_createset(runtimeq7Link* link) {
  sWORD table = 0;
  const sLONG n = ParseFirstTableParam(link, &table, false);
  VString name;
  if (table == 0 || !GetStringParam(link, n, name)) return;
  const VNameRouting routing = Routing(link);
  VDBTableContext* context = routing.GetTableContext(table);
  if (!context) return;
  const sLONG position = context->GetCurrentSelectedRecordNumber();
  RaisePositive(link, ens_createset(routing, name, table, context->GetDBQ7Selection(), context->GetRecordNumber(position),
                                    position));
}

void do_deleteset(runtimeq7Link* link) {
  const sWORD err = ens_deleteset(Routing(link), NameOrUserSet(link, 1));
  if (err != 0 && err != kErrQ7_NoSuchSet) zsyntax(err, link);
}

void do_useset(runtimeq7Link* link) { RaisePositive(link, ens_useset(Routing(link), NameOrUserSet(link, 1), true)); }

void do_addtoset(runtimeq7Link* link) {
  sWORD table = 0;
  const sLONG n = ParseFirstTableParam(link, &table, false);
  VString name;
  if (table == 0 || !GetStringParam(link, n, name)) return;
  const VNameRouting routing = Routing(link);
  const sLONG record = GetContextCurrentRecordNumber(routing.GetTableContext(table));
  if (record < 0) return;
  const sWORD err = ens_addtoset(routing, name, table, record, link->fCommand == 119);
  if (err != 0) zsyntax(err, link);
}

void do_melangeset(runtimeq7Link* link) {
  VString a, b, result;
  if (!GetStringParam(link, 1, a) || !GetStringParam(link, 2, b) || !GetStringParam(link, 3, result)) return;
  const ESetOperation operation = link->fCommand == 120   ? kSetUnion
                                  : link->fCommand == 121 ? kSetIntersection
                                                                : kSetDifference;
  RaisePositive(link, ens_melange(Routing(link), operation, a, b, result));
}

void do_createemptyset(runtimeq7Link* link) {
  sWORD table = 0;
  const sLONG n = ParseFirstTableParam(link, &table, false);
  VString name;
  if (table == 0 || !GetStringParam(link, n, name)) return;
  RaisePositive(link, ens_createemptyset(Routing(link), name, table));
}

void do_saveset(runtimeq7Link* link) {
  VString name;
  GetStringParam(link, 1, name);
  VFile* raw = nullptr;
  RetainVFileParam_WithPutDialog(link, 2, VString(kSetFileKind), false, &raw);
  VRefPtr<VFile> file = AdoptRef(raw);
  if (!file) return SetOKVariable(link, false);
  VRefPtr<VNamedSet> set = ens_GetNamedSet(Routing(link), name);
  if (!set) {
    // Nothing was saved: a failure, not a success.
    SetOKVariable(link, false);
    zsyntax(kErrQ7_NoSuchSet, link);
    return;
  }
  sWORD err = 0;
  VRefPtr<VFolder> folder = AdoptRef(file->RetainParentFolder());
  if (!folder || !folder->Exists()) {
    err = kErrQ7_FolderNotFound;
  } else if (file->Create(FCR_Overwrite) != VE_OK) {
    err = kErrFileCannotBeCreated;
  } else {
    VFileStream stream(file.Get(), FO_Overwrite);
    if (stream.OpenWriting() != VE_OK) {
      err = kErrSetFile_Format;
    } else {
      err = WriteSetFile(&stream, *set);
      if (stream.CloseWriting() != VE_OK && err == 0) err = kErrSetFile_Format;
    }
  }
  if (err != 0) procerr5(GetLinkContext(link), kMessageSavingSet, err, PathOf(*file));
  SetOKVariable(link, err == 0);
}

void do_loadset(runtimeq7Link* link) {
  sWORD table = 0;
  const sLONG n = ParseFirstTableParam(link, &table, false);
  if (table == 0) return SetOKVariable(link, false);
  VString name;
  GetStringParam(link, n, name);
  VFile* raw = nullptr;
  RetainVFileParam_WithGetDialog(link, n + 1, VString(kSetFileKind), false, &raw, false, false);
  VRefPtr<VFile> file = AdoptRef(raw);
  if (!file || !file->Exists()) return SetOKVariable(link, false);
  VRefPtr<CDBQ7Set> set = AdoptRef(CreateSet(GetCritHandle(table)));
  sWORD err = set ? 0 : kErrSetFile_Memory;
  sLONG current = -1;
  if (err == 0) {
    VFileStream stream(file.Get());
    if (stream.OpenReading() != VE_OK) {
      err = kErrSetFile_Format;
    } else {
      err = ReadSetFile(&stream, set.Get(), current);
      stream.CloseReading();
    }
  }
  if (err == 0) err = ens_createset(Routing(link), name, table, set.Get(), current, -1);
  if (err != 0) procerr5(GetLinkContext(link), kMessageLoadingSet, err, PathOf(*file));
  SetOKVariable(link, err == 0);
}

void do_cardinal(runtimeq7Link* link) {
  VString name;
  GetStringParam(link, 1, name);
  sLONG count = 0;
  ens_cardinal(Routing(link), name, count);
  returnLong(link, count);
}

void do_isdedans(runtimeq7Link* link) {
  VString name;
  GetStringParam(link, 1, name);
  bool contained = false;
  RaisePositive(link, ens_isdedans_currentrecord(Routing(link), name, contained));
  returnBool(link, contained);
}

void do_copyset(runtimeq7Link* link) {
  VString source, target;
  if (!GetStringParam(link, 1, source) || !GetStringParam(link, 2, target)) return;
  RaisePositive(link, ens_copyset(Routing(link), source, target));
}

namespace {
void ReportSelectionError(runtimeq7Link* link, sWORD message, sWORD err) {
  if (err != 0) procerr7(GetLinkContext(link), message, err);
}
}  // namespace

void do_copysel(runtimeq7Link* link) {
  sWORD table = 0;
  const sLONG n = ParseFirstTableParam(link, &table, false);
  VString name;
  if (table == 0 || !GetStringParam(link, n, name)) return;
  ReportSelectionError(link, kMessageNamedSelectionStore, sel_creselect(Routing(link), name, table));
}

void do_usesel(runtimeq7Link* link) {
  VString name;
  if (!GetStringParam(link, 1, name)) return;
  ReportSelectionError(link, kMessageNamedSelectionUse, sel_useselect(Routing(link), name, true));
}

void do_killsel(runtimeq7Link* link) {
  VString name;
  if (!GetStringParam(link, 1, name)) return;
  ReportSelectionError(link, kMessageNamedSelectionClear, sel_supselect(Routing(link), name));
}

void do_cutsel(runtimeq7Link* link) {
  sWORD table = 0;
  const sLONG n = ParseFirstTableParam(link, &table, false);
  VString name;
  if (table == 0 || !GetStringParam(link, n, name)) return;
  ReportSelectionError(link, kMessageNamedSelectionStore, sel_moveselect(Routing(link), name, table));
}

void do_reducesel(runtimeq7Link* link) {
  sWORD table = 0;
  const sLONG n = ParseFirstTableParam(link, &table, false);
  if (table == 0) return;
  const sLONG count = GetLongParam(link, n);
  VDBTableContext* context = Routing(link).GetTableContext(table);
  if (!context) return;
  context->ReduceCurrentSelection(count);
  context->FirstRecord(0);
}

}  // namespace q7
