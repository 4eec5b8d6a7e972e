// The engine's view of the arrays of a transfer: one column per array, rows numbered from
// 1 like the array elements, values converted between the language's cells and the
// toolbox's values. The engine fills it from a selection or writes its rows into records.
#pragma once

#include <atomic>
#include <vector>

#include "data/language/VDBTableContext.h"
#include "platform/dbq7/DBQ7CollectionManager.h"

namespace q7 {

class VArrayColumns : public vkit::DBQ7CollectionManager {
 public:
  explicit VArrayColumns(std::vector<FieldAndSourceArray>& columns);
  ~VArrayColumns() override;

  void Retain() override { ++fCount; }
  void Release() override;
  vkit::VError SetCollectionSize(sLONG size, bool clearValues) override;
  sLONG GetCollectionSize() override;
  sLONG GetNumberOfColumns() override { return sLONG(fColumns.size()); }
  bool AcceptRawData() override { return false; }
  vkit::CDBQ7Field* GetColumnRef(sLONG column) override;
  vkit::VError SetNthElement(sLONG row, sLONG column, const vkit::VValueSingle& value) override;
  vkit::VError GetNthElement(sLONG row, sLONG column, vkit::VValueSinglePtr& outValue) override;
  vkit::VError AddOneElement(sLONG column, const vkit::VValueSingle& value) override;
  vkit::OsType GetSignature() override { return vkit::FourCC("dscv"); }
  // The arrays live in this process only: they cannot travel to a server.
  vkit::VError PutInto(vkit::VStream*) override;

 private:
  champvar* _Array(sLONG column) const;

  std::vector<FieldAndSourceArray>& fColumns;
  std::vector<vkit::CDBQ7Field*> fFields;  // retained, by column - 1 (null: record numbers)
  std::atomic<int> fCount{1};
};

}  // namespace q7
