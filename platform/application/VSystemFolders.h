// The user's system folders by the toolbox's kind, on the XDG base directories. When a
// variable is unset, empty or not an absolute path, its standard default under the home
// folder is used ($HOME, else the user database's home folder):
//
//   kind 4  kSystemFolderUserState       $XDG_STATE_HOME   ~/.local/state
//   kind 5  kSystemFolderUserPreferences $XDG_CONFIG_HOME  ~/.config
//   kind 7  kSystemFolderApplicationData $XDG_DATA_HOME    ~/.local/share
//   kind 9  kSystemFolderUserCache       $XDG_CACHE_HOME   ~/.cache
//
// The product's folder of a kind is the product's name ("Q7") inside it. Any other kind
// gives none. Folders are created only when asked.
#pragma once

#include "platform/bedrock/files/VFolder.h"

namespace vkit {

enum ESystemFolderKind : sLONG {
  kSystemFolderUserState = 4,
  kSystemFolderUserPreferences = 5,
  kSystemFolderApplicationData = 7,
  kSystemFolderUserCache = 9,
};

class VSystemFolders {
 public:
  // The system folder of that kind (retained), or null for an unknown kind, no home folder,
  // or a folder missing and not created.
  static VFolder* RetainSystemFolder(sLONG kind, bool create);
  // The product's folder ("Q7") inside it, with the same rules.
  static VFolder* RetainProductSystemFolder(sLONG kind, bool create);
  // The absolute POSIX path of that kind's folder ending with "/", empty when none.
  static VString GetSystemFolderPath(sLONG kind);
};

}  // namespace vkit
