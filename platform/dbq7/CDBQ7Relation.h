// A many-to-one relation between a field of the "many" table and a field of the "one" table,
// with its automatic-loading settings in each direction.
#pragma once

#include "platform/bedrock/kernel/VObject.h"
#include "platform/dbq7/DBQ7Definition.h"

namespace vkit {

class CDBQ7Relation : public VRefCountedObject {
 public:
  CDBQ7Relation(sLONG number, const DBQ7RelationDef& def) : fNumber(number), fDef(def) {}

  sLONG GetNum() const { return fNumber; }
  const DBQ7RelationDef& GetDefinition() const { return fDef; }
  sLONG GetSourceTable() const { return fDef.fSourceTable; }
  sLONG GetSourceField() const { return fDef.fSourceField; }
  sLONG GetDestTable() const { return fDef.fDestTable; }
  sLONG GetDestField() const { return fDef.fDestField; }
  bool IsAutoLoadNto1() const { return fDef.fAutoManyToOne; }
  bool IsAutoLoad1toN() const { return fDef.fAutoOneToMany; }
  void SetAutoLoadNto1(bool v) { fDef.fAutoManyToOne = v; }
  void SetAutoLoad1toN(bool v) { fDef.fAutoOneToMany = v; }

 private:
  sLONG fNumber;
  DBQ7RelationDef fDef;
};

}  // namespace vkit
