// The structure as method code sees it, over the running application's table proxies:
// tables and fields by number and by name, and their names as code writes them. The
// database application installs it (SetCodeStructure) when a structure opens, so that
// method text can name fields and field tokens print back.
#pragma once

#include "language/code/tokens/ICodeStructure.h"

namespace q7 {

class VCodeStructure : public ICodeStructure {
 public:
  const VDBQ7TableProxy* GetCritHandle(sLONG table) const override;
  sLONG GetLastTableNo() const override;
  sWORD GetFieldCount(const VDBQ7TableProxy* table) const override;
  bool HasField(const VDBQ7TableProxy* table, sWORD field) const override;
  bool GetFieldFromCy(const VDBQ7TableProxy* defaultTable, const champoper& fieldToken,
                      const VDBQ7TableProxy** outTable, sWORD* outField) const override;
  void GetFieldName(const VDBQ7TableProxy* table, sWORD field, bool virtualNames,
                    vkit::VString& outName) const override;
  void GetDecoratedFieldName(const VDBQ7TableProxy* table, sWORD field, bool virtualNames,
                             vkit::VString& outName) const override;
  void GetDecoratedTableName(const VDBQ7TableProxy* table, bool virtualNames, vkit::VString& outName) const override;
  bool HasDataClass(const vkit::VString& name) const override;
  sLONG FindTableNoByName(const vkit::VString& name, bool virtualNames) const override;
  sWORD FindFieldNoByName(const VDBQ7TableProxy* table, const vkit::VString& name, bool virtualNames) const override;
  sLONG GetTableNo(const VDBQ7TableProxy* table) const override;
  const VDBQ7TableProxy* GetSubtable(const VDBQ7TableProxy* table, sWORD field) const override;
  bool IsTableInTrash(const VDBQ7TableProxy* table) const override;

  static VCodeStructure* Get();
};

}  // namespace q7
