#include "data/process/SetsByName.h"

#include "clientserver/Q7RequestNumbers.h"
#include "clientserver/StQ7Request.h"
#include "data/VDBQ7TableProxy.h"
#include "data/language/VDBBaseContext.h"
#include "data/language/VDBTableContext.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/CDBQ7Set.h"

namespace q7 {

using namespace vkit;

namespace {

VRefPtr<VNamedSet> FindLocal(const VNameRouting& routing, const VLocatedName& where) {
  VNamedSetList* list = GetSetListForRange(routing, where.fRange, false);
  return list ? list->GetNamedSet(where.fName) : VRefPtr<VNamedSet>();
}

sWORD StoreLocal(const VNameRouting& routing, const VLocatedName& where, VNamedSet* set) {
  VNamedSetList* list = GetSetListForRange(routing, where.fRange, true);
  if (!list) return kErrQ7_EngineCouldNotMakeSet;
  list->SetNamedSet(set);
  return 0;
}

void DeleteLocal(const VNameRouting& routing, const VLocatedName& where) {
  if (VNamedSetList* list = GetSetListForRange(routing, where.fRange, false)) list->DeleteNamedSet(where.fName);
}

// An engine set of the table read from the engine's request form; null when it does not read.
VRefPtr<CDBQ7Set> ReadSetData(VStream* stream, sWORD table) {
  VRefPtr<CDBQ7Set> set = AdoptRef(CreateSet(GetCritHandle(table)));
  if (!set || !stream || set->ReadContentFromStream(stream) != VE_OK) return {};
  return set;
}

CDBQ7BaseContext* EngineContext(const VNameRouting& routing) {
  VDBBaseContext* base = routing.GetBaseContext();
  return base ? base->GetDBQ7BaseContext() : nullptr;
}

// Request 28: content kind 0 with set data, 1 with selection data (written by the caller).
template <class WriteContent>
sWORD SendStoreSet(const VNameRouting& routing, const VString& name, sWORD table, sLONG currentRecord,
                   sLONG currentPosition, uint8_t contentKind, WriteContent write) {
  StQ7Request request(routing.fChannel.Get(), kQ7Request_StoreSet);
  VStream* out = request.GetOutputStream();
  name.WriteToStream(out);
  out->PutWord(table);
  out->PutLong(currentRecord);
  out->PutLong(currentPosition);
  out->PutByte(contentKind);
  write(out);
  return request.Send();
}

sWORD SendNameAndTable(const VNameRouting& routing, sWORD number, const VString& name, sWORD table) {
  StQ7Request request(routing.fChannel.Get(), number);
  name.WriteToStream(request.GetOutputStream());
  request.GetOutputStream()->PutWord(table);
  return request.Send();
}

}  // namespace

bool ens_IsHeldByServer(const VNameRouting& routing, const VString& name) { return LocateSetName(routing, name).fServer; }

VRefPtr<VNamedSet> ens_GetNamedSet(const VNameRouting& routing, const VString& name) {
  const VLocatedName where = LocateSetName(routing, name);
  if (!where.fServer) return FindLocal(routing, where);
  StQ7Request request(routing.fChannel.Get(), kQ7Request_GetSet);
  name.WriteToStream(request.GetOutputStream());
  if (request.Send() != 0) return {};
  VStream* in = request.GetInputStream();
  const sWORD table = in->GetWord();
  const sLONG currentRecord = in->GetLong();
  const sLONG currentPosition = in->GetLong();
  const uint32_t stamp = uint32_t(in->GetLong());
  if (in->GetLastError() != VE_OK) return {};
  VRefPtr<CDBQ7Set> content = ReadSetData(in, table);
  return AdoptRef(VNamedSet::Create(table, where.fName, content.Get(), currentRecord, currentPosition, stamp));
}

sWORD ens_cardinal(const VNameRouting& routing, const VString& name, sLONG& outCount) {
  outCount = 0;
  const VLocatedName where = LocateSetName(routing, name);
  if (!where.fServer) {
    VRefPtr<VNamedSet> set = FindLocal(routing, where);
    if (!set) return kErrQ7_NoSuchSet;
    outCount = set->Count();
    return 0;
  }
  StQ7Request request(routing.fChannel.Get(), kQ7Request_CountSet);
  name.WriteToStream(request.GetOutputStream());
  const sWORD err = request.Send();
  if (err == 0) {
    const sLONG count = request.GetInputStream()->GetLong();
    if (request.GetInputStream()->GetLastError() == VE_OK) outCount = count;
  }
  return err;
}

sWORD ens_isdedans_currentrecord(const VNameRouting& routing, const VString& name, bool& outContained) {
  outContained = false;
  const VLocatedName where = LocateSetName(routing, name);
  if (!where.fServer) {
    VRefPtr<VNamedSet> set = FindLocal(routing, where);
    if (!set) return kErrQ7_NoSuchSet;
    const sLONG record = GetContextCurrentRecordNumber(routing.GetTableContext(set->GetTableNumber()));
    outContained = record >= 0 && set->IsSelected(record);
    return 0;
  }
  VNamedSetList* list = GetSetListForRange(routing, kRangeProcess, true);
  if (!list) return kErrQ7_EngineCouldNotMakeSet;
  // The server tells the set's table in its reply; the first time the table is not known
  // yet, so the question is asked again for the right table's current record.
  sWORD table = list->GetServerSetTableNo(name);
  sWORD err = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    StQ7Request request(routing.fChannel.Get(), kQ7Request_SetContainsRecord);
    VStream* out = request.GetOutputStream();
    name.WriteToStream(out);
    out->PutWord(table);
    out->PutLong(GetContextCurrentRecordNumber(routing.GetTableContext(table)));
    err = request.Send();
    if (err != 0) {
      outContained = false;
      return err;
    }
    VStream* in = request.GetInputStream();
    const sWORD replyTable = in->GetWord();
    outContained = in->GetByte() != 0 && in->GetLastError() == VE_OK;
    if (replyTable == table || in->GetLastError() != VE_OK) break;
    table = replyTable;
    list->SetServerSetTableNo(name, table);
  }
  return err;
}

sWORD ens_createset(const VNameRouting& routing, const VString& name, sWORD table, CDBQ7Set* set,
                    sLONG currentRecord, sLONG currentPosition) {
  const VLocatedName where = LocateSetName(routing, name);
  VRefPtr<CDBQ7Set> content(set);
  if (!content) content = AdoptRef(CreateSet(GetCritHandle(table)));
  if (where.fServer) {
    if (!content) return kErrQ7_EngineCouldNotMakeSet;
    return SendStoreSet(routing, name, table, currentRecord, currentPosition, 0,
                        [&](VStream* out) { content->WriteToStream(out); });
  }
  VRefPtr<VNamedSet> named = AdoptRef(VNamedSet::Create(table, where.fName, content.Get(), currentRecord, currentPosition));
  if (!named) {
    DeleteLocal(routing, where);
    return kErrQ7_EngineCouldNotMakeSet;
  }
  return StoreLocal(routing, where, named.Get());
}

sWORD ens_createset(const VNameRouting& routing, const VString& name, sWORD table, CDBQ7Selection* selection,
                    sLONG currentRecord, sLONG currentPosition) {
  if (!selection) return ens_createset(routing, name, table, static_cast<CDBQ7Set*>(nullptr), currentRecord, currentPosition);
  const VLocatedName where = LocateSetName(routing, name);
  if (where.fServer)
    return SendStoreSet(routing, name, table, currentRecord, currentPosition, 1,
                        [&](VStream* out) { selection->WriteToStream(out); });
  VRefPtr<CDBQ7Set> content = AdoptRef(selection->ToSet());
  if (!content) {
    DeleteLocal(routing, where);
    return kErrQ7_EngineCouldNotMakeSet;
  }
  return ens_createset(routing, name, table, content.Get(), currentRecord, currentPosition);
}

sWORD ens_createset(const VNameRouting& routing, const VString& name, sWORD table, VNamedSelection* selection,
                    sLONG currentRecord, sLONG currentPosition) {
  if (!selection) return ens_createset(routing, name, table, static_cast<CDBQ7Set*>(nullptr), currentRecord, currentPosition);
  VError err = VE_OK;
  const VLocatedName where = LocateSetName(routing, name);
  if (where.fServer) {
    VRefPtr<CDBQ7Selection> records = AdoptRef(selection->CloneDBQ7Selection(&err));
    if (!records) return kErrQ7_EngineCouldNotMakeSet;
    return SendStoreSet(routing, name, table, currentRecord, currentPosition, 1,
                        [&](VStream* out) { records->WriteToStream(out); });
  }
  VRefPtr<CDBQ7Set> content = AdoptRef(selection->ConvertToSet(&err));
  if (!content || err != VE_OK) {
    DeleteLocal(routing, where);
    return kErrQ7_EngineCouldNotMakeSet;
  }
  return ens_createset(routing, name, table, content.Get(), currentRecord, currentPosition);
}

sWORD ens_createemptyset(const VNameRouting& routing, const VString& name, sWORD table) {
  const VLocatedName where = LocateSetName(routing, name);
  if (where.fServer) return SendNameAndTable(routing, kQ7Request_CreateEmptySet, name, table);
  VRefPtr<VNamedSet> set = AdoptRef(VNamedSet::Create(table, where.fName));
  if (set) StoreLocal(routing, where, set.Get());
  return 0;
}

sWORD ens_addtoset(const VNameRouting& routing, const VString& name, sWORD table, sLONG record, bool add) {
  const VLocatedName where = LocateSetName(routing, name);
  if (where.fServer) {
    StQ7Request request(routing.fChannel.Get(), kQ7Request_AddToSet);
    VStream* out = request.GetOutputStream();
    name.WriteToStream(out);
    out->PutWord(table);
    out->PutLong(record);
    out->PutByte(add ? 1 : 0);
    return request.Send();
  }
  VRefPtr<VNamedSet> set = FindLocal(routing, where);
  if (!set) return kErrQ7_NoSuchSet;
  if (set->GetTableNumber() != table) return kErrQ7_SetOfAnotherTable;
  const VError err = add ? set->Set(record) : set->Unset(record);
  return err == VE_OK ? 0 : kErrQ7_EngineCouldNotMakeSet;
}

sWORD ens_addrangetoset(const VNameRouting& routing, const VString& name, sWORD table, VNamedSelection* selection,
                        sLONG first, sLONG last) {
  if (!selection) return 0;
  const VLocatedName where = LocateSetName(routing, name);
  VError err = VE_OK;
  if (where.fServer) {
    VRefPtr<CDBQ7Selection> records = AdoptRef(selection->CloneDBQ7Selection(&err));
    if (!records) return kErrQ7_EngineCouldNotMakeSet;
    StQ7Request request(routing.fChannel.Get(), kQ7Request_AddRangeToSet);
    VStream* out = request.GetOutputStream();
    name.WriteToStream(out);
    out->PutWord(table);
    out->PutLong(first);
    out->PutLong(last);
    out->PutByte(1);
    records->WriteToStream(out);
    return request.Send();
  }
  VRefPtr<VNamedSet> set = FindLocal(routing, where);
  if (!set) return kErrQ7_NoSuchSet;
  if (set->GetTableNumber() != table) return kErrQ7_SetOfAnotherTable;
  VRefPtr<CDBQ7Set> range = AdoptRef(selection->GenerateSetFromRecordID(routing.GetBaseContext(), first, last, &err));
  if (!range || err != VE_OK) return kErrQ7_EngineCouldNotMakeSet;
  return set->Or(range.Get()) == VE_OK ? 0 : kErrQ7_EngineCouldNotMakeSet;
}

sWORD ens_removeall(const VNameRouting& routing, const VString& name, sWORD table) {
  const VLocatedName where = LocateSetName(routing, name);
  if (where.fServer) return SendNameAndTable(routing, kQ7Request_ClearSet, name, table);
  VRefPtr<VNamedSet> set = FindLocal(routing, where);
  if (!set) return kErrQ7_NoSuchSet;
  if (set->GetTableNumber() != table) return kErrQ7_SetOfAnotherTable;
  return set->UnsetAll() == VE_OK ? 0 : kErrQ7_EngineCouldNotMakeSet;
}

sWORD ens_deleteset(const VNameRouting& routing, const VString& name) {
  const VLocatedName where = LocateSetName(routing, name);
  if (where.fServer) {
    StQ7Request request(routing.fChannel.Get(), kQ7Request_DeleteSet);
    name.WriteToStream(request.GetOutputStream());
    return request.Send();
  }
  VNamedSetList* list = GetSetListForRange(routing, where.fRange, false);
  return list && list->DeleteNamedSet(where.fName) ? 0 : kErrQ7_NoSuchSet;
}

sWORD ens_useset(const VNameRouting& routing, const VString& name, bool goTo, sWORD* outTable, sLONG* outPosition) {
  if (outTable) *outTable = 0;
  if (outPosition) *outPosition = 0;
  const VLocatedName where = LocateSetName(routing, name);
  if (where.fServer) return SendUseRequest(routing, kQ7Request_UseSet, name, goTo, outTable, outPosition);
  VRefPtr<VNamedSet> set = FindLocal(routing, where);
  if (!set) return kErrQ7_NoSuchSet;
  sLONG position = -1;
  VRefPtr<CDBQ7Selection> selection = AdoptRef(set->CreateSelection(EngineContext(routing), &position));
  VDBTableContext* context = routing.GetTableContext(set->GetTableNumber());
  if (!selection || !context) return kErrQ7_EngineCouldNotMakeSet;
  InstallSelection(context, selection.Get(), goTo, position);
  if (outTable) *outTable = set->GetTableNumber();
  if (outPosition) *outPosition = position;
  return 0;
}

namespace {

// this program combines: A op B into R (R may be A or B).
sWORD MelangeLocal(ESetOperation operation, VNamedSet* a, VNamedSet* b, const VString& resultName,
                   VRefPtr<VNamedSet>& r) {
  if (!a || !b) return kErrQ7_NoSuchSet;
  if (a->GetTableNumber() != b->GetTableNumber()) return kErrQ7_SetOfAnotherTable;
  VError err = VE_OK;
  if (r.Get() == a) {
    err = operation == kSetIntersection ? a->And(b) : operation == kSetUnion ? a->Or(b) : a->Minus(b);
  } else if (r.Get() == b) {
    // B becomes A op B and takes A's current record.
    err = operation == kSetIntersection ? b->And(a) : operation == kSetUnion ? b->Or(a) : b->InvertedMinus(a);
    if (err == VE_OK) {
      VRefPtr<CDBQ7Set> content = AdoptRef(b->CloneDBQ7Set(&err));
      r = AdoptRef(VNamedSet::Create(b->GetTableNumber(), b->GetName(), content.Get(), a->GetCurrentRecord(),
                                     b->GetCurrentPosition(), b->GetStamp()));
      if (!r) err = VE_MEMORY_FULL;
    }
  } else {
    VRefPtr<CDBQ7Set> content = AdoptRef(a->CloneDBQ7Set(&err));
    r = AdoptRef(VNamedSet::Create(a->GetTableNumber(), resultName, content.Get(), a->GetCurrentRecord(), -1));
    if (!r) return kErrQ7_EngineCouldNotMakeSet;
    err = operation == kSetIntersection ? r->And(b) : operation == kSetUnion ? r->Or(b) : r->Minus(b);
  }
  return err == VE_OK ? 0 : kErrQ7_EngineCouldNotMakeSet;
}

void WriteOperand(VStream* out, const VLocatedName& where, const VString& name, VNamedSet* local) {
  if (where.fServer) {
    out->PutByte('n');
    name.WriteToStream(out);
  } else {
    out->PutByte('s');
    out->PutWord(local->GetTableNumber());
    local->WriteToStream(out);
  }
}

}  // namespace

sWORD ens_melange(const VNameRouting& routing, ESetOperation operation, const VString& nameA, const VString& nameB,
                  const VString& resultName) {
  const VLocatedName a = LocateSetName(routing, nameA), b = LocateSetName(routing, nameB),
                    r = LocateSetName(routing, resultName);
  if ((a.fServer && b.fServer) || ((a.fServer != b.fServer) && r.fServer)) {
    VRefPtr<VNamedSet> localA = a.fServer ? VRefPtr<VNamedSet>() : FindLocal(routing, a);
    if (!a.fServer && !localA) return kErrQ7_NoSuchSet;
    VRefPtr<VNamedSet> localB = b.fServer ? VRefPtr<VNamedSet>() : FindLocal(routing, b);
    if (!b.fServer && !localB) return kErrQ7_NoSuchSet;
    StQ7Request request(routing.fChannel.Get(), kQ7Request_CombineSets);
    VStream* out = request.GetOutputStream();
    out->PutWord(operation);
    WriteOperand(out, a, nameA, localA.Get());
    WriteOperand(out, b, nameB, localB.Get());
    out->PutByte(r.fServer ? 'n' : 's');
    if (r.fServer) resultName.WriteToStream(out);
    const sWORD err = request.Send();
    if (err != 0 || r.fServer) return err;
    VStream* in = request.GetInputStream();
    const sWORD table = in->GetWord();
    VRefPtr<CDBQ7Set> content = in->GetLastError() == VE_OK ? ReadSetData(in, table) : VRefPtr<CDBQ7Set>();
    VRefPtr<VNamedSet> result = AdoptRef(VNamedSet::Create(table, r.fName, content.Get(), -1, -1));
    if (!result) return kErrQ7_EngineCouldNotMakeSet;
    return StoreLocal(routing, r, result.Get());
  }
  VRefPtr<VNamedSet> setA = ens_GetNamedSet(routing, nameA);
  VRefPtr<VNamedSet> setB = ens_GetNamedSet(routing, nameB);
  VRefPtr<VNamedSet> result = r.fServer ? VRefPtr<VNamedSet>() : FindLocal(routing, r);
  if (result && result.Get() != setA.Get() && result.Get() != setB.Get()) result = VRefPtr<VNamedSet>();
  const bool inPlace = result && result.Get() == setA.Get();
  sWORD err = MelangeLocal(operation, setA.Get(), setB.Get(), r.fName, result);
  if (err != 0) return err;
  if (r.fServer)
    return SendStoreSet(routing, resultName, result->GetTableNumber(), -1, -1, 0,
                        [&](VStream* out) { result->WriteToStream(out); });
  return inPlace ? 0 : StoreLocal(routing, r, result.Get());
}

sWORD ens_copyset(const VNameRouting& routing, const VString& source, const VString& target) {
  if (ens_IsHeldByServer(routing, source) && ens_IsHeldByServer(routing, target)) {
    StQ7Request request(routing.fChannel.Get(), kQ7Request_CopySet);
    source.WriteToStream(request.GetOutputStream());
    target.WriteToStream(request.GetOutputStream());
    return request.Send();
  }
  VRefPtr<VNamedSet> set = ens_GetNamedSet(routing, source);
  if (!set) return kErrQ7_NoSuchSet;
  return ens_CopyToNamedSet(routing, set.Get(), target);
}

sWORD ens_CopyToNamedSet(const VNameRouting& routing, VNamedSet* set, const VString& target) {
  if (!set) return kErrQ7_NoSuchSet;
  const VLocatedName where = LocateSetName(routing, target);
  if (where.fServer)
    return SendStoreSet(routing, target, set->GetTableNumber(), set->GetCurrentRecord(), set->GetCurrentPosition(), 0,
                        [&](VStream* out) { set->WriteToStream(out); });
  VRefPtr<VNamedSet> copy = AdoptRef(set->Clone(where.fName));
  if (!copy) return kErrQ7_EngineCouldNotMakeSet;
  return StoreLocal(routing, where, copy.Get());
}

}  // namespace q7
