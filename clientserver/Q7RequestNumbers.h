// Numbers of the requests a client sends over its process's channel (IQ7RequestChannel);
// each calling layer owns the body of its requests.
#pragma once

#include "platform/bedrock/errors/VError.h"

namespace q7 {

enum : vkit::sWORD {
  // Open the structure's resource file on the server: empty body; the reply holds the
  // server file IDs (16-bit each) of the structure's resource file and of its companion.
  kQ7Request_OpenStructureResources = 11,
  // Announce a login: the user's name and password digest, each a text value; status only.
  kQ7Request_Login = 20,
  // Named selections held by the server for a process (bodies: data/process/SelectionsByName).
  kQ7Request_UseNamedSelection = 21,
  kQ7Request_ClearNamedSelection = 22,
  kQ7Request_StoreNamedSelection = 23,
  kQ7Request_GetNamedSelection = 24,
  // Sets held by the server for a process (bodies: data/process/SetsByName).
  kQ7Request_SetContainsRecord = 26,
  kQ7Request_CountSet = 27,
  kQ7Request_StoreSet = 28,
  kQ7Request_CreateEmptySet = 29,
  kQ7Request_AddToSet = 30,
  kQ7Request_AddRangeToSet = 31,
  kQ7Request_ClearSet = 32,
  kQ7Request_GetSet = 34,
  kQ7Request_DeleteSet = 35,
  kQ7Request_UseSet = 36,
  kQ7Request_CombineSets = 37,
  kQ7Request_CopySet = 38,
};

constexpr vkit::VError VE_CS_NO_CONNECTION = vkit::MAKE_VERROR(vkit::FourCC("q7cs"), 4);
constexpr vkit::VError VE_CS_SHORT_REPLY = vkit::MAKE_VERROR(vkit::FourCC("q7cs"), 5);

}  // namespace q7
