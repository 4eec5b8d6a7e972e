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
};

constexpr vkit::VError VE_CS_NO_CONNECTION = vkit::MAKE_VERROR(vkit::FourCC("q7cs"), 4);
constexpr vkit::VError VE_CS_SHORT_REPLY = vkit::MAKE_VERROR(vkit::FourCC("q7cs"), 5);

}  // namespace q7
