// Opens a file or a web address with the desktop's choice of application (xdg-open), started
// through VProcessLauncher: the address is one argument, never seen by a shell.
#pragma once

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {

class VDocumentOpener {
 public:
  // The file must exist; its absolute path is handed over.
  static VError OpenFile(const VString& inPath);
  // An address beginning with '-' is refused (VE_INVALID_PARAMETER): the opener would take it
  // for an option.
  static VError OpenURL(const VString& inURL);
  // The program that opens ("xdg-open" by default); tests put another in its place.
  static void SetOpenerProgram(const VString& inProgram);
};

}  // namespace vkit
