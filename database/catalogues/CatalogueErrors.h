// Errors of the catalogues and the parameters record.
#pragma once

#include "platform/bedrock/errors/VError.h"

namespace q7 {

// A catalogue resource without its marker or shorter than its count says (the resource's
// type and ID are the parameters).
constexpr vkit::VError VE_DB_CATALOGUE_DAMAGED = vkit::MAKE_VERROR(vkit::FourCC("Q7RT"), 10530);
// The parameters record and its previous version could not give a sound record (the
// alert's text is the parameter).
constexpr vkit::VError VE_DB_PARAMETERS_DAMAGED = vkit::MAKE_VERROR(vkit::FourCC("Q7RT"), 10531);

}  // namespace q7
