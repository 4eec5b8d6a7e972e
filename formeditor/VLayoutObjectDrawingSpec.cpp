#include "formeditor/VLayoutObjectDrawingSpec.h"

namespace q7 {

VLayoutObjectDrawingSpec::VLayoutObjectDrawingSpec() = default;

}  // namespace q7
