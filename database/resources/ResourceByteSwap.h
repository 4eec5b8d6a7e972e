// Byte-order conversion of structure resources by their type, for data written by older
// big-endian machines. toNative true converts big-endian data to this machine's order,
// false the other way; counts that steer a conversion are read in this machine's order
// (after converting when toNative, before otherwise). Nothing is ever converted past the
// end of the data.
#pragma once

#include <span>

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

// Converts by type (the table of myAppByteSwapByResType); types it does not know are left
// as they are. Always 1.
int myAppByteSwapByResType(bool toNative, vkit::uLONG type, vkit::sWORD id, vkit::sLONG size, void* data);
// The same as a container's swap procedure; always true.
bool SwapResourceByType(bool toNative, vkit::uLONG type, vkit::sLONG size, void* data);

// The types whose conversion needs the value layer's general converters (method code,
// forms, style sheets, described structures, the method list, pictures): the layer
// installs them here; until then those types are left as they are.
using GeneralSwapProc = void (*)(bool toNative, vkit::uLONG type, vkit::sLONG size, void* data);
void SetGeneralResourceSwap(GeneralSwapProc proc);

// The types registered with the platform's endian flipper, in their fixed order.
std::span<const vkit::uLONG> GetRegisteredResourceTypes();

// Set when a users-and-groups resource did not fit its layout; cleared by each conversion.
bool GetSwapError();

// The legacy users-and-groups resource 'PAQ7' (scrambled as stored): unscrambles when
// needed, converts the records of either layout, and scrambles again. The key is the
// block key of security/LegacyUsersBlock.h.
void SwapPAQ7_60(bool toNative, vkit::sLONG size, void* data);

}  // namespace q7
