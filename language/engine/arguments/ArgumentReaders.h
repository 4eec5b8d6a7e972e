// Reading a command's arguments as plain values. An evaluated argument is read directly;
// an operand (field, variable, parameter) is read through its data source, whose errors
// become language errors with the kind the reader wanted. When no data source can be made
// (the interpreter has already matched the argument against the prototype) the reader
// gives its empty value without error.
#pragma once

#include <vector>

#include "language/engine/arguments/ArgumentAccess.h"

namespace vkit {
class VJSONValue;
class VPicture;
}  // namespace vkit

namespace q7 {

sLONG GetLongParam(runtimeq7Link* link, sLONG n);
// Outside -32768 to 32767: error 53 and 0.
sWORD GetShortParam(runtimeq7Link* link, sLONG n);
Real GetRealParam(runtimeq7Link* link, sLONG n);
bool GetBoolParam(runtimeq7Link* link, sLONG n);
void GetDateParam(runtimeq7Link* link, sLONG n, datum& out);
sLONG GetTimeParam(runtimeq7Link* link, sLONG n);
bool GetStringParam(runtimeq7Link* link, sLONG n, vkit::VString& out);
// Argument n as text; empty, without error, when the call has no argument n.
vkit::VString GetStringParamOrEmpty(runtimeq7Link* link, sLONG n);
// Into a Pascal string buffer of size bytes (length byte included).
bool GetMacPStringParam(runtimeq7Link* link, sLONG n, uint8_t* pascalText, sLONG size);
// A new legacy text block (the caller frees it), or none.
char** GetTextParam(runtimeq7Link* link, sLONG n);
bool GetVPictureParam(runtimeq7Link* link, sLONG n, vkit::VPicture& out);
void GetPointerParam(runtimeq7Link* link, sLONG n, vkit::VRefPtr<VQ7Pointer>& out);
// A deep copy of the value (out is overwritten, not freed first; the caller frees it).
void GetParamCV(runtimeq7Link* link, sLONG n, champvar& out);
void GetParamJSONValue(runtimeq7Link* link, sLONG n, vkit::VJSONValue& out);
// The object or collection of the argument, retained for the caller; null for another
// kind (error 54) or an empty one.
vkit::VJSONObject* RetainJSONObjectParam(runtimeq7Link* link, sLONG n);
vkit::VJSONArray* RetainJSONArrayParam(runtimeq7Link* link, sLONG n);
// A copy of the BLOB's block (the caller frees it), or none.
char** GetBlobParam(runtimeq7Link* link, sLONG n);
bool GetBlobParam(runtimeq7Link* link, sLONG n, std::vector<uint8_t>& out);

// Optional arguments: whether the argument was taken.
bool GetStringOptParam(runtimeq7Link* link, sLONG n, vkit::VString& out);
bool GetLongOptParam(runtimeq7Link* link, sLONG n, sLONG& out);
bool GetShortOptParam(runtimeq7Link* link, sLONG n, sWORD& out);
bool GetRealOptParam(runtimeq7Link* link, sLONG n, Real& out);
// An argument of a kind that is neither Boolean nor numeric is taken without changing out.
bool GetBoolOptParam(runtimeq7Link* link, sLONG n, bool& out);

}  // namespace q7
