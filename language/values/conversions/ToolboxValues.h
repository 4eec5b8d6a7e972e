// Value cells to and from the toolbox's typed values (vkit::VValueSingle). A null
// toolbox value becomes the empty value of the corresponding cell kind.
#pragma once

#include "language/values/cell/ChampVar.h"
#include "language/values/cell/DataSourceError.h"
#include "platform/bedrock/values/VValue.h"

namespace q7 {

// A new toolbox value owned by the caller: 0; -2 and none for a kind without toolbox
// form; -4 when a BLOB's bytes did not fit (the value is still returned) or no object
// value could be made.
int CVToVValue(const champvar& cv, vkit::VValueSingle** outValue);
// Fills an existing value whose kind suits the cell's: 0; -2 (unchanged) when it does
// not; -4 when storing a BLOB's bytes or an object failed.
int CVToVValue(const champvar& cv, vkit::VValueSingle& value);
// Fills the cell (its previous contents are not freed): 0; -2 and an undefined cell for
// an unknown kind; -3 when a BLOB's block could not be made; -4 when reading failed.
int VValueToCV(const vkit::VValueSingle& value, champvar& cv);

}  // namespace q7
