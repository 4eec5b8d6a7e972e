// What token code asks of the structure (the database access layer): tables by number,
// field existence, and the names as code writes them. Tables are designated by the
// database layer's table proxies, opaque here. The application installs it when a
// structure opens; without one, field tokens write nothing.
#pragma once

#include "language/code/tokens/TokenFormula.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VDBQ7TableProxy;

class ICodeStructure {
 public:
  virtual ~ICodeStructure() = default;
  // The proxy of a table number, null when there is none.
  virtual const VDBQ7TableProxy* GetCritHandle(sLONG table) const = 0;
  virtual sLONG GetLastTableNo() const = 0;
  virtual sWORD GetFieldCount(const VDBQ7TableProxy* table) const = 0;
  // False for a deleted field.
  virtual bool HasField(const VDBQ7TableProxy* table, sWORD field) const = 0;
  // Resolves a field token's subtable path from its table (0: the default table).
  virtual bool GetFieldFromCy(const VDBQ7TableProxy* defaultTable, const champoper& fieldToken,
                              const VDBQ7TableProxy** outTable, sWORD* outField) const = 0;
  // Names; `virtualNames` asks for the virtual structure's names.
  virtual void GetFieldName(const VDBQ7TableProxy* table, sWORD field, bool virtualNames,
                            vkit::VString& outName) const = 0;
  // "[Table]Field".
  virtual void GetDecoratedFieldName(const VDBQ7TableProxy* table, sWORD field, bool virtualNames,
                                     vkit::VString& outName) const = 0;
  // "[Table]".
  virtual void GetDecoratedTableName(const VDBQ7TableProxy* table, bool virtualNames,
                                     vkit::VString& outName) const = 0;
  // Whether the database engine knows a data class of that name.
  virtual bool HasDataClass(const vkit::VString& name) const = 0;

  // What the line parser asks to resolve names (0 or null when the name is unknown).
  // With `virtualNames` the virtual structure's names are accepted besides the own ones.
  virtual sLONG FindTableNoByName(const vkit::VString& name, bool virtualNames) const { return 0; }
  virtual sWORD FindFieldNoByName(const VDBQ7TableProxy* table, const vkit::VString& name,
                                  bool virtualNames) const {
    return 0;
  }
  // The table number of a proxy, 0 when unknown.
  virtual sLONG GetTableNo(const VDBQ7TableProxy* table) const { return 0; }
  // The subtable of a subtable field; null for any other field.
  virtual const VDBQ7TableProxy* GetSubtable(const VDBQ7TableProxy* table, sWORD field) const { return nullptr; }
  // Tables in the trash are not offered by code tips.
  virtual bool IsTableInTrash(const VDBQ7TableProxy* table) const { return false; }
};

// The application database's structure (borrowed; null when none is installed).
ICodeStructure* GetCodeStructure();
void SetCodeStructure(ICodeStructure* structure);

}  // namespace q7
