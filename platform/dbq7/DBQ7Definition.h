// The definition of a structure (tables, fields, relations, indexes), as the structure
// definition file describes it. The catalogue is built from it and can be read back into it.
#pragma once

#include <vector>

#include "platform/dbq7/DBQ7Types.h"

namespace vkit {

struct DBQ7FieldDef {
  sLONG fNumber = 0;            // 0: the next free number
  VString fName;
  sWORD fKind = DBQ7_Long;
  sLONG fLength = 0;            // declared length of an alpha field (0: none)
  bool fUnique = false;
  bool fNotNull = false;
  bool fIndexed = false;        // a one-field index is built with the table
  VUUID fUUID;               // null: a new one
};

struct DBQ7TableDef {
  sLONG fNumber = 0;            // 0: the next free number
  VString fName;
  VUUID fUUID;
  std::vector<DBQ7FieldDef> fFields;
  std::vector<sLONG> fPrimaryKey;   // field numbers of the primary key, in order (empty: none)
};

// A many-to-one relation from a field of the "many" table to a field of the "one" table.
struct DBQ7RelationDef {
  VString fName;                // name of the N->1 direction
  VString fOppositeName;        // name of the 1->N direction
  sLONG fSourceTable = 0, fSourceField = 0;
  sLONG fDestTable = 0, fDestField = 0;
  bool fAutoManyToOne = false;
  bool fAutoOneToMany = false;
};

struct DBQ7IndexDef {
  VString fName;
  sLONG fKind = 1;              // 1: ordinary (B-tree); 3: keyword
  bool fUnique = false;
  sLONG fTable = 0;
  std::vector<sLONG> fFields;
};

struct DBQ7StructureDef {
  VUUID fUUID;               // null: a new one
  VString fCollationLocale;
  std::vector<DBQ7TableDef> fTables;
  std::vector<DBQ7RelationDef> fRelations;
  std::vector<DBQ7IndexDef> fIndexes;
};

}  // namespace vkit
