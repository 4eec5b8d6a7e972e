// Result codes of the value layer; command handlers turn them into language errors.
#pragma once

namespace q7 {

enum EDataSourceError : int {
  kDS_OK = 0,
  kDS_WrongKind = -2,        // not a value of a usable kind, or no conversion
  kDS_MemoryFull = -3,       // growing a block or converting a text failed
  kDS_NotAvailable = -4,     // a toolbox value could not take or give the bytes
  kDS_InvalidArgument = -5,  // a negative count or position, a fixed length outside 1 to 255
  kDS_OutOfRange = -7,       // an element or character number outside the value
  kDS_NoChar = -8,           // no character to store
};

}  // namespace q7
