// Dialogs made from forms of the built-in dialogs database, through a manager the dialogs
// layer installs: finding an open dialog by its window kind and opening a new one. Without
// a manager no dialog exists and none can be opened.
#pragma once

#include "app/processes/IQ7WindowServices.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class IQ7Dialog : public vkit::VRefCountedObject {
 public:
  // Shows the dialog in a window of the kind with the window flags.
  virtual void Show(vkit::sLONG windowKind, vkit::uLONG flags) = 0;
  virtual void BringToFront() = 0;
  // The dialog's window, 0 before it is shown.
  virtual WindowRef GetWindow() const = 0;
};

class IQ7DialogManager {
 public:
  virtual ~IQ7DialogManager() = default;
  // The open dialog whose window has the kind (a reference for the caller), or null.
  virtual IQ7Dialog* RetainDialogByKind(vkit::OsType kind) = 0;
  // A new dialog of the form of the built-in dialogs database (a reference), or null.
  virtual IQ7Dialog* CreateDialog(const vkit::VString& formName) = 0;

  // The installed manager (not owned), or null.
  static IQ7DialogManager* Get();
  static void Install(IQ7DialogManager* manager);
};

}  // namespace q7
