#include "data/process/NameScopes.h"

#include "app/processes/VQ7TaskConcrete.h"
#include "clientserver/StQ7Request.h"
#include "app/processes/VQ7TaskManager.h"
#include "data/language/VDBBaseContext.h"
#include "data/language/VDBTableContext.h"
#include "data/process/ProcessSets.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/context/VDBLanguageRoot.h"
#include "language/values/keys/SuperGlobal.h"
#include "platform/dbq7/CDBQ7Selection.h"

namespace q7 {

using namespace vkit;

VNameRouting VNameRouting::ForProcess(VDBLanguageContext* language) {
  VNameRouting routing;
  routing.fLanguage = language;
  routing.fRemote = language && language->IsHostDatabaseRemote();
  if (routing.fRemote) {
    if (VQ7TaskConcrete* process = GetCurrentQ7Task()) routing.fChannel = process->RetainServerConnection();
  }
  return routing;
}

VDBBaseContext* VNameRouting::GetBaseContext() const {
  return fLanguage ? static_cast<VDBBaseContext*>(fLanguage->GetBaseContext()) : nullptr;
}

VDBTableContext* VNameRouting::GetTableContext(sWORD table) const {
  VDBBaseContext* base = GetBaseContext();
  return base && table > 0 ? base->GetTableContext(table, true) : nullptr;
}

namespace {

// Steps shared by both kinds of names; none when the name is plain.
bool DecodePrefix(const VNameRouting& routing, const VString& name, ENameRange& range, VString& rest) {
  if (name.IsEmpty()) {
    range = kRangeProcess;
    rest.Clear();
    return true;
  }
  if (name[0] == u'$' && routing.fRemote) {
    range = kRangeLocal;
    rest = name.GetSubString(2, name.GetLength() - 1);
    return true;
  }
  if (name[0] == kLozenge) {
    range = kRangeInterprocess;
    rest = name.GetSubString(2, name.GetLength() - 1);
    return true;
  }
  if (name.GetLength() >= 2 && name[0] == u'<' && name[1] == u'>') {
    range = kRangeInterprocess;
    rest = name.GetSubString(3, name.GetLength() - 2);
    return true;
  }
  return false;
}

}  // namespace

ENameRange ens_GetRangeFromDecoratedName(const VNameRouting& routing, const VString& name, VString* outUndecorated) {
  ENameRange range = kRangeProcess;
  VString rest;
  if (!DecodePrefix(routing, name, range, rest)) {
    rest = name;
    range = name.EqualToString(VUserSet::Name()) ? kRangeLocal : kRangeProcess;
  }
  if (outUndecorated) *outUndecorated = rest;
  return range;
}

ENameRange sel_GetRangeFromDecoratedName(const VNameRouting& routing, const VString& name, VString* outUndecorated) {
  ENameRange range = kRangeProcess;
  VString rest;
  if (!DecodePrefix(routing, name, range, rest)) rest = name;
  if (outUndecorated) *outUndecorated = rest;
  return range;
}

namespace {
VLocatedName Located(const VNameRouting& routing, ENameRange range, VString&& name) {
  VLocatedName where;
  where.fRange = range;
  where.fName = std::move(name);
  where.fServer = range == kRangeProcess && routing.fRemote;
  return where;
}
}  // namespace

VLocatedName LocateSetName(const VNameRouting& routing, const VString& name) {
  VString rest;
  const ENameRange range = ens_GetRangeFromDecoratedName(routing, name, &rest);
  return Located(routing, range, std::move(rest));
}

VLocatedName LocateSelectionName(const VNameRouting& routing, const VString& name) {
  VString rest;
  const ENameRange range = sel_GetRangeFromDecoratedName(routing, name, &rest);
  return Located(routing, range, std::move(rest));
}

sWORD SendUseRequest(const VNameRouting& routing, sWORD number, const VString& name, bool goTo, sWORD* outTable,
                     sLONG* outPosition) {
  StQ7Request request(routing.fChannel.Get(), number);
  VStream* out = request.GetOutputStream();
  name.WriteToStream(out);
  out->PutByte(goTo ? 1 : 0);
  if (goTo) {
    if (VDBBaseContext* base = routing.GetBaseContext()) base->StreamTableReadOnlyStatesIfNecessary(out);
  }
  const sWORD err = request.Send();
  if (err != 0) return err;
  VStream* in = request.GetInputStream();
  const sWORD table = in->GetWord();
  const sLONG position = in->GetLong();
  if (outTable) *outTable = table;
  if (outPosition) *outPosition = position;
  if (in->GetLastError() != VE_OK) return kErrQ7_SelectionNotInstalled;
  return SetDBQ7SelectionFromStream(routing.GetTableContext(table), in, goTo, position) ? 0
                                                                                        : kErrQ7_SelectionNotInstalled;
}

VString ens_GetDecoratedName(ENameRange range, const VString& undecorated) {
  VString name = undecorated;
  if (range == kRangeInterprocess) {
    InsertSuperGlobalSymbol(name);
  } else if (range == kRangeLocal && !undecorated.EqualToString(VUserSet::Name())) {
    name = VString("$");
    name.AppendString(undecorated);
  }
  return name;
}

VString sel_GetDecoratedName(ENameRange range, const VString& undecorated) {
  VString name = undecorated;
  if (range == kRangeInterprocess) {
    InsertSuperGlobalSymbol(name);
  } else if (range == kRangeLocal) {
    name = VString("$");
    name.AppendString(undecorated);
  }
  return name;
}

VNamedSetList* GetSetListForRange(const VNameRouting& routing, ENameRange range, bool create) {
  if (!routing.fLanguage) return nullptr;
  if (range == kRangeInterprocess) {
    VDBLanguageRoot* root = routing.fLanguage->GetRoot();
    return root ? dynamic_cast<VNamedSetList*>(root->GetNamedSetList(create)) : nullptr;
  }
  return GetProcessSetList(routing.fLanguage, create);
}

VNamedSelectionList* GetSelectionListForRange(const VNameRouting& routing, ENameRange range, bool create) {
  if (!routing.fLanguage) return nullptr;
  if (range == kRangeInterprocess) {
    VDBLanguageRoot* root = routing.fLanguage->GetRoot();
    return root ? dynamic_cast<VNamedSelectionList*>(root->GetNamedSelectionList(create)) : nullptr;
  }
  return GetProcessSelectionList(routing.fLanguage, create);
}

sLONG GetContextCurrentRecordNumber(VDBTableContext* context) {
  if (!context) return -1;
  sLONG record = context->GetCurrentLoadedRecordNumber();
  if (record == -1 || record == -3) record = context->GetRecordNumber(context->GetCurrentSelectedRecordNumber());
  return record;
}

void InstallSelection(VDBTableContext* context, CDBQ7Selection* selection, bool goTo, sLONG position) {
  context->SetDBQ7Selection(selection);
  if (!goTo) return;
  if (position < 1)
    context->FirstRecord(0);
  else
    context->GotoSelectedRecord(position, 0);
}

bool SetDBQ7SelectionFromStream(VDBTableContext* context, VStream* stream, bool goTo, sLONG position) {
  if (!context || !stream) return false;
  VError err = VE_OK;
  VRefPtr<CDBQ7Selection> selection = AdoptRef(CDBQ7Selection::ReadFromStream(stream, &err));
  if (!selection || err != VE_OK || selection->GetTableNum() != context->GetTableNumber()) return false;
  InstallSelection(context, selection.Get(), goTo, position);
  return true;
}

}  // namespace q7
