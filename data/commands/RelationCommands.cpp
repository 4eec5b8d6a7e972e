#include "data/commands/RelationCommands.h"

#include <memory>

#include "data/VDBQ7TableProxy.h"
#include "data/language/VDBBaseContext.h"
#include "data/language/VDBRecord.h"
#include "data/language/VDBTableContext.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/TableArguments.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "platform/bedrock/values/VValue.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr sWORD kErrNoTable = 5;
constexpr sWORD kErrNoRelation = 16;
constexpr sWORD kErrUnsuitableChoiceField = 26;
constexpr sWORD kErrChoiceFieldOutsideOneTable = 36;
constexpr sWORD kErrStateOutOfRange = 48;
// Type codes a choice field may not have: 3 picture, 7 subtable, 10.
constexpr uint8_t kPictureCode = 3, kSubtableCode = 7, kChoiceRefused = 10;

VDBBaseContext* BaseOf(runtimeq7Link* link) {
  VDBLanguageContext* language = GetLinkContext(link);
  return language ? static_cast<VDBBaseContext*>(language->GetBaseContext()) : nullptr;
}

VDBTableContext* ContextOf(runtimeq7Link* link, sWORD table) {
  VDBBaseContext* base = BaseOf(link);
  return base && table > 0 ? base->GetTableContext(table, true) : nullptr;
}

sWORD DefaultTable(runtimeq7Link* link) {
  VDBLanguageContext* language = GetLinkContext(link);
  return language ? language->GetDefaultTable() : 0;
}

sWORD TableNumberOf(const VDBQ7TableProxy* table) { return table ? table->GetTableNo() : 0; }

}  // namespace

void do_charge(runtimeq7Link* link) {
  const bool old = link->fCommand == 44;
  VDBQ7TableProxy* proxy = nullptr;
  sWORD field = 0;
  sWORD table = 0;
  if (link->fArgumentCount == 0) {
    table = DefaultTable(link);
  } else if (GetFieldOrTableParam(link, 1, &proxy, &field, false)) {
    table = TableNumberOf(proxy);
  }
  VDBTableContext* context = ContextOf(link, table);
  if (!context) {
    zsyntax(kErrNoTable, link);
    return SetOKVariable(link, false);
  }
  if (field <= 0) {
    context->ActivateAutomaticLinks(true, false, true);
    return SetOKVariable(link, true);
  }
  sWORD destinationField = 0;
  VDBTableContext* destination = context->GetLinkDestination(field, &destinationField);
  if (!destination) {
    zsyntax(kErrNoRelation, link);
    return SetOKVariable(link, false);
  }
  VDBQ7TableProxy* choiceTable = nullptr;
  sWORD choice = 0;
  if (!HasArgument(link, 2) || !GetFieldParam(link, 2, &choiceTable, &choice, false)) {
    context->ActivateManyToOneLink(field, old);
    return SetOKVariable(link, true);
  }
  const uint8_t code = GetFieldKind(choiceTable, choice);
  if (code == kPictureCode || code == kSubtableCode || code == kChoiceRefused) {
    zsyntax(kErrUnsuitableChoiceField, link);
    return SetOKVariable(link, false);
  }
  if (TableNumberOf(choiceTable) != destination->GetTableNumber()) {
    zsyntax(kErrChoiceFieldOutsideOneTable, link);
    return SetOKVariable(link, false);
  }
  const bool chosen = context->ChooseManyToOneRecord(false, field, old, choice, false, nullptr);
  if (!chosen) destination->UnloadCurrentRecord(false);
  SetOKVariable(link, chosen);
}

void do_stock(runtimeq7Link* link) {
  VDBQ7TableProxy* proxy = nullptr;
  sWORD field = 0;
  if (!GetFieldParam(link, 1, &proxy, &field, true)) return;
  VDBTableContext* context = ContextOf(link, TableNumberOf(proxy));
  VDBTableContext* destination = context ? context->GetLinkDestination(field, nullptr) : nullptr;
  if (!destination) return zsyntax(kErrNoRelation, link);
  destination->SaveCurrentRecord(1);
}

void do_cresur(runtimeq7Link* link) {
  VDBQ7TableProxy* proxy = nullptr;
  sWORD field = 0;
  if (!GetFieldParam(link, 1, &proxy, &field, true) || field <= 0) return;
  VDBTableContext* context = ContextOf(link, TableNumberOf(proxy));
  sWORD destinationField = 0;
  VDBTableContext* destination = context ? context->GetLinkDestination(field, &destinationField) : nullptr;
  if (!destination) return zsyntax(kErrNoRelation, link);
  VValueSingle* raw = nullptr;
  bool owned = false;
  if (context->GetCurrentRecord()->GetFieldVValue(field, false, &raw, &owned) != 0 || !raw) return;
  std::unique_ptr<VValueSingle> ownedValue(owned ? raw : nullptr);
  sLONG record = -1;
  if (destination->QuerySingle(destinationField, *raw, false, nullptr, &record) && record >= 0) {
    destination->GotoRecord(record, 0);
    destination->OneRecordSelect();
    return;
  }
  // The new one record takes the value, so that the next call finds it.
  if (!destination->CreateRecord(0)) return;
  destination->GetCurrentRecord()->SetFieldVValue(destinationField, raw, 0);
  destination->SaveCurrentRecord(1);
}

void do_retour(runtimeq7Link* link) {
  VDBQ7TableProxy* proxy = nullptr;
  sWORD field = 0;
  sWORD table = 0;
  if (link->fArgumentCount == 0)
    table = DefaultTable(link);
  else if (GetFieldOrTableParam(link, 1, &proxy, &field, false))
    table = TableNumberOf(proxy);
  VDBTableContext* context = ContextOf(link, table);
  if (!context) return zsyntax(kErrNoTable, link);
  if (field < 1)
    context->ActivateOneToManyLinks();
  else
    context->ActivateOneToManyLinks(field, false);
}

void do_retour_old(runtimeq7Link* link) {
  VDBQ7TableProxy* proxy = nullptr;
  sWORD field = 0;
  if (!GetFieldParam(link, 1, &proxy, &field, true) || field == 0) return;
  if (VDBTableContext* context = ContextOf(link, TableNumberOf(proxy))) context->ActivateOneToManyLinks(field, true);
}

void do_SetLinkAutoLoad(runtimeq7Link* link) {
  VDBBaseContext* base = BaseOf(link);
  if (!base) return;
  const bool manyToOne = GetBoolParam(link, 1);
  bool oneToMany = base->IsForcedOneToMany();
  if (HasArgument(link, 2)) oneToMany = GetBoolParam(link, 2);
  base->SetForcedLinksAuto(manyToOne, oneToMany);
}

void do_GetAutomaticRelation(runtimeq7Link* link) {
  VDBBaseContext* base = BaseOf(link);
  SetBoolParam(link, 1, base && base->IsForcedManyToOne());
  SetBoolParam(link, 2, base && base->IsForcedOneToMany());
}

void do_SetFieldAutomaticRelation(runtimeq7Link* link) {
  const uint32_t manyToOne = uint32_t(GetLongParam(link, 2));
  const uint32_t oneToMany = uint32_t(GetLongParam(link, 3));
  if (manyToOne >= 4 || oneToMany >= 4) {
    zsyntax(kErrStateOutOfRange, link);
    return SetOKVariable(link, false);
  }
  if (manyToOne == 0 && oneToMany == 0) return SetOKVariable(link, false);
  VDBQ7TableProxy* proxy = nullptr;
  sWORD field = 0;
  if (!GetFieldOrTableParam(link, 1, &proxy, &field, true)) return SetOKVariable(link, false);
  VDBTableContext* context = ContextOf(link, TableNumberOf(proxy));
  if (!context) return SetOKVariable(link, false);
  const auto one = ELinkAutoLoadState(manyToOne), many = ELinkAutoLoadState(oneToMany);
  if (field <= 0) {
    context->SetLinkAutoLoadAllFields(one, many);
    return SetOKVariable(link, true);
  }
  if (!context->SetLinkAutoLoad(field, one, many)) {
    zsyntax(kErrNoRelation, link);
    return SetOKVariable(link, false);
  }
  SetOKVariable(link, true);
}

void do_GetFieldAutomaticRelation(runtimeq7Link* link) {
  VDBQ7TableProxy* proxy = nullptr;
  sWORD field = 0;
  sLONG manyToOne = 0, oneToMany = 0;
  bool ok = false;
  if (GetFieldParam(link, 1, &proxy, &field, true)) {
    VDBTableContext* context = ContextOf(link, TableNumberOf(proxy));
    manyToOne = context ? context->GetAutoAller(field) : 0;
    oneToMany = context ? context->GetAutoRetour(field) : 0;
    if (manyToOne == 0 || oneToMany == 0) {
      zsyntax(kErrNoRelation, link);
    } else {
      ok = true;
      if (GetSymbolParam(link, 4) == kSymbolStar) {
        manyToOne = context->WithAutoManyToOneLink(field) ? kLinkAutomatic : kLinkManual;
        oneToMany = context->WithAutoOneToManyLink(field) ? kLinkAutomatic : kLinkManual;
      }
    }
  }
  SetLongParam(link, 2, manyToOne);
  SetLongParam(link, 3, oneToMany);
  SetOKVariable(link, ok);
}

}  // namespace q7
