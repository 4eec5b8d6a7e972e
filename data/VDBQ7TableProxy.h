// A table of the structure as the program sees it: its number, its name and the names
// of its fields. Legacy subtables are tables of their own whose proxy knows the parent
// table and the subtable field that leads to them.
#pragma once

#include <map>
#include <vector>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VDBQ7TableProxy : public vkit::VRefCountedObject {
 public:
  VDBQ7TableProxy(vkit::sWORD tableNo, const vkit::VString& name) : fTableNo(tableNo), fName(name) {}

  vkit::sWORD GetTableNo() const { return fTableNo; }
  void GetName(vkit::VString& out) const { out = fName; }
  vkit::sLONG GetFieldCount() const { return vkit::sLONG(fFields.size()); }
  // Field numbers run from 1; an unknown number gives the empty name.
  bool GetFieldName(vkit::sWORD field, vkit::VString& out) const;
  // True when the field exists and is a legacy subtable field.
  bool IsFieldSubTable(vkit::sWORD field) const;
  // The proxy of the subtable a subtable field leads to, or none.
  VDBQ7TableProxy* GetSubTable(vkit::sWORD field) const;
  // The table a subtable belongs to and the field that leads to it (none and 0 for a main table).
  VDBQ7TableProxy* GetParent() const { return fParent; }
  vkit::sWORD GetParentField() const { return fParentField; }

  // Building the structure: fields are numbered in the order they are added.
  vkit::sWORD AddField(const vkit::VString& name);
  vkit::sWORD AddSubTableField(const vkit::VString& name, VDBQ7TableProxy* subTable);

 private:
  struct Field {
    vkit::VString fName;
    vkit::VRefPtr<VDBQ7TableProxy> fSubTable;
  };
  vkit::sWORD fTableNo;
  vkit::VString fName;
  std::vector<Field> fFields;
  VDBQ7TableProxy* fParent = nullptr;  // not owned: the parent owns its subtables
  vkit::sWORD fParentField = 0;
};

}  // namespace q7
