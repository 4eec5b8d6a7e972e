#include "data/commands/SubrecordCommands.h"

#include <memory>

#include "data/commands/SortStatisticsCommands.h"
#include "data/VDBQ7TableProxy.h"
#include "data/language/VDBRecord.h"
#include "data/language/VDBTableContext.h"
#include "data/language/VQuerySettings.h"
#include "data/language/VSortLines.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/arguments/TableArguments.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "platform/bedrock/values/VValue.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr sWORD kErrNotASuitableField = 6;
constexpr sWORD kErrSortOutsideSubtable = 22;

// The record-entry window of a subrecord. There are no form windows in this program yet:
// the window answers as cancelled, as it does without a screen.
bool RecordEntryWindowAccepted(VDBTableContext*, bool) { return false; }

}  // namespace

void do_nbrede(runtimeq7Link* link) {
  VDBTableContext* sub = GetSubTableContextParam(link, 1);
  returnLong(link, sub ? sub->CountSelectedRecords() : 0);
}

void do_findesous(runtimeq7Link* link) {
  VDBTableContext* sub = GetSubTableContextParam(link, 1);
  returnBool(link, !sub || (link->fCommand == 37 ? sub->EndSelection() : sub->BeforeSelection()));
}

void do_genesous(runtimeq7Link* link) {
  VDBTableContext* sub = GetSubTableContextParam(link, 1);
  if (!sub) return;
  switch (link->fCommand) {
    case 61: sub->FirstRecord(0); break;
    case 62: sub->NextRecord(0); break;
    case 72: sub->AddNewRecordToSelection(); break;
    case 96: sub->DeleteCurrentRecord(2); break;
    case 109: sub->AllRecords(0); break;
    case 111: sub->PreviousRecord(0); break;
    case 201: sub->LastRecord(0); break;
    default: break;
  }
}

void do_FormulaOnSubRecords(runtimeq7Link* link) {
  VDBTableContext* sub = GetSubTableContextParam(link, 1);
  bool compiled = false;
  FormulaHandle formula = sub ? ParseFormula(link, 2, &compiled) : nullptr;
  bool ok = false;
  if (formula) {
    ok = link->fCommand == 73 ? sub->ApplyFormula(GetLinkContext(link), formula)
                              : sub->QueryByFormula(GetLinkContext(link), formula, -1, nullptr, VQuerySettings());
  }
  DisposeFormula(formula);
  SetOKVariable(link, ok);
}

void do_trisous(runtimeq7Link* link) {
  VDBTableContext* sub = GetSubTableContextParam(link, 1);
  if (!sub) return;
  VSortLines lines;
  bool star = false;
  if (!ReadSortCriteria(link, 2, lines, star)) return;
  if (!lines.AllFromSameTable(sub->GetTable())) return zsyntax(kErrSortOutsideSubtable, link);
  if (sub->SortCurrentSelection(lines)) sub->FirstRecord(0);
}

void do_addsub(runtimeq7Link* link) {
  VDBTableContext* sub = GetSubTableContextParam(link, 1);
  const bool lastFlag = GetSymbolParam(link, 3) != kSymbolStar;
  if (!sub) return SetOKVariable(link, false);
  if (link->fCommand == 203) {
    return SetOKVariable(link, sub->IsCurrentRecordLoaded() && RecordEntryWindowAccepted(sub, lastFlag));
  }
  if (!sub->AddNewRecordToSelection()) return SetOKVariable(link, false);
  const sLONG position = sub->GetCurrentSelectedRecordNumber();
  if (RecordEntryWindowAccepted(sub, lastFlag)) return SetOKVariable(link, true);
  // Cancelled: the new subrecord goes away again.
  if (sub->GetCurrentSelectedRecordNumber() == position && sub->IsCurrentRecordLoaded())
    sub->DeleteSelectedRecord(position, 0);
  SetOKVariable(link, false);
}

void do_GetSubtableKey(runtimeq7Link* link) {
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  if (!GetFieldParam(link, 1, &table, &field, false)) {
    zsyntax(kErrNotASuitableField, link);
    return returnLong(link, 0);
  }
  VDBTableContext* context = link->GetTableContext(table);
  if (!context || !context->IsCurrentRecordLoaded()) return returnLong(link, 0);
  VValueSingle* raw = nullptr;
  bool owned = false;
  context->GetCurrentRecord()->GetFieldVValue(field, false, &raw, &owned);
  std::unique_ptr<VValueSingle> handed(owned ? raw : nullptr);  // deleted afterwards
  const ValueKind kind = raw ? raw->GetValueKind() : ValueKind(VK_EMPTY);
  if (kind != VK_LONG && kind != VK_LONG8 && kind != VK_SUBTABLE) {
    zsyntax(kErrNotASuitableField, link);
    return returnLong(link, 0);
  }
  returnLong(link, raw->GetLong());
}

}  // namespace q7
