// A many-to-one relation between a field of the "many" table and a field of the "one" table,
// with its automatic-loading settings in each direction.
#pragma once

#include "platform/bedrock/kernel/VObject.h"
#include "platform/dbq7/DBQ7Definition.h"
#include "platform/dbq7/DBQ7Values.h"

namespace vkit {

class CDBQ7Base;
class CDBQ7BaseContext;
class CDBQ7Field;
class CDBQ7Record;
class CDBQ7Selection;

class CDBQ7Relation : public VRefCountedObject {
 public:
  CDBQ7Relation(sLONG number, const DBQ7RelationDef& def) : fNumber(number), fDef(def) {}

  sLONG GetNum() const { return fNumber; }
  const DBQ7RelationDef& GetDefinition() const { return fDef; }
  sLONG GetSourceTable() const { return fDef.fSourceTable; }
  sLONG GetSourceField() const { return fDef.fSourceField; }
  sLONG GetDestTable() const { return fDef.fDestTable; }
  sLONG GetDestField() const { return fDef.fDestField; }
  // The source ("many") and destination ("one") fields in a base, retained; null when gone.
  CDBQ7Field* RetainSourceField(const CDBQ7Base* base) const;
  CDBQ7Field* RetainDestinationField(const CDBQ7Base* base) const;
  bool IsAutoLoadNto1() const { return fDef.fAutoManyToOne; }
  bool IsAutoLoad1toN() const { return fDef.fAutoOneToMany; }
  void SetAutoLoadNto1(bool v) { fDef.fAutoManyToOne = v; }
  void SetAutoLoad1toN(bool v) { fDef.fAutoOneToMany = v; }

  // The "one" record that a record of the source table points to (the lowest record number
  // when several match), loaded with lockMode; null with outErr VE_OK when there is none.
  CDBQ7Record* LoadOneRecord(CDBQ7Record* manyRecord, sLONG lockMode, CDBQ7BaseContext* context,
                             VError* outErr = nullptr, bool* outReadOnly = nullptr) const;
  // The records of the source table that point to a record of the destination table
  // (record-number order; empty when its field is null).
  CDBQ7Selection* RetainManySelection(CDBQ7Record* oneRecord, CDBQ7BaseContext* context, VError* outErr = nullptr) const;
  // The same for a value of the destination field (null: an empty selection).
  CDBQ7Selection* RetainManySelectionForValue(const VValueSingle* value, CDBQ7BaseContext* context,
                                              VError* outErr = nullptr) const;

 private:
  sLONG fNumber;
  DBQ7RelationDef fDef;
};

}  // namespace vkit
