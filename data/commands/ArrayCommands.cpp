#include "data/commands/ArrayCommands.h"

#include <cmath>
#include <limits>

#include "data/VDBQ7TableProxy.h"
#include "data/language/VDBTableContext.h"
#include "data/process/SelectionsByName.h"
#include "data/process/SetsByName.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/ArrayArguments.h"
#include "language/engine/arguments/TableArguments.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/CDBQ7Set.h"
#include "platform/dbq7/CDBQ7Table.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr sWORD kMessageArrayToRecords = 86;
constexpr sWORD kMessageSetToArray = 62;
constexpr sWORD kMessageSelectionToArray = 87;
constexpr int kErrWrongArrayKind = -2;
constexpr int kErrNoEngineTable = -3;
constexpr uint32_t kGotoWithoutLoadEvents = 16;

VNameRouting Routing(runtimeq7Link* link) { return VNameRouting::ForProcess(GetLinkContext(link)); }

// The record numbers an array lists: elements 1 to n of a long integer array, or of a real
// array truncated toward zero; a Boolean array gives the numbers of its true elements,
// element 0 included. -2 for any other array.
int RecordNumbersOfArray(const champvar& array, std::vector<sLONG>& out, bool& outAsBits) {
  out.clear();
  const sLONG count = array.GetCount();
  outAsBits = array.GetKind() == kCV_ArrayBoolean;
  switch (array.GetKind()) {
    case kCV_ArrayLong:
      for (sLONG i = 1; i <= count; ++i) out.push_back(GetLongFromArray(array, i));
      return 0;
    case kCV_ArrayReal:
      for (sLONG i = 1; i <= count; ++i) {
        const Real r = std::trunc(GetRealFromArray(array, i));
        // Out of the 32-bit range: no record, as a negative number.
        out.push_back(r >= 0 && r <= Real(std::numeric_limits<sLONG>::max()) ? sLONG(r) : -1);
      }
      return 0;
    case kCV_ArrayBoolean:
      for (sLONG i = 0; i <= count; ++i)
        if (GetBoolFromArray(array, i)) out.push_back(i);
      return 0;
    default:
      return kErrWrongArrayKind;
  }
}

// The errors of a conversion, reported as the commands report them; true when none.
bool ReportConversion(runtimeq7Link* link, int err) {
  if (err == 0) return true;
  if (err == kErrWrongArrayKind || err == kErrNoEngineTable)
    ReportDataSourceError(link, err, kCV_Array2D, kMessageArrayToRecords);
  else
    procerr7(GetLinkContext(link), kMessageArrayToRecords, sWORD(err));
  return false;
}

VRefPtr<CDBQ7Set> ArrayToSet(runtimeq7Link* link, sWORD table, const champvar& array) {
  VRefPtr<CDBQ7Set> set = AdoptRef(CreateSet(GetCritHandle(table)));
  std::vector<sLONG> records;
  bool bits = false;
  int err = set ? RecordNumbersOfArray(array, records, bits) : kErrNoEngineTable;
  for (size_t i = 0; err == 0 && i < records.size(); ++i)
    if (set->Set(records[i]) != VE_OK) err = kErrQ7_EngineCouldNotMakeSet;
  return ReportConversion(link, err) ? set : VRefPtr<CDBQ7Set>();
}

VRefPtr<CDBQ7Selection> ArrayToSelection(runtimeq7Link* link, sWORD table, const champvar& array) {
  VDBQ7TableProxy* proxy = GetCritHandle(table);
  VRefPtr<CDBQ7Table> engine = proxy ? AdoptRef(proxy->RetainDBQ7Table()) : VRefPtr<CDBQ7Table>();
  VRefPtr<CDBQ7Selection> selection = engine ? AdoptRef(engine->NewSelection(3)) : VRefPtr<CDBQ7Selection>();
  std::vector<sLONG> records;
  bool bits = false;
  int err = selection ? RecordNumbersOfArray(array, records, bits) : kErrNoEngineTable;
  for (size_t i = 0; err == 0 && i < records.size(); ++i) {
    if (records[i] < 0)
      err = kErrQ7_EngineCouldNotMakeSet;
    else
      selection->AppendRecordID(records[i]);
  }
  return ReportConversion(link, err) ? selection : VRefPtr<CDBQ7Selection>();
}

// The text argument n, or "UserSet" when it is missing or no text.
VString SetNameOrUserSet(runtimeq7Link* link, sLONG n) {
  VString name;
  if (!HasArgument(link, n) || !GetStringParam(link, n, name)) name = VUserSet::Name();
  return name;
}

}  // namespace

void do_SelFromArray(runtimeq7Link* link) {
  sWORD table = 0;
  const sLONG n = ParseFirstTableParam(link, &table, false);
  champvar* array = GetArrayArgumentStorage(link, n);
  if (table == 0 || !array) return;
  VRefPtr<CDBQ7Selection> selection = ArrayToSelection(link, table, *array);
  if (!selection) return;
  VString name;
  if (HasArgument(link, n + 1) && GetStringParam(link, n + 1, name) && !name.IsEmpty()) {
    const sWORD err = sel_creselect(Routing(link), name, table, selection.Get(), -1, false);
    if (err != 0) procerr7(GetLinkContext(link), kMessageArrayToRecords, err);
    return;
  }
  VDBTableContext* context = Routing(link).GetTableContext(table);
  if (!context) return;
  context->SetDBQ7Selection(selection.Get());
  context->GotoSelectedRecord(selection->CountRecordsInSelection() > 0 ? 0 : -1, kGotoWithoutLoadEvents);
}

void do_SetFromArray(runtimeq7Link* link) {
  sWORD table = 0;
  const sLONG n = ParseFirstTableParam(link, &table, false);
  champvar* array = GetArrayArgumentStorage(link, n);
  if (table == 0 || !array) return;
  VRefPtr<CDBQ7Set> set = ArrayToSet(link, table, *array);
  // An array that could not be converted gives an empty set.
  const sWORD err = ens_createset(Routing(link), SetNameOrUserSet(link, n + 1), table, set.Get(), -1, -1);
  if (err > 0) zsyntax(err, link);
}

void do_SetToArrayBoolean(runtimeq7Link* link) {
  champvar* array = GetArrayArgumentStorage(link, 1);
  if (!array) return;
  VRefPtr<VNamedSet> set = ens_GetNamedSet(Routing(link), SetNameOrUserSet(link, 2));
  if (!set) {
    ResizeArrayForKindAndReport(*array, link, 0, kCV_ArrayBoolean, 0, true);
    zsyntax(kErrQ7_NoSuchSet, link);
    return;
  }
  VDBQ7TableProxy* proxy = GetCritHandle(set->GetTableNumber());
  VRefPtr<CDBQ7Table> engine = proxy ? AdoptRef(proxy->RetainDBQ7Table()) : VRefPtr<CDBQ7Table>();
  const sLONG range = engine ? engine->GetRecordNumberRange() : 0;
  if (!ResizeArrayForKindAndReport(*array, link, range > 0 ? range - 1 : 0, kCV_ArrayBoolean, 0, true)) return;
  std::vector<uint8_t> bits;
  if (set->FillArrayOfBits(bits, range) != VE_OK) {
    procerr7(GetLinkContext(link), kMessageSetToArray, kErrQ7_EngineCouldNotMakeSet);
    return;
  }
  for (sLONG k = 0; k < range; ++k) {
    champvar v;
    BuildEmptyCV(kCV_Boolean, 0, v);
    v.SetBool((bits[size_t(k >> 3)] >> (k & 7)) & 1);
    if (int err = SetArrayCVElem(*array, k, -1, v, 0); err != 0) {
      ReportDataSourceError(link, err, kCV_ArrayBoolean, kMessageSetToArray);
      return;
    }
  }
}

void do_SelToArrayLongint(runtimeq7Link* link) {
  sWORD table = 0;
  const sLONG n = ParseFirstTableParam(link, &table, false);
  if (table == 0) return;
  champvar* array = GetArrayArgumentStorage(link, n);
  if (!array) return;
  const VNameRouting routing = Routing(link);
  VString name;
  VRefPtr<VNamedSelection> named;
  if (HasArgument(link, n + 1) && GetStringParam(link, n + 1, name) && !name.IsEmpty()) {
    named = sel_GetNamedSelection(routing, name);
    if (!named) {
      procerr7(GetLinkContext(link), kMessageSelectionToArray, kErrQ7_NoSuchNamedSelection);
      return;
    }
  } else {
    VDBTableContext* context = routing.GetTableContext(table);
    CDBQ7Selection* current = context ? context->GetDBQ7Selection() : nullptr;
    if (!current) return;
    named = AdoptRef(VNamedSelection::Create(table, VString(), current, -1, false));
    if (!named) return;
  }
  std::vector<sLONG> records;
  if (named->FillArray(routing.GetBaseContext(), records) != VE_OK) {
    procerr7(GetLinkContext(link), kMessageSelectionToArray, kErrQ7_EngineCouldNotMakeSet);
    return;
  }
  if (!ResizeArrayForKindAndReport(*array, link, sLONG(records.size()), kCV_ArrayLong, 0, true)) return;
  for (sLONG i = 0; i <= sLONG(records.size()); ++i) {
    champvar v;
    BuildEmptyCV(kCV_Long, 0, v);
    v.SetLong(i == 0 ? -1 : records[size_t(i - 1)]);
    if (int err = SetArrayCVElem(*array, i, -1, v, 0); err != 0) {
      ReportDataSourceError(link, err, kCV_ArrayLong, kMessageSelectionToArray);
      return;
    }
  }
}

void do_HighlightRecords(runtimeq7Link* link) {
  // Without arguments the table would be the one the calling method's form shows; no form
  // shows records here, so there is none.
  sWORD table = 0;
  VString name = VUserSet::Name();
  bool show = true;
  sLONG n = 1;
  if (link->fArgumentCount > 0) {
    if (GetTableParam(link, 1, &table, false)) n = 2;
    else table = 0;
    if (GetSymbolParam(link, n) == kSymbolStar) {
      show = false;
    } else {
      if (HasArgument(link, n) && !GetStringParam(link, n, name)) name = VUserSet::Name();
      show = GetSymbolParam(link, n + 1) != kSymbolStar;
    }
  }
  const VNameRouting routing = Routing(link);
  VRefPtr<VNamedSet> set = ens_GetNamedSet(routing, name);
  if (!set) {
    SetOKVariable(link, false);
    zsyntax(kErrQ7_NoSuchSet, link);
    return;
  }
  if (table != 0 && table != set->GetTableNumber()) {
    SetOKVariable(link, false);
    zsyntax(kErrQ7_SetOfAnotherTable, link);
    return;
  }
  VDBTableContext* context = routing.GetTableContext(set->GetTableNumber());
  VUserSet* user = context ? context->GetUserSet(true) : nullptr;
  if (!user) return SetOKVariable(link, false);
  const bool ok = user->CopyFromNamedSet(set.Get());
  user->SetShowHighlighted(show);
  SetOKVariable(link, ok);
}

void do_CopyUserSet(runtimeq7Link* link) {
  sWORD table = 0;
  sLONG n = 1;
  if (GetTableParam(link, 1, &table, false)) n = 2;
  else table = 0;
  VString name = VUserSet::Name();
  if (HasArgument(link, n)) {
    GetStringParam(link, n, name);
  } else if (link->fArgumentCount == 0) {
    // Without argument: the default table's user set into "UserSet".
    if (VDBLanguageContext* language = GetLinkContext(link)) table = language->GetDefaultTable();
  }
  const VNameRouting routing = Routing(link);
  VDBTableContext* context = table != 0 ? routing.GetTableContext(table) : nullptr;
  VUserSet* user = context ? context->GetUserSet(false) : nullptr;
  SetOKVariable(link, user && ens_CopyToNamedSet(routing, user, name) == 0);
}

}  // namespace q7
