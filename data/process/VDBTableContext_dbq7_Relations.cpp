// The automatic relations of an engine table context: their states in the process's engine
// base context, their activation (the engine loads the related records, the base context
// makes them current), the contexts they reach, and saving the related "one" records.
#include "data/TableFunctions.h"
#include "data/TableProxies.h"
#include "data/process/RecordChooser.h"
#include "data/process/VDBBaseContext_dbq7.h"
#include "data/process/VDBTableContext_dbq7.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Query.h"
#include "platform/dbq7/CDBQ7Relation.h"

namespace q7 {

using namespace vkit;

namespace {
// The engine keeps 0 (as the relation says), 1 automatic, 2 manual.
sLONG ToEngineState(ELinkAutoLoadState state) {
  const sLONG s = ConvertAutoLoadStateToEngine(state);  // 1 on, 2 off, 3 default
  return s == 3 ? 0 : s;
}
ELinkAutoLoadState FromEngineState(sLONG state) {
  return ELinkAutoLoadState(ConvertAutoLoadStateFromEngine(state == 0 ? 3 : state));
}
}  // namespace

VDBTableContext_dbq7* VDBTableContext_dbq7::_ContextOfTable(sLONG tableNumber) const {
  if (!fBase) return nullptr;
  return dynamic_cast<VDBTableContext_dbq7*>(fBase->GetTableContext(sWORD(tableNumber), true));
}

bool VDBTableContext_dbq7::WithAutoManyToOneLink(sWORD field) const {
  VRefPtr<CDBQ7Relation> relation = AdoptRef(RetainManyToOneDBQ7Relation(GetTable(), field));
  if (!relation || !fBase) return false;
  if (fBase->IsForcedManyToOne()) return true;
  return fBase->GetDBQ7BaseContext()->IsRelationAutomatic(*relation, true);
}

bool VDBTableContext_dbq7::WithAutoOneToManyLink(sWORD field) const {
  VRefPtr<CDBQ7Relation> relation = AdoptRef(RetainManyToOneDBQ7Relation(GetTable(), field));
  if (!relation || !fBase) return false;
  if (fBase->IsForcedOneToMany()) return true;
  return fBase->GetDBQ7BaseContext()->IsRelationAutomatic(*relation, false);
}

ELinkAutoLoadState VDBTableContext_dbq7::GetAutoAller(sWORD field) const {
  VRefPtr<CDBQ7Relation> relation = AdoptRef(RetainManyToOneDBQ7Relation(GetTable(), field));
  if (!relation || !fBase) return kLinkKeep;
  return FromEngineState(fBase->GetDBQ7BaseContext()->GetRelationAutoLoad(relation->GetNum(), true));
}

ELinkAutoLoadState VDBTableContext_dbq7::GetAutoRetour(sWORD field) const {
  VRefPtr<CDBQ7Relation> relation = AdoptRef(RetainManyToOneDBQ7Relation(GetTable(), field));
  if (!relation || !fBase) return kLinkKeep;
  return FromEngineState(fBase->GetDBQ7BaseContext()->GetRelationAutoLoad(relation->GetNum(), false));
}

bool VDBTableContext_dbq7::SetLinkAutoLoad(sWORD field, ELinkAutoLoadState manyToOne, ELinkAutoLoadState oneToMany) {
  VRefPtr<CDBQ7Relation> relation = AdoptRef(RetainManyToOneDBQ7Relation(GetTable(), field));
  if (!relation || !fBase) return true;
  CDBQ7BaseContext* context = fBase->GetDBQ7BaseContext();
  if (manyToOne != kLinkKeep) context->SetRelationAutoLoad(relation->GetNum(), true, ToEngineState(manyToOne));
  if (oneToMany != kLinkKeep) context->SetRelationAutoLoad(relation->GetNum(), false, ToEngineState(oneToMany));
  return true;
}

void VDBTableContext_dbq7::SetLinkAutoLoadAllFields(ELinkAutoLoadState manyToOne, ELinkAutoLoadState oneToMany) {
  if (!fEngineTable || !fBase) return;
  CDBQ7BaseContext* context = fBase->GetDBQ7BaseContext();
  std::vector<VRefPtr<CDBQ7Relation>> relations;
  if (manyToOne != kLinkKeep) {
    fEngineTable->GetRelationsStartingHere(relations);
    for (const auto& r : relations)
      if (!context->SetRelationAutoLoad(r->GetNum(), true, ToEngineState(manyToOne))) break;
  }
  if (oneToMany != kLinkKeep) {
    relations.clear();
    fEngineTable->GetRelationsEndingHere(relations);
    for (const auto& r : relations)
      if (!context->SetRelationAutoLoad(r->GetNum(), false, ToEngineState(oneToMany))) break;
  }
}

bool VDBTableContext_dbq7::IsAutoOneToManyLinkTarget(sWORD field) const {
  if (!fEngineTable || !fBase) return false;
  std::vector<VRefPtr<CDBQ7Relation>> relations;
  fEngineTable->GetRelationsEndingHere(relations);
  bool any = false;
  for (const auto& r : relations) {
    if (r->GetDestField() != field) continue;
    any = true;
    if (fBase->IsForcedOneToMany() || fBase->GetDBQ7BaseContext()->IsRelationAutomatic(*r, false)) return true;
  }
  return any && fBase->IsForcedOneToMany();
}

VDBTableContext* VDBTableContext_dbq7::GetLinkDestination(sWORD field, sWORD* outDestinationField) {
  if (outDestinationField) *outDestinationField = 0;
  VRefPtr<CDBQ7Relation> relation = AdoptRef(RetainManyToOneDBQ7Relation(GetTable(), field));
  if (!relation) return nullptr;
  if (outDestinationField) *outDestinationField = sWORD(relation->GetDestField());
  return _ContextOfTable(relation->GetDestTable());
}

// --- activation --------------------------------------------------------------------------

void VDBTableContext_dbq7::_InstallRelated(std::vector<CachedRelatedRecord>& related, VError err) {
  if (err == VE_OK && fBase) fBase->InstallCachedRecords(related);
}

void VDBTableContext_dbq7::ActivateAutomaticLinks(bool manyToOne, bool oneToMany, bool flag) {
  _ActivateLinks(manyToOne, oneToMany, flag);
}

void VDBTableContext_dbq7::_ActivateLinks(bool manyToOne, bool oneToMany, bool flag) {
  if (!manyToOne && !oneToMany) return;
  CDBQ7Record* record = GetCurrentDBQ7Record();
  if (!record || !fBase) return;
  std::vector<uint8_t> states;
  if (fBase->FillTableReadOnlyStates(states) != VE_OK) return;
  std::vector<CachedRelatedRecord> related;
  VError err;
  if (manyToOne && oneToMany) err = record->ActivateAutomaticLinks(related, states);
  else if (manyToOne) err = record->ActivateManyToOneLinks(related, states);
  else err = record->ActivateOneToManyLinks(related, states, nullptr, false, false);
  _InstallRelated(related, err);
}

void VDBTableContext_dbq7::_ActivateOneToMany(CDBQ7Field* onlyField, bool useOldValue, bool allRelations) {
  CDBQ7Record* record = GetCurrentDBQ7Record();
  if (!record || !fBase) return;
  std::vector<uint8_t> states;
  if (fBase->FillTableReadOnlyStates(states) != VE_OK) return;
  std::vector<CachedRelatedRecord> related;
  VError err = record->ActivateOneToManyLinks(related, states, onlyField, useOldValue, allRelations);
  _InstallRelated(related, err);
}

void VDBTableContext_dbq7::ActivateOneToManyLinks() { _ActivateOneToMany(nullptr, false, true); }

void VDBTableContext_dbq7::ActivateOneToManyLinks(sWORD field, bool flag) {
  VRefPtr<CDBQ7Field> engineField = fEngineTable ? AdoptRef(fEngineTable->RetainNthField(field)) : VRefPtr<CDBQ7Field>();
  if (engineField) _ActivateOneToMany(engineField.Get(), flag, true);
}

void VDBTableContext_dbq7::ActivateManyToOneLink(sWORD field, bool flag) {
  VRefPtr<CDBQ7Relation> relation = AdoptRef(RetainManyToOneDBQ7Relation(GetTable(), field));
  if (!relation || !fBase) return;
  VDBTableContext_dbq7* one = _ContextOfTable(relation->GetDestTable());
  if (!one || one == this) return;
  VRefPtr<CDBQ7Record> found;
  if (CDBQ7Record* record = GetCurrentDBQ7Record())
    found = AdoptRef(relation->LoadOneRecord(record, one->IsReadOnly() ? 0 : 1, fBase->GetDBQ7BaseContext()));
  // The "one" side's selection becomes that record alone (or nothing).
  VRefPtr<CDBQ7Selection> selection;
  if (found) {
    selection = AdoptRef(new CDBQ7Selection(relation->GetDestTable(), 4));
    selection->AppendRecordID(found->GetID());
  }
  one->SetDBQ7Selection(selection.Get());
  one->InstallRelatedRecord(found ? 1 : 0, found.Get());
}

// --- the contexts reached ----------------------------------------------------------------

void VDBTableContext_dbq7::_GetAutomaticContexts(bool manyToOne, std::set<VDBTableContext*>& out,
                                                 const VDBTableContext* origin) const {
  if (!fEngineTable || !fBase) return;
  std::vector<VRefPtr<CDBQ7Relation>> relations;
  if (manyToOne) fEngineTable->GetRelationsStartingHere(relations);
  else fEngineTable->GetRelationsEndingHere(relations);
  CDBQ7BaseContext* context = fBase->GetDBQ7BaseContext();
  for (const auto& r : relations) {
    const bool automatic = (manyToOne ? fBase->IsForcedManyToOne() : fBase->IsForcedOneToMany()) ||
                           context->IsRelationAutomatic(*r, manyToOne);
    if (!automatic) continue;
    VDBTableContext_dbq7* other = _ContextOfTable(manyToOne ? r->GetDestTable() : r->GetSourceTable());
    if (!other || other == this || other == origin || out.count(other) || other->IsExcludedFromAutoLinkActivation())
      continue;
    out.insert(other);
    other->_GetAutomaticContexts(manyToOne, out, origin);
  }
}

void VDBTableContext_dbq7::GetAutomaticManyToOneContexts(std::set<VDBTableContext*>& out) const {
  out.clear();
  _GetAutomaticContexts(true, out, this);
}

void VDBTableContext_dbq7::GetAutomaticOneToManyContexts(std::set<VDBTableContext*>& out) const {
  out.clear();
  _GetAutomaticContexts(false, out, this);
}

// --- saving the related "one" records ----------------------------------------------------

bool VDBTableContext_dbq7::_SaveManyToOneLinkedRecords(std::set<VDBTableContext*>& visited) {
  if (!fEngineTable || !fBase) return true;
  std::vector<VRefPtr<CDBQ7Relation>> relations;
  fEngineTable->GetRelationsStartingHere(relations);
  CDBQ7BaseContext* context = fBase->GetDBQ7BaseContext();
  for (const auto& r : relations) {
    if (!fBase->IsForcedManyToOne() && !context->IsRelationAutomatic(*r, true)) continue;
    VDBTableContext_dbq7* one = _ContextOfTable(r->GetDestTable());
    if (!one || one == this || visited.count(one) || one->IsExcludedFromAutoLinkActivation()) continue;
    visited.insert(one);
    if (CDBQ7Record* record = one->GetCurrentDBQ7Record()) {
      if (!one->_SaveRecord(record)) return false;
    }
    if (!one->_SaveManyToOneLinkedRecords(visited)) return false;
  }
  return true;
}

}  // namespace q7

// --- choosing the related record ---------------------------------------------------------

namespace q7 {

bool VDBTableContext_dbq7::ChooseManyToOneRecord(bool activate, sWORD field, bool lookupFlag, sWORD choiceField,
                                                 bool allFields, void* form) {
  std::set<VDBTableContext*> visited{this};
  VRefPtr<CDBQ7Relation> relation = AdoptRef(RetainManyToOneDBQ7Relation(GetTable(), field));
  bool result = true;
  if (relation) {
    VDBTableContext_dbq7* one = _ContextOfTable(relation->GetDestTable());
    const sWORD oneField = sWORD(relation->GetDestField());
    result = _ChooseManyToOneRecord(relation.Get(), activate, one, oneField, choiceField, allFields, form, visited);
    if (result && one && one != this) {
      // The chosen record's value completes the field.
      CDBQ7Record* mine = GetCurrentDBQ7Record();
      CDBQ7Record* theirs = one->GetCurrentDBQ7Record();
      const VValueSingle* value = theirs ? theirs->GetFieldValue(oneField) : nullptr;
      result = mine && value && mine->SetFieldValue(field, *value) == VE_OK && mine->Touch(field) == VE_OK;
    }
  }
  if (activate) _ActivateLinks(false, true, false);
  return result;
}

bool VDBTableContext_dbq7::_ChooseManyToOneRecord(CDBQ7Relation* relation, bool activate, VDBTableContext_dbq7* one,
                                                  sWORD oneField, sWORD choiceField, bool allFields, void* form,
                                                  std::set<VDBTableContext*>& visited) {
  ExcludeFromAutoLinkActivation();
  bool result = true;
  if (one && !visited.count(one)) {
    visited.insert(one);
    CDBQ7Record* record = GetCurrentDBQ7Record();
    VRefPtr<CDBQ7Table> oneTable = one->fEngineTable;
    const VValueSingle* value = record ? record->GetFieldValue(relation->GetSourceField()) : nullptr;
    if (one != this && oneTable && value) {
      // The related "one" records: those whose field holds this record's value.
      VRefPtr<CDBQ7Query> query = AdoptRef(oneTable->NewQuery());
      VRefPtr<CDBQ7Selection> found;
      if (query && query->AddCriteria(oneTable->GetNthField(oneField), DBQ7_Equal, *value) == VE_OK)
        found = AdoptRef(oneTable->ExecuteQueryToSelection(query.Get(), fBase->GetDBQ7BaseContext()));
      if (found) {
        const sLONG count = found->CountRecordsInSelection();
        sLONG position = 0;
        if (count == 0) result = false;
        else if (count == 1) position = 1;
        else position = ChooseRecordInSelection(found.Get(), one->GetTable(), oneField, choiceField, form);
        if (count > 1 && position <= 0) result = false;
        if (result && position >= 1 && one->GotoRecord(found->GetRecordID(position), 0)) {
          one->OneRecordSelect();
          if (allFields) result = one->_ChooseManyToOneRecordAllFields(activate, form, visited);
        }
      }
    }
    if (activate && one != this) one->_ActivateLinks(false, true, allFields);
  }
  IncludeInAutoLinkActivation();
  return result;
}

bool VDBTableContext_dbq7::_ChooseManyToOneRecordAllFields(bool activate, void* form,
                                                           std::set<VDBTableContext*>& visited) {
  if (!fEngineTable || !fBase) return true;
  std::vector<VRefPtr<CDBQ7Relation>> relations;
  fEngineTable->GetRelationsStartingHere(relations);
  for (const auto& r : relations) {
    if (!fBase->IsForcedManyToOne() && !fBase->GetDBQ7BaseContext()->IsRelationAutomatic(*r, true)) continue;
    VDBTableContext_dbq7* one = _ContextOfTable(r->GetDestTable());
    if (!one || one == this) continue;
    VDBQ7TableProxy* choiceTable = nullptr;
    sWORD choiceField = 0;
    GetFieldLinkChoiceField(r.Get(), &choiceTable, &choiceField);
    if (!_ChooseManyToOneRecord(r.Get(), activate, one, sWORD(r->GetDestField()), choiceField, true, form, visited))
      return false;
  }
  return true;
}

}  // namespace q7
