#include "data/process/SelectionsByName.h"

#include "clientserver/Q7RequestNumbers.h"
#include "clientserver/StQ7Request.h"
#include "data/VDBQ7TableProxy.h"
#include "data/language/VDBBaseContext.h"
#include "data/language/VDBTableContext.h"
#include "platform/dbq7/CDBQ7Manager.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/CDBQ7Table.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr sLONG kSelectionKindEmpty = 4;

VRefPtr<CDBQ7Selection> NewEmptySelection(sWORD table) {
  VDBQ7TableProxy* proxy = GetCritHandle(table);
  VRefPtr<CDBQ7Table> engine = proxy ? AdoptRef(proxy->RetainDBQ7Table()) : VRefPtr<CDBQ7Table>();
  return engine ? AdoptRef(engine->NewSelection(kSelectionKindEmpty)) : VRefPtr<CDBQ7Selection>();
}

// Request 23: mode 1 copy, 2 moved current selection, 0 or 2 a given selection (twice
// its use-once flag); "s" and the selection when there is one, "f" and the engine
// context data, then ".".
sWORD SendStore(const VNameRouting& routing, const VString& name, uint8_t mode, sWORD table, sLONG position,
                const CDBQ7Selection* selection) {
  StQ7Request request(routing.fChannel.Get(), kQ7Request_StoreNamedSelection);
  VStream* out = request.GetOutputStream();
  name.WriteToStream(out);
  out->PutByte(mode);
  out->PutWord(table);
  out->PutLong(position);
  if (selection) {
    out->PutByte('s');
    selection->WriteToStream(out);
  }
  out->PutByte('f');
  VDBBaseContext* base = routing.GetBaseContext();
  VRefPtr<CDBQ7Manager> manager = AdoptRef(CDBQ7Manager::RetainManager());
  manager->WriteContextData(out, base ? base->GetDBQ7BaseContext() : nullptr);
  out->PutByte('.');
  return request.Send();
}

sWORD StoreLocal(const VNameRouting& routing, const VLocatedName& where, sWORD table, CDBQ7Selection* selection,
                 sLONG position, bool useOnce) {
  VRefPtr<VNamedSelection> named = AdoptRef(VNamedSelection::Create(table, where.fName, selection, position, useOnce));
  VNamedSelectionList* list = GetSelectionListForRange(routing, where.fRange, true);
  if (!named || !list) return kErrQ7_EngineCouldNotMakeSet;
  list->SetNamedSelection(named.Get());
  return 0;
}

}  // namespace

bool sel_IsHeldByServer(const VNameRouting& routing, const VString& name) { return LocateSelectionName(routing, name).fServer; }

VRefPtr<VNamedSelection> sel_GetNamedSelection(const VNameRouting& routing, const VString& name) {
  const VLocatedName where = LocateSelectionName(routing, name);
  if (!where.fServer) {
    VNamedSelectionList* list = GetSelectionListForRange(routing, where.fRange, false);
    return list ? list->GetNamedSelection(where.fName) : VRefPtr<VNamedSelection>();
  }
  StQ7Request request(routing.fChannel.Get(), kQ7Request_GetNamedSelection);
  name.WriteToStream(request.GetOutputStream());
  if (request.Send() != 0) return {};
  VStream* in = request.GetInputStream();
  const sWORD table = in->GetWord();
  const sLONG position = in->GetLong();
  in->GetByte();  // not used
  const uint32_t stamp = uint32_t(in->GetLong());
  if (in->GetLastError() != VE_OK || !GetCritHandle(table)) return {};
  VError err = VE_OK;
  VRefPtr<CDBQ7Selection> selection = AdoptRef(CDBQ7Selection::ReadFromStream(in, &err));
  if (!selection || err != VE_OK || selection->GetTableNum() != table) return {};
  VRefPtr<VNamedSelection> named = AdoptRef(VNamedSelection::Create(table, where.fName, selection.Get(), position, false));
  if (named) named->SetStamp(stamp);
  return named;
}

sWORD sel_supselect(const VNameRouting& routing, const VString& name) {
  const VLocatedName where = LocateSelectionName(routing, name);
  if (where.fServer) {
    StQ7Request request(routing.fChannel.Get(), kQ7Request_ClearNamedSelection);
    name.WriteToStream(request.GetOutputStream());
    return request.Send();
  }
  VNamedSelectionList* list = GetSelectionListForRange(routing, where.fRange, false);
  return list && list->DeleteNamedSelection(where.fName) ? 0 : kErrQ7_NoNamedSelectionToClear;
}

sWORD sel_creselect(const VNameRouting& routing, const VString& name, sWORD table) {
  VDBTableContext* context = routing.GetTableContext(table);
  if (!context) return 0;
  const VLocatedName where = LocateSelectionName(routing, name);
  const sLONG position = context->GetCurrentSelectedRecordNumber();
  if (where.fServer) return SendStore(routing, name, 1, table, position, context->GetDBQ7Selection());
  CDBQ7Selection* current = context->GetDBQ7Selection();
  VRefPtr<CDBQ7Selection> copy = current ? AdoptRef(current->Clone()) : NewEmptySelection(table);
  if (!copy) return kErrQ7_EngineCouldNotMakeSet;
  return StoreLocal(routing, where, table, copy.Get(), position, false);
}

sWORD sel_creselect(const VNameRouting& routing, const VString& name, sWORD table, CDBQ7Selection* selection,
                    sLONG currentPosition, bool useOnce) {
  if (!selection) return kErrQ7_EngineCouldNotMakeSet;
  const VLocatedName where = LocateSelectionName(routing, name);
  if (where.fServer) return SendStore(routing, name, useOnce ? 2 : 0, table, currentPosition, selection);
  return StoreLocal(routing, where, table, selection, currentPosition, useOnce);
}

sWORD sel_moveselect(const VNameRouting& routing, const VString& name, sWORD table) {
  VDBTableContext* context = routing.GetTableContext(table);
  if (!context) return 0;
  const VLocatedName where = LocateSelectionName(routing, name);
  const sLONG position = context->GetCurrentSelectedRecordNumber();
  sWORD err = 0;
  if (where.fServer) {
    err = SendStore(routing, name, 2, table, position, context->GetDBQ7Selection());
  } else {
    VRefPtr<CDBQ7Selection> moved(context->GetDBQ7Selection());
    if (!moved) moved = NewEmptySelection(table);
    err = moved ? StoreLocal(routing, where, table, moved.Get(), position, true) : kErrQ7_EngineCouldNotMakeSet;
  }
  // The table gives its selection up whether or not the store succeeded.
  context->SetDBQ7Selection(nullptr);
  return err;
}

sWORD sel_useselect(const VNameRouting& routing, const VString& name, bool goTo) {
  const VLocatedName where = LocateSelectionName(routing, name);
  if (where.fServer) return SendUseRequest(routing, kQ7Request_UseNamedSelection, name, goTo, nullptr, nullptr);
  VNamedSelectionList* list = GetSelectionListForRange(routing, where.fRange, false);
  VRefPtr<VNamedSelection> named = list ? list->GetNamedSelection(where.fName) : VRefPtr<VNamedSelection>();
  if (!named) return kErrQ7_NoSuchNamedSelection;
  const sWORD table = named->GetTable() ? named->GetTable()->GetTableNo() : 0;
  VDBTableContext* context = routing.GetTableContext(table);
  VRefPtr<CDBQ7Selection> selection;
  VError err = VE_OK;
  if (named->IsUseOnce()) {
    selection = AdoptRef(named->ForgetDBQ7Selection());
    list->DeleteNamedSelection(where.fName);
  } else {
    selection = AdoptRef(named->CloneDBQ7Selection(&err));
  }
  if (!selection || !context) return kErrQ7_EngineCouldNotMakeSet;
  InstallSelection(context, selection.Get(), goTo, named->GetCurrentPosition());
  return 0;
}

}  // namespace q7
