#include "data/VDBQ7TableProxy.h"

namespace q7 {

bool VDBQ7TableProxy::GetFieldName(vkit::sWORD field, vkit::VString& out) const {
  out.Clear();
  if (field < 1 || field > GetFieldCount()) return false;
  out = fFields[size_t(field - 1)].fName;
  return true;
}

bool VDBQ7TableProxy::IsFieldSubTable(vkit::sWORD field) const { return GetSubTable(field) != nullptr; }

VDBQ7TableProxy* VDBQ7TableProxy::GetSubTable(vkit::sWORD field) const {
  if (field < 1 || field > GetFieldCount()) return nullptr;
  return fFields[size_t(field - 1)].fSubTable.Get();
}

vkit::sWORD VDBQ7TableProxy::AddField(const vkit::VString& name) {
  fFields.push_back({name, {}});
  return vkit::sWORD(fFields.size());
}

vkit::sWORD VDBQ7TableProxy::AddSubTableField(const vkit::VString& name, VDBQ7TableProxy* subTable) {
  fFields.push_back({name, vkit::VRefPtr<VDBQ7TableProxy>(subTable)});
  subTable->fParent = this;
  subTable->fParentField = vkit::sWORD(fFields.size());
  return subTable->fParentField;
}

}  // namespace q7
