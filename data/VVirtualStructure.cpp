#include "data/VVirtualStructure.h"

#include <algorithm>

#include "app/processes/VQ7ProcessGlobals.h"
#include "data/TableFunctions.h"
#include "data/TableProxies.h"

namespace q7 {

using namespace vkit;

namespace {

bool SameName(const VString& a, const VString& b) { return a.EqualToString_Like(b, false); }

bool HasField(const VDBQ7TableProxy* table, sWORD field) {
  const critere* e = table ? table->GetEntry(field) : nullptr;
  return e && e->fField;
}

bool IsDesignProcess() { return theprocessid == structprocess; }

}  // namespace

// --- entries --------------------------------------------------------------------------

VVirtualTable::VVirtualTable(VDBQ7TableProxy* table, const VString& name, VectorOfStVirtualField* fields)
    : fTable(table), fName(name), fFields(fields) {
  if (!fFields && fTable) fTable->GetValidFields(fValidFields);
}

void VVirtualTable::GetTableName(VString& out) const {
  if (!fName.IsEmpty()) out = fName;
  else q7::GetName(fTable, out);
}

void VVirtualTable::GetFieldName(sWORD field, VString& out) const {
  if (!fFields) { q7::GetFieldName(fTable, field, out); return; }
  out.Clear();
  for (const StVirtualField& f : *fFields)
    if (f.fField == field) { out = f.fName; return; }
}

sWORD VVirtualTable::FindFieldNoByVirtualName(const VString& name) const {
  if (!fFields) return FindFieldNoByName(fTable, name);
  for (const StVirtualField& f : *fFields)
    if (SameName(f.fName, name)) return f.fField;
  return 0;
}

bool VVirtualTable::IsFieldValid(sWORD field) const {
  if (fFields && std::none_of(fFields->begin(), fFields->end(), [&](const StVirtualField& f) { return f.fField == field; }))
    return false;
  return HasField(fTable, field);
}

sWORD VVirtualTable::GetNextFieldIndex(sWORD index) const {
  if (fFields) return index >= 0 && size_t(index) < fFields->size() ? sWORD(index + 1) : 0;
  for (sWORD n : fValidFields)
    if (n > index) return n;
  return 0;
}

// --- the structure --------------------------------------------------------------------

bool VVirtualStructure::SetVirtualTables(const std::vector<StVirtualTable>& tables) {
  std::vector<VRefPtr<VVirtualTable>> list;
  for (const StVirtualTable& t : tables) {
    VRefPtr<VVirtualTable> old = AdoptRef(RetainVirtualTable(t.fTable));
    list.push_back(AdoptRef(new VVirtualTable(t.fTable, t.fName, old ? old->GetFields() : nullptr)));
  }
  fTables.swap(list);
  fTablesDefined = true;
  return true;
}

bool VVirtualStructure::SetVirtualFields(VDBQ7TableProxy* table, VectorOfStVirtualField* fields) {
  for (auto& entry : fTables)
    if (entry->GetTable() == table) {
      VString name;
      entry->GetTableName(name);
      entry = AdoptRef(new VVirtualTable(table, name, fields));
      return true;
    }
  fTables.push_back(AdoptRef(new VVirtualTable(table, VString(), fields)));
  return true;
}

VVirtualTable* VVirtualStructure::RetainVirtualTable(const VDBQ7TableProxy* table) const {
  for (const auto& entry : fTables)
    if (entry->GetTable() == table) { entry->Retain(); return entry.Get(); }
  return nullptr;
}

VVirtualTable* VVirtualStructure::RetainNthVirtualTable(sLONG position) const {
  if (position < 1 || size_t(position) > fTables.size()) return nullptr;
  VVirtualTable* entry = fTables[size_t(position - 1)].Get();
  entry->Retain();
  return entry;
}

VDBQ7TableProxy* VVirtualStructure::GetNthTable(sLONG position) const {
  if (!fTablesDefined) return position >= 1 && position <= 32767 ? GetCritHandle(sWORD(position)) : nullptr;
  if (position < 1 || size_t(position) > fTables.size()) return nullptr;
  return fTables[size_t(position - 1)]->GetTable();
}

sLONG VVirtualStructure::GetNextTableIndex(sLONG index) const {
  if (!fTablesDefined) return index >= 0 && index < 32767 ? GetNextTableNo(sWORD(index)) : 0;
  return index >= 0 && size_t(index) < fTables.size() ? index + 1 : 0;
}

void VVirtualStructure::GetTableName(const VDBQ7TableProxy* table, VString& out) const {
  if (VRefPtr<VVirtualTable> entry = AdoptRef(RetainVirtualTable(table))) entry->GetTableName(out);
  else if (fTablesDefined) out.Clear();
  else q7::GetName(table, out);
}

void VVirtualStructure::GetFieldName(const VDBQ7TableProxy* table, sWORD field, VString& out) const {
  if (VRefPtr<VVirtualTable> entry = AdoptRef(RetainVirtualTable(table))) entry->GetFieldName(field, out);
  else if (fTablesDefined) out.Clear();
  else q7::GetFieldName(table, field, out);
}

sWORD VVirtualStructure::FindTableNoByVirtualName(const VString& name) const {
  if (!fTablesDefined) return FindTableNoByName(name);
  for (const auto& entry : fTables)
    if (SameName(entry->GetVirtualName(), name)) return GetTableNo(entry->GetTable());
  return 0;
}

sWORD VVirtualStructure::FindFieldNoByVirtualName(const VDBQ7TableProxy* table, const VString& name) const {
  if (VRefPtr<VVirtualTable> entry = AdoptRef(RetainVirtualTable(table))) return entry->FindFieldNoByVirtualName(name);
  return fTablesDefined ? 0 : FindFieldNoByName(table, name);
}

bool VVirtualStructure::IsFieldValid(const VDBQ7TableProxy* table, sWORD field) const {
  if (VRefPtr<VVirtualTable> entry = AdoptRef(RetainVirtualTable(table))) return entry->IsFieldValid(field);
  return !fTablesDefined && HasField(table, field);
}

bool VVirtualStructure::IsTableVisible(const VDBQ7TableProxy* table, bool withFields) const {
  if (!table) return false;
  VRefPtr<VVirtualTable> entry = AdoptRef(RetainVirtualTable(table));
  if (!entry && fTablesDefined) return false;
  if (!table->IsVisible() || table->IsTrashed()) return false;
  if (!withFields) return true;
  for (VVirtualFieldIterator it(table, this); it; ++it)
    if (IsFieldVisible(table, it.GetField())) return true;
  return false;
}

// --- iterators ------------------------------------------------------------------------

VVirtualTableIterator::VVirtualTableIterator(const VVirtualStructure* structure)
    : fStructure(structure && structure->AreTablesDefined() ? structure : nullptr) {
  fIndex = fStructure ? (fStructure->GetNextTableIndex(0)) : GetFirstTableNo();
  fTable = fIndex == 0 ? nullptr : fStructure ? fStructure->GetNthTable(fIndex) : GetCritHandle(sWORD(fIndex));
}

void VVirtualTableIterator::GetTableName(VString& out) const {
  if (fStructure) fStructure->GetTableName(fTable, out);
  else q7::GetName(fTable, out);
}

VVirtualTableIterator& VVirtualTableIterator::operator++() {
  if (!fTable) return *this;
  fIndex = fStructure ? fStructure->GetNextTableIndex(fIndex) : GetNextTableNo(sWORD(fIndex));
  fTable = fIndex == 0 ? nullptr : fStructure ? fStructure->GetNthTable(fIndex) : GetCritHandle(sWORD(fIndex));
  return *this;
}

VVirtualFieldIterator::VVirtualFieldIterator(const VDBQ7TableProxy* table, const VVirtualStructure* structure)
    : fTable(table) {
  bool own = true;  // iterate the table's own valid fields
  if (structure && table && (structure->AreTablesDefined() || structure->IsDefinedForTablesOrFields())) {
    fEntry = AdoptRef(structure->RetainVirtualTable(table));
    if (fEntry) own = false;
    else if (structure->AreTablesDefined() && !table->IsSubTableProxy()) return;  // a hidden table
  }
  if (!own) {
    if (VectorOfStVirtualField* list = fEntry->GetFields()) {
      fIndex = list->empty() ? 0 : 1;
      fField = fIndex ? (*list)[0].fField : 0;
    } else {
      fFields = fEntry->GetCapturedFields();
      fField = fFields.empty() ? 0 : fFields[0];
    }
    return;
  }
  if (table) table->GetValidFields(fFields);
  fField = fFields.empty() ? 0 : fFields[0];
}

void VVirtualFieldIterator::GetFieldName(VString& out) const {
  if (fEntry) fEntry->GetFieldName(fField, out);
  else q7::GetFieldName(fTable, fField, out);
}

VVirtualFieldIterator& VVirtualFieldIterator::operator++() {
  if (fField == 0) return *this;
  if (fEntry && fEntry->GetFields()) {
    fIndex = fEntry->GetNextFieldIndex(fIndex);
    fField = fIndex ? (*fEntry->GetFields())[size_t(fIndex - 1)].fField : 0;
  } else {
    if (fPos < fFields.size()) ++fPos;
    fField = fPos < fFields.size() ? fFields[fPos] : 0;
  }
  return *this;
}

// --- the running database's structures ------------------------------------------------

VVirtualStructure* GetVirtualStructure(bool code) {
  VDBQ7TableProxyList* tables = GetApplicationTables();
  return tables ? &tables->GetVirtualStructure(code) : nullptr;
}

void GetVirtualTableName(const VDBQ7TableProxy* table, VString& out, bool code) {
  if (VVirtualStructure* s = GetVirtualStructure(code)) s->GetTableName(table, out);
  else GetName(table, out);
}

void GetVirtualFieldName(const VDBQ7TableProxy* table, sWORD field, VString& out, bool code) {
  if (VVirtualStructure* s = GetVirtualStructure(code)) s->GetFieldName(table, field, out);
  else GetFieldName(table, field, out);
}

void GetVirtualDecoratedTableName(const VDBQ7TableProxy* table, VString& out, bool code) {
  VString name;
  sWORD field = 0;
  if (const VDBQ7TableProxy* master = GetMasterCritHandle(table, &field)) {
    GetVirtualTableName(master, name, code);
    VString fieldName;
    GetVirtualFieldName(master, field, fieldName, code);
    out = VString("[") + name + VString("]") + fieldName;
  } else {
    GetVirtualTableName(table, name, code);
    out = VString("[") + name + VString("]");
  }
}

void GetVirtualDecoratedFieldName(const VDBQ7TableProxy* table, sWORD field, VString& out, bool code) {
  GetVirtualDecoratedTableName(table, out, code);
  if (table && table->IsSubTableProxy()) out += VString("'");
  VString name;
  if (field != 0) GetVirtualFieldName(table, field, name, code);
  out += name;
}

sWORD FindTableNoByVirtualName(const VString& name, bool code) {
  VVirtualStructure* s = GetVirtualStructure(code);
  return s ? s->FindTableNoByVirtualName(name) : FindTableNoByName(name);
}

sWORD FindFieldNoByVirtualName(const VDBQ7TableProxy* table, const VString& name, bool code) {
  VVirtualStructure* s = GetVirtualStructure(code);
  return s ? s->FindFieldNoByVirtualName(table, name) : FindFieldNoByName(table, name);
}

bool IsVirtualTableVisible(const VDBQ7TableProxy* table, bool withFields) {
  VVirtualStructure* s = GetVirtualStructure(false);
  return s ? s->IsTableVisible(table, withFields) : IsTableVisibleToUser(table, withFields);
}

bool IsVirtualFieldValid(const VDBQ7TableProxy* table, sWORD field) {
  VVirtualStructure* s = GetVirtualStructure(false);
  return s ? s->IsFieldValid(table, field) : HasField(table, field);
}

void GetVisibleTables(std::vector<VDBQ7TableProxy*>& out, bool useVirtual) {
  out.clear();
  const bool design = IsDesignProcess();
  for (VVirtualTableIterator it(useVirtual ? GetVirtualStructure(false) : nullptr); it; ++it)
    if (design || (it.GetTable()->IsVisible() && !it.GetTable()->IsTrashed())) out.push_back(it.GetTable());
}

void GetVisibleFields(const VDBQ7TableProxy* table, std::vector<sWORD>& out, bool useVirtual) {
  out.clear();
  const bool design = IsDesignProcess();
  for (VVirtualFieldIterator it(table, useVirtual ? GetVirtualStructure(false) : nullptr); it; ++it)
    if (design || IsFieldVisible(table, it.GetField())) out.push_back(it.GetField());
}

}  // namespace q7
