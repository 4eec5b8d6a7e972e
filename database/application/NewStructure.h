// What a new structure holds before its first open goes on: the parameters record (with
// its safety copy), an empty project method catalogue, the settings at their defaults and
// the default security parts. Also the few structure-level reads the open sequence makes
// of the settings and the parameters record.
#pragma once

#include "platform/bedrock/values/VValueBag.h"

namespace q7 {

class CPseudoResContainer;
class VQ7ParamRecord;

// Writes the resources of a new structure into its container; false when one is refused.
bool WriteNewStructureResources(CPseudoResContainer* container);
// Whether the settings let a read-only structure open ("allow_read_only_structure").
bool AllowsReadOnlyStructure(const vkit::VValueBag& settings);
// Sets the record's table count (at offset 2) without touching its entries.
void SetParamTableCount(VQ7ParamRecord& record, vkit::sWORD count);

}  // namespace q7
