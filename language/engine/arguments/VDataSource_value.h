// Data sources over a value cell: a read-only one for an evaluated argument (reads
// convert, writes are refused) and a writable one for a cell the command may overwrite
// in place, or for the command's result cell.
#pragma once

#include "language/engine/arguments/VDataSource.h"

namespace q7 {

class VDataSource_value : public VDataSource {
 public:
  VDataSource_value(champvar* cell, unsigned options, bool inPlace = false)
      : VDataSource(options), fCell(cell), fInPlace(inPlace) {}
  uint8_t GetValueKind() override { return fCell->GetKind(); }
  int GetValue(champvar& out) override;
  // An undefined cell takes the value's kind; a defined one keeps its kind and converts.
  int SetValue(champvar& value) override;
  bool IsWritingInPlace() const override { return fInPlace; }

 protected:
  champvar* fCell;

 private:
  bool fInPlace;
};

class VDataSource_const_value : public VDataSource_value {
 public:
  VDataSource_const_value(const champvar* cell, unsigned options)
      : VDataSource_value(const_cast<champvar*>(cell), options) {}
  int SetValue(champvar& value) override;
};

}  // namespace q7
