// The virtual structure: the tables to show to the user, in the order given, with their
// user-visible names, and for each the fields to show with theirs. Filled by the title
// commands; read by every list, menu and editor that shows tables and fields, and by the
// code parser in virtual-structure mode. A database holds two (display and code), in
// memory only. Until the first table-titles call only listed tables are renamed or
// filtered; from then on a table not listed is hidden.
//
// Shared by all processes without a lock: a table-titles call builds the whole new list
// before it swaps it in, and entries are reference counted.
#pragma once

#include <vector>

#include "data/VDBQ7TableProxy.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

struct StVirtualField {
  vkit::VString fName;
  sWORD fField = 0;
};

class VectorOfStVirtualField : public vkit::VRefCountedObject, public std::vector<StVirtualField> {};

struct StVirtualTable {
  vkit::VString fName;
  VDBQ7TableProxy* fTable = nullptr;
};

class VVirtualTable : public vkit::VRefCountedObject {
 public:
  VVirtualTable(VDBQ7TableProxy* table, const vkit::VString& name, VectorOfStVirtualField* fields);

  VDBQ7TableProxy* GetTable() const { return fTable; }
  const vkit::VString& GetVirtualName() const { return fName; }
  VectorOfStVirtualField* GetFields() const { return fFields.Get(); }
  const std::vector<sWORD>& GetCapturedFields() const { return fValidFields; }

  void GetTableName(vkit::VString& out) const;
  void GetFieldName(sWORD field, vkit::VString& out) const;
  sWORD FindFieldNoByVirtualName(const vkit::VString& name) const;
  bool IsFieldValid(sWORD field) const;
  // The next field of the entry's order after the one at index (an index in the field
  // list, 1-based, or without list a field number); 0 at the end.
  sWORD GetNextFieldIndex(sWORD index) const;

 private:
  VDBQ7TableProxy* fTable;  // not retained: proxies live as long as their database
  vkit::VString fName;
  vkit::VRefPtr<VectorOfStVirtualField> fFields;
  std::vector<sWORD> fValidFields;
};

class VVirtualStructure : public vkit::VObject {
 public:
  bool SetVirtualTables(const std::vector<StVirtualTable>& tables);
  bool SetVirtualFields(VDBQ7TableProxy* table, VectorOfStVirtualField* fields);

  bool IsDefinedForTablesOrFields() const { return fTablesDefined || !fTables.empty(); }
  bool AreTablesDefined() const { return fTablesDefined; }
  VVirtualTable* RetainVirtualTable(const VDBQ7TableProxy* table) const;
  VVirtualTable* RetainNthVirtualTable(sLONG position) const;
  VDBQ7TableProxy* GetNthTable(sLONG position) const;
  sLONG GetNextTableIndex(sLONG index) const;
  void GetTableName(const VDBQ7TableProxy* table, vkit::VString& out) const;
  void GetFieldName(const VDBQ7TableProxy* table, sWORD field, vkit::VString& out) const;
  sWORD FindTableNoByVirtualName(const vkit::VString& name) const;
  sWORD FindFieldNoByVirtualName(const VDBQ7TableProxy* table, const vkit::VString& name) const;
  bool IsFieldValid(const VDBQ7TableProxy* table, sWORD field) const;
  bool IsTableVisible(const VDBQ7TableProxy* table, bool withFields) const;

 private:
  std::vector<vkit::VRefPtr<VVirtualTable>> fTables;
  bool fTablesDefined = false;
};

// The tables of a structure in its order (all existing tables without one).
class VVirtualTableIterator : public vkit::VObject {
 public:
  explicit VVirtualTableIterator(const VVirtualStructure* structure);
  VDBQ7TableProxy* GetTable() const { return fTable; }
  void GetTableName(vkit::VString& out) const;
  VVirtualTableIterator& operator++();
  explicit operator bool() const { return fTable != nullptr; }

 private:
  const VVirtualStructure* fStructure = nullptr;  // kept only when its tables are defined
  VDBQ7TableProxy* fTable = nullptr;
  sLONG fIndex = 0;
};

// The fields of a table in a structure's order.
class VVirtualFieldIterator : public vkit::VObject {
 public:
  VVirtualFieldIterator(const VDBQ7TableProxy* table, const VVirtualStructure* structure);
  sWORD GetField() const { return fField; }
  void GetFieldName(vkit::VString& out) const;
  VVirtualFieldIterator& operator++();
  explicit operator bool() const { return fField != 0; }

 private:
  const VDBQ7TableProxy* fTable;
  vkit::VRefPtr<VVirtualTable> fEntry;
  sWORD fIndex = 0;
  sWORD fField = 0;
  std::vector<sWORD> fFields;
  size_t fPos = 0;
};

// The running database's structures: false the display structure, true the code one.
VVirtualStructure* GetVirtualStructure(bool code);

void GetVirtualTableName(const VDBQ7TableProxy* table, vkit::VString& out, bool code);
void GetVirtualFieldName(const VDBQ7TableProxy* table, sWORD field, vkit::VString& out, bool code);
void GetVirtualDecoratedTableName(const VDBQ7TableProxy* table, vkit::VString& out, bool code);
void GetVirtualDecoratedFieldName(const VDBQ7TableProxy* table, sWORD field, vkit::VString& out, bool code);
sWORD FindTableNoByVirtualName(const vkit::VString& name, bool code);
sWORD FindFieldNoByVirtualName(const VDBQ7TableProxy* table, const vkit::VString& name, bool code);
bool IsVirtualTableVisible(const VDBQ7TableProxy* table, bool withFields);
bool IsVirtualFieldValid(const VDBQ7TableProxy* table, sWORD field);
// What a user may see; the Design environment's process also sees invisible and trashed
// tables and fields.
void GetVisibleTables(std::vector<VDBQ7TableProxy*>& out, bool useVirtual);
void GetVisibleFields(const VDBQ7TableProxy* table, std::vector<sWORD>& out, bool useVirtual);

}  // namespace q7
