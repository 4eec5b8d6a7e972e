// What the method runner asks of the running application: its database, its components
// (by position and by ID) and the process's language context for each. The database
// application implements it and installs it at start-up; until then no method is found.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

class IQ7Database;
class VDBLanguageContext;

class IMethodRunnerDatabases {
 public:
  virtual ~IMethodRunnerDatabases() = default;
  // The running application database (borrowed), or none.
  virtual IQ7Database* GetApplicationDatabase() = 0;
  // The component database of that ID (borrowed), or none.
  virtual IQ7Database* GetDatabaseFromID(const vkit::VString& id) = 0;
  // Components of the application database, 1-based.
  virtual vkit::sLONG GetComponentCount() = 0;
  virtual IQ7Database* GetNthComponent(vkit::sLONG n) = 0;
  virtual vkit::VString GetComponentID(vkit::sLONG n) = 0;
  // The current process's language context for a database (borrowed), or none.
  virtual VDBLanguageContext* GetProcessLanguageContext(IQ7Database* database) = 0;
};

// The installed databases (borrowed), none until installed.
IMethodRunnerDatabases* GetMethodRunnerDatabases();
void SetMethodRunnerDatabases(IMethodRunnerDatabases* databases);

}  // namespace q7
