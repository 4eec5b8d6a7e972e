// A table context's current record as a self-describing byte buffer and back: a format
// word (2), then for each field that is not null its number (16 bits) and its value with
// its kind (the kind as 16 bits, then the value's stream form), then 0. Integers are in the
// writer's byte order; a reader of the other order sees the word 0x200 and swaps.
#pragma once

#include <cstdint>

#include "platform/bedrock/streams/VMemoryBuffer.h"

namespace q7 {

class VDBTableContext;

enum : int32_t {
  kPackOK = 0,
  kPackNoRecord = -3,    // packing: no table context, no loaded record, or the stream failed
  kUnpackFailed = -4,    // unpacking: no engine record, a format not read here, or bad data
};
// The legacy type code the failing kind reports when no one field failed.
constexpr uint8_t kPackNoField = 12;

// Replaces the buffer's content with the current record packed (emptied on failure before
// any field). After a failed field read it holds the fields before it and the terminator.
int32_t PackRecord(VDBTableContext* context, vkit::VMemoryBuffer<>& buffer);

// Reads the data into a new record of the table (newRecord) or into the current record,
// which becomes current on success. Everything is read and tried on a record of its own
// first: a failure, whatever its cause, leaves the current record as it was. A value the
// field refuses gives the field operation's code with failingKind the field's type code;
// other failures -4 with failingKind 12. Unknown and deleted field numbers are skipped.
// The older fixed record layout (words 1 and 0x100) is not read here: -4.
int32_t UnpackRecord(VDBTableContext* context, const void* data, int32_t length, bool newRecord,
                     uint8_t& failingKind);

}  // namespace q7
