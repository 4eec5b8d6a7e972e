// What records need of a process's state for one table: the table and its null record.
// The table contexts of the data commands (selection, current record, record stacks) build
// on it.
#pragma once

#include "data/VDBQ7TableProxy.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

class VDBRecord;

class VDBTableContext : public vkit::VRefCountedObject {
 public:
  explicit VDBTableContext(VDBQ7TableProxy* table) : fTable(table) {}
  ~VDBTableContext() override;

  VDBQ7TableProxy* GetTable() const { return fTable; }
  // The record that stands for "no record", made once and kept as long as the context.
  VDBRecord* GetDefaultNullRecord();

 private:
  VDBQ7TableProxy* fTable;  // proxies live as long as their database
  VDBRecord* fNullRecord = nullptr;
};

}  // namespace q7
