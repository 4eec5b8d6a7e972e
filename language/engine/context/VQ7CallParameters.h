// The parameters of a method call as the language context runs them: cell 0 receives
// the result, cells 1 to count - 1 are $1... The list owns its cells and frees them.
#pragma once

#include <vector>

#include "app/processes/IQ7ParameterList.h"
#include "language/values/cell/ChampVar.h"

namespace q7 {

class VQ7CallParameters : public IQ7ParameterList {
 public:
  // parameterCount cells after the result cell, all undefined.
  explicit VQ7CallParameters(sLONG parameterCount = 0);
  ~VQ7CallParameters() override;
  VQ7CallParameters(const VQ7CallParameters&) = delete;
  VQ7CallParameters& operator=(const VQ7CallParameters&) = delete;

  sLONG GetCount() const override { return sLONG(fCells.size()); }
  sLONG GetParameterCount() const { return sLONG(fCells.size()) - 1; }
  champvar* GetCells() { return fCells.data(); }
  champvar& GetResult() { return fCells[0]; }
  // Cell n (0 = result); the list keeps ownership. None out of range.
  champvar* GetCell(sLONG n) { return n >= 0 && n < GetCount() ? &fCells[size_t(n)] : nullptr; }

 private:
  std::vector<champvar> fCells;
};

}  // namespace q7
