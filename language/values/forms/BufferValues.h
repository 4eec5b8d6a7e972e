// Values in the byte buffer: the form shared with the server, other processes and the
// native import/export. Results: 0; -1 reading past the written bytes, malformed data,
// or a variable name that cannot be flattened or unflattened; -108 out of memory while
// reading; 59 a kind without byte form or a pointer that cannot be written (after its
// kind byte: callers give up on the whole buffer).
#pragma once

#include <vector>

#include "language/values/forms/BufferTemp.h"
#include "platform/bedrock/json/VJSONValue.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

class ILanguageContext;
class VQ7Pointer;

constexpr sWORD kErrNoByteForm = 59;

// Variable reference (the fields of `vardef` the buffer carries).
struct vardef {
  sLONG index = -1;
  sLONG index2 = -1;
  uint8_t scope = 1;
  uint8_t attributes = 0;
  uint8_t name[256] = {};
};

sWORD AddChampVarToBuff(buffertemp& b, const champvar& cv, ILanguageContext* context);
// Fills the cell (previous contents not freed); a failed read leaves it freed and undefined.
sWORD GetChampVarFromBuff(buffertemp& b, champvar& cv, ILanguageContext* context);

sWORD AddJSONValueToBuff(buffertemp& b, const vkit::VJSONValue& value, ILanguageContext* context);
// A text that is no JSON is an error (-1) here, the value being left null.
sWORD GetJSONValueFromBuff(buffertemp& b, vkit::VJSONValue& value);

// The resolved-pointer form of one parameter of a call run elsewhere; pointers collects
// the variables already written for the list.
sWORD AddChampVarToBuff_WithResolvedPointer(buffertemp& b, const champvar& cv, ILanguageContext* context,
                                            std::vector<vkit::VRefPtr<VQ7Pointer>>& pointers);

sWORD AddVarToBuff(buffertemp& b, const vardef& var, const champvar* value, ILanguageContext* context);
sWORD GetVarFromBuff(buffertemp& b, vardef& var, champvar* value, ILanguageContext* context);

}  // namespace q7
