// Stores into a variable's record made in place, without ReplaceValue: the one way the
// interpreter changes a record's value behind the table's back. Each change is stamped as
// a replacement stamps it, so that whoever keeps the record's stamp sees the change.
#pragma once

#include <cstring>

#include "language/values/cell/ValueKinds.h"
#include "language/values/variables/VQ7Variables.h"

namespace q7 {

// The record's value was changed in place (an element, a character, the current element).
[[gnu::always_inline]] inline void StampChange(AttributedValue& rec) { ++rec.fStamp; }

// A value of one of kStoredInPlaceKinds stored over a value of the same kind: its 8 bytes of
// payload written in place, the change stamped. False, with nothing changed, when there is
// no record or it holds another kind.
[[gnu::always_inline]] inline bool StoreInPlace(AttributedValue* rec, uint8_t kind, const void* payload) {
  if (!rec || rec->fValue.GetKind() != kind) return false;
  std::memcpy(rec->fValue.fPayload, payload, 8);
  StampChange(*rec);
  return true;
}

}  // namespace q7
