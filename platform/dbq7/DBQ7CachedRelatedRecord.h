// A record loaded with another because an automatic relation links them: the related
// table, its record (null when there is none) and its selection (the one record, or the
// "many" records of a one-to-many relation).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/dbq7/CDBQ7Record.h"
#include "platform/dbq7/CDBQ7Selection.h"

namespace vkit {

struct CachedRelatedRecord {
  sLONG fTable = 0;
  VRefPtr<CDBQ7Record> fRecord;
  VRefPtr<CDBQ7Selection> fSelection;
};

// How each table's related records are opened, by table number - 1: 1 for writing, 0 for
// reading, 255 not at all (the table is left out). Tables past the end are opened for writing.
using DBQ7TableReadOnlyStates = std::vector<uint8_t>;

}  // namespace vkit
