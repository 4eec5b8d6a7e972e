// An open database as the legacy runtime sees it, and the two databases the application
// keeps open: the running application database and the built-in dialogs database.
// The database application installs them as it opens and closes them.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

class VQ7Database {
 public:
  virtual ~VQ7Database() = default;
  // The database's name: its structure file's name, without the extension when asked.
  virtual void GetName(vkit::VString& outName, bool withoutExtension) const = 0;
  // An item of a localized string list with the database's own localization; true when
  // found, the text unchanged otherwise.
  virtual bool LocalizeStrSharpCode(vkit::sWORD list, vkit::sWORD item, vkit::VString& outText) const = 0;
  // Re-reads the database parameters from the structure's resources.
  virtual void ReloadParam() = 0;
  // Whether the connection to the server was lost (a request ended in a critical network
  // error); structure resources are not stored while it is.
  virtual bool IsServerConnectionLost() const { return false; }
};

// The running application database, or null when none is open.
VQ7Database* GetApplicationDatabase();
void SetApplicationDatabase(VQ7Database* database);
// The built-in dialogs database, or null when it is not open.
VQ7Database* GetDialogsDatabase();
void SetDialogsDatabase(VQ7Database* database);

}  // namespace q7
