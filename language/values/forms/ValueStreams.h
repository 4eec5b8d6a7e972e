// Values in a toolbox stream: how the language stores a variable's value in a BLOB.
// Errors are toolbox codes of component "vkit": 1 a pointer that can be written neither
// as a variable nor as a field pointer, 3 a kind without stream form or a variable name
// that cannot be flattened, 100 memory short while reading, 203 a flattened name of 512
// bytes or more; or whatever the stream reports (damaged data: VE_STREAM_BAD_DATA).
#pragma once

#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/json/VJSONValue.h"
#include "platform/bedrock/streams/VStream.h"

namespace q7 {

class ILanguageContext;

vkit::VError WriteChampVarToStream(vkit::VStream* stream, const champvar& cv, ILanguageContext* context);
// Fills the cell (previous contents not freed); on error the cell is freed and undefined.
vkit::VError ReadChampVarFromStream(vkit::VStream* stream, champvar& cv, ILanguageContext* context);

vkit::VError WriteChampVarToStream_JSONValue(vkit::VStream* stream, const vkit::VJSONValue& value,
                                             ILanguageContext* context);
vkit::VError ReadChampVarFromStream_JSONValue(vkit::VStream* stream, vkit::VJSONValue& value);

}  // namespace q7
