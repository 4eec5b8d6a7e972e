// The questions the start-up may put to the user: the alternate-open dialog (option key
// held at the open), the missing data file, a confirmation before a conversion, an alert,
// and the choice of a server. The form layer answers them with its dialogs; until it
// exists, the headless answers apply: every dialog is cancelled, every confirmation is
// answered no, and alerts are written on the standard error.
#pragma once

#include "platform/bedrock/files/VFilePath.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

// Choices of the alternate-open dialog.
enum EAltOpenChoice : vkit::sLONG {
  kAltOpen_Quit = 1,
  kAltOpen_Continue = 2,
  kAltOpen_OtherDataFile = 3,
  kAltOpen_NewDataFile = 4,
  kAltOpen_Restore = 5,
  kAltOpen_MaintenanceCenter = 6,
};

struct AltOpenDialogResult {
  vkit::sLONG fChoice = kAltOpen_Continue;
  vkit::VFilePath fDataFile;
  bool fQuiet = false;  // the dialog was cancelled: no quitting alert afterwards
};

class IQ7StartupDialogs {
 public:
  virtual ~IQ7StartupDialogs() = default;
  // Whether the option (alt) / shift key is down at the open.
  virtual bool IsOptionKeyDown() { return false; }
  virtual bool IsShiftKeyDown() { return false; }
  virtual void RunAltOpenDialog(const vkit::VFilePath& structure, AltOpenDialogResult& out);
  // The data file the user chose or asked to create (outCreated) for a structure whose data
  // file is missing; empty when cancelled.
  virtual vkit::VFilePath ShowMissingDataFile(const vkit::VFilePath& structure, bool& outCreated);
  virtual bool Confirm(const vkit::VString& message);
  virtual void Alert(const vkit::VString& message);
  // A server database name and address chosen by the user; false when cancelled.
  virtual bool SelectServer(vkit::VString& outName, vkit::VString& outAddress, bool& outClearCache);
};

// The dialogs in place (the headless ones until the form layer installs its own).
IQ7StartupDialogs& GetStartupDialogs();
void SetStartupDialogs(IQ7StartupDialogs* dialogs);

// The name proposed for a new data file of a structure "Base": Base.Q7D, else Base1.Q7D ...
// Base99.Q7D, the first that does not exist in the structure's folder (Base.Q7D when all do).
vkit::VFilePath ProposeNewDataFilePath(const vkit::VFilePath& structure);
// A name typed for a new data file, with the data file extension added or put in place of
// another one.
vkit::VFilePath WithDataFileExtension(const vkit::VFilePath& chosen);

}  // namespace q7
