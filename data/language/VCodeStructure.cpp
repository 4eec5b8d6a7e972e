#include "data/language/VCodeStructure.h"

#include "data/TableFunctions.h"
#include "data/TableProxies.h"
#include "data/VDBQ7TableProxy.h"

namespace q7 {

VCodeStructure* VCodeStructure::Get() {
  static VCodeStructure sStructure;
  return &sStructure;
}

const VDBQ7TableProxy* VCodeStructure::GetCritHandle(sLONG table) const { return q7::GetCritHandle(sWORD(table)); }

sLONG VCodeStructure::GetLastTableNo() const { return q7::GetLastTableNo(); }

sWORD VCodeStructure::GetFieldCount(const VDBQ7TableProxy* table) const { return table ? table->GetFieldCount() : 0; }

bool VCodeStructure::HasField(const VDBQ7TableProxy* table, sWORD field) const {
  const critere* entry = table ? table->GetEntry(field) : nullptr;
  return entry && entry->fField;
}

bool VCodeStructure::GetFieldFromCy(const VDBQ7TableProxy* defaultTable, const champoper& token,
                                    const VDBQ7TableProxy** outTable, sWORD* outField) const {
  // Table number at 4 (0: the default table), field at 2; subtable paths are not followed.
  const sWORD tableNo = token.Get<sWORD>(4);
  *outTable = tableNo == 0 ? defaultTable : GetCritHandle(tableNo);
  *outField = token.Get<sWORD>(2);
  return *outTable != nullptr && token.Get<sWORD>(6) == 0;
}

void VCodeStructure::GetFieldName(const VDBQ7TableProxy* table, sWORD field, bool, vkit::VString& outName) const {
  q7::GetFieldName(table, field, outName);
}

void VCodeStructure::GetDecoratedFieldName(const VDBQ7TableProxy* table, sWORD field, bool,
                                           vkit::VString& outName) const {
  q7::GetDecoratedFieldName(table, field, outName);
}

void VCodeStructure::GetDecoratedTableName(const VDBQ7TableProxy* table, bool, vkit::VString& outName) const {
  q7::GetDecoratedTableName(table, outName);
}

bool VCodeStructure::HasDataClass(const vkit::VString& name) const { return q7::FindTableNoByName(name) != 0; }

sLONG VCodeStructure::FindTableNoByName(const vkit::VString& name, bool) const { return q7::FindTableNoByName(name); }

sWORD VCodeStructure::FindFieldNoByName(const VDBQ7TableProxy* table, const vkit::VString& name, bool) const {
  return q7::FindFieldNoByName(table, name);
}

sLONG VCodeStructure::GetTableNo(const VDBQ7TableProxy* table) const { return table ? table->GetTableNo() : 0; }

const VDBQ7TableProxy* VCodeStructure::GetSubtable(const VDBQ7TableProxy* table, sWORD field) const {
  return table ? table->GetSubTable(field) : nullptr;
}

bool VCodeStructure::IsTableInTrash(const VDBQ7TableProxy* table) const { return table && table->IsTrashed(); }

}  // namespace q7
