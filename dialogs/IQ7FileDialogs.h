// The system's standard open-file and save-file dialogs, through a service the window
// layer installs. Without one no dialog can be shown and every request answers as a
// cancelled dialog, which callers already handle as "no file".
#pragma once

#include "app/processes/IQ7WindowServices.h"
#include "platform/bedrock/files/VFilePath.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class IQ7FileDialogs {
 public:
  // Option bits of the open dialog: 0x01 packages may be chosen, 0x40 they are shown as
  // files (together: a package is a file to choose).
  static constexpr vkit::uLONG kOptionPackages = 0x41;

  virtual ~IQ7FileDialogs() = default;
  // Lets the user choose an existing file of the kind (a file kind identifier; empty for
  // any file), as a sheet of the parent window when there is one; false when cancelled.
  virtual bool ChooseFileToOpen(const vkit::VString& fileKind, vkit::uLONG options, WindowRef parent,
                                vkit::VFilePath& outFile) = 0;
  // Lets the user name a file to save for the kind; false when cancelled.
  virtual bool ChooseFileToSave(const vkit::VString& fileKind, WindowRef parent, vkit::VFilePath& outFile) = 0;

  // The installed service (not owned; it must outlive its installation), or null.
  static IQ7FileDialogs* Get();
  static void Install(IQ7FileDialogs* dialogs);
};

}  // namespace q7
