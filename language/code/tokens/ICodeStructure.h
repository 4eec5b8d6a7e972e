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
};

// The application database's structure (borrowed; null when none is installed).
ICodeStructure* GetCodeStructure();
void SetCodeStructure(ICodeStructure* structure);

}  // namespace q7
