// The first process of the program: the process that opened the application database. It
// gets its engine base context and its language contexts (the components' beside them);
// the database's "On Startup" method runs in it after the open and "On Exit" before the
// database closes.
#pragma once

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/kernel/VTypes.h"

namespace vkit {
class CDBQ7Context;
}

namespace q7 {

class VDBBaseContext_dbq7;
class VDBLanguageContext;
class VQ7Database_application_impl;

// Database method numbers the first process runs.
constexpr vkit::sWORD kDatabaseMethodOnStartup = 1;
constexpr vkit::sWORD kDatabaseMethodOnExit = 3;

class VQ7FirstProcess {
 public:
  explicit VQ7FirstProcess(VQ7Database_application_impl* database);
  ~VQ7FirstProcess();
  VQ7FirstProcess(const VQ7FirstProcess&) = delete;
  VQ7FirstProcess& operator=(const VQ7FirstProcess&) = delete;

  // Creates the process's engine base context, its language context and those of the
  // components; false, with nothing kept, when one of them cannot be made.
  bool Start();
  // Runs database method `index` in the process with no parameter: 0 when it is not
  // defined or ended without error, else the language's error.
  vkit::sWORD RunDatabaseMethod(vkit::sWORD index);
  VDBLanguageContext* GetLanguageContext() const { return fLanguage.Get(); }
  // Releases the contexts, the language's first; the database stays open.
  void End();

 private:
  VQ7Database_application_impl* fDatabase;
  vkit::VRefPtr<vkit::CDBQ7Context> fEngine;
  vkit::VRefPtr<VDBBaseContext_dbq7> fBase;
  vkit::VRefPtr<VDBLanguageContext> fLanguage;
};

// The path name of a database method ("onStartup", "onExit"...), empty outside 1 to 16.
const char* DatabaseMethodName(vkit::sWORD index);

}  // namespace q7
