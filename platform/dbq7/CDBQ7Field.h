// A field of an engine table (its definition; values live in records).
#pragma once

#include "platform/bedrock/kernel/VObject.h"
#include "platform/dbq7/DBQ7Definition.h"

namespace vkit {

class CDBQ7Table;
class CDBQ7BaseContext;
class CDBQ7Index;
class CDBQ7Relation;
class VValueBag;

class CDBQ7Field : public VRefCountedObject {
 public:
  CDBQ7Field(CDBQ7Table* table, const DBQ7FieldDef& def) : fTable(table), fDef(def) {}

  CDBQ7Table* GetOwner() const { return fTable; }
  sLONG GetPosInRec() const { return fDef.fNumber; }
  sLONG GetNum() const { return fDef.fNumber; }
  void GetName(VString& out) const { out = fDef.fName; }
  const VString& GetName() const { return fDef.fName; }
  const VUUID& GetUUID() const { return fDef.fUUID; }
  sWORD GetTyp() const { return fDef.fKind; }
  sLONG GetLimitingLength() const { return fDef.fLength; }
  bool IsUnique() const { return fDef.fUnique; }
  bool IsNeverNull() const { return fDef.fNotNull; }
  bool IsIndexable() const { return fDef.fKind != DBQ7_Blob && fDef.fKind != DBQ7_BlobField && fDef.fKind != DBQ7_Picture; }
  bool IsIndexed() const { return fIndexed; }
  sLONG GetStamp() const { return fStamp; }
  const DBQ7FieldDef& GetDefinition() const { return fDef; }
  // How the values are kept: DBQ7_UUID for an alpha field stored as a UUID (key
  // store_as_UUID of its extra properties), else the field's kind.
  sWORD GetStorageKind() const;
  bool IsIndexedOrPending() const { return fIndexed; }
  // Key styled_text of the extra properties.
  bool IsStyledText() const;
  VValueBag* RetainExtraProperties(CDBQ7BaseContext* context = nullptr, VError* outErr = nullptr) const;
  VError SetExtraProperties(const VValueBag* bag, CDBQ7BaseContext* context = nullptr);
  // A subtable field (kind 15): the relation from the subtable's key field (kind 16) to it.
  CDBQ7Relation* RetainSubTableRelation() const;
  // The relation that starts at this field toward its "one" table.
  CDBQ7Relation* RetainManyToOneRelation() const;
  // The one-field index of this field, retained; null when it has none.
  CDBQ7Index* RetainIndex() const;

  // Engine side.
  void _SetIndexed(bool v) { fIndexed = v; }
  void _SetStamp(sLONG s) { fStamp = s; }
  bool IsText() const { return fDef.fKind == DBQ7_String || fDef.fKind == DBQ7_Text || fDef.fKind == DBQ7_Object; }

 private:
  CDBQ7Table* fTable;  // the table owns its fields
  DBQ7FieldDef fDef;
  bool fIndexed = false;
  sLONG fStamp = 1;
};

}  // namespace vkit
