// Database parameters by selector: one numbered setting of the running system that the
// language reads and changes at run time (scheduler timing, time-outs, web, SQL and PHP
// options, logs, cache, per-process and per-table query options, a few interface flags).
// GetSetDBParam routes a remote client's selectors to the server (request 71), to the
// client, or to a small client-side job; GetSetDBParam_local answers in this process.
#pragma once

#include <vector>

#include "app/processes/IQ7RequestChannel.h"
#include "app/settings/IQ7ParameterServices.h"
#include "app/settings/IQ7ShellDatabase.h"

namespace q7 {

constexpr vkit::sWORD kQ7Request_GetSetDBParam = 71;

// The invalid flag is cleared first, set for an unknown selector or a value outside the
// accepted set. text is the text channel of text-valued selectors (may be null).
vkit::sLONG GetSetDBParam(vkit::sWORD table, vkit::sLONG selector, bool set, vkit::sLONG value, bool* outInvalid,
                          vkit::VString* ioText, IQ7ShellDatabase* database, IQ7ParameterContext* context);
vkit::sLONG GetSetDBParam_local(vkit::sWORD table, vkit::sLONG selector, bool set, vkit::sLONG value,
                                bool* outInvalid, vkit::VString* ioText, IQ7ShellDatabase* database,
                                IQ7ParameterContext* context);

// Request 71 over the calling process's connection: the server's result, 0 when the
// request fails (its errors are on the error stack).
vkit::sLONG SendGetSetDBParamRequest(vkit::sWORD table, vkit::sLONG selector, bool set, vkit::sLONG value);
vkit::sLONG SendGetSetDBParamRequest(IQ7RequestChannel* channel, vkit::sWORD table, vkit::sLONG selector, bool set,
                                     vkit::sLONG value);
// Its body, 11 bytes in the client's byte order: u8 set, i16 table, i32 selector, i32 value.
std::vector<vkit::uBYTE> EncodeGetSetDBParamBody(vkit::sWORD table, vkit::sLONG selector, bool set, vkit::sLONG value);

}  // namespace q7
