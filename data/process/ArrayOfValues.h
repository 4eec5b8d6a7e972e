// The values of a language array handed to the engine for "field is one of these values"
// queries: toolbox values (signature 'dsvv'), sorted ascending, each bound by the engine.
#pragma once

#include <atomic>
#include <vector>

#include "language/values/cell/ChampVar.h"
#include "platform/dbq7/DBQ7ArrayOfValues.h"

namespace q7 {

class VDBQ7ArrayOfValues : public vkit::DBQ7ArrayOfValues {
 public:
  // A new array (one reference) of the elements 1..n of the array cell; null when the cell
  // is no array or an element has no toolbox form.
  static VDBQ7ArrayOfValues* Create(const champvar& array);

  void Retain() override { fRefs.fetch_add(1, std::memory_order_relaxed); }
  void Release() override {
    if (fRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  bool Find(const vkit::VValueSingle& value) override;
  bool FindWithDataPtr(const void* data) override { return false; }  // values have no raw form here
  const void* GetFirstPtr() override { return nullptr; }
  sLONG Count() override { return sLONG(fValues.size()); }
  const vkit::VValueSingle* GetNthValue(sLONG n) override {
    return n >= 1 && size_t(n) <= fValues.size() ? fValues[size_t(n - 1)].get() : nullptr;
  }
  vkit::VError PutInto(vkit::VStream* stream) override;
  vkit::OsType GetSignature() override { return vkit::FourCC("dsvv"); }
  bool IsAllNull() override;
  bool AtLeastOneNull() override;
  bool CanBeUsedWithIndex() override { return true; }

 private:
  VDBQ7ArrayOfValues() = default;
  ~VDBQ7ArrayOfValues() override = default;

  std::atomic<int> fRefs{1};
  std::vector<vkit::VValueSinglePtr> fValues;
};

}  // namespace q7
