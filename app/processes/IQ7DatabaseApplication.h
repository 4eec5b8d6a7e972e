// What the process layer asks of the running database application: the per-process
// contexts it creates when a process starts. The database application subsystem
// implements it and installs itself as the running database (SetRunning) once open.
#pragma once

#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/values/VUUID.h"

namespace q7 {

class IQ7Database;
class VQ7TaskConcrete;

class IQ7DatabaseApplication : public vkit::VRefCountedObject {
 public:
  // The database itself (borrowed).
  virtual IQ7Database* GetDatabase() = 0;
  // Creates the process's database base context and stores it in the process; false on
  // failure.
  virtual bool CreateBaseContext(VQ7TaskConcrete* process, const vkit::VUUID& engineContextID, vkit::uLONG flags) = 0;
  // Creates the process's language contexts and stores the main one in the process.
  virtual bool InitLanguageContexts(VQ7TaskConcrete* process) = 0;
  // The last file of the database's resource chain, -1 when the chain is empty.
  virtual vkit::sWORD GetLastResourceFile() = 0;

  // The running database application, none while no database runs.
  static vkit::VRefPtr<IQ7DatabaseApplication> RetainRunning();
  // Installs (retained) or clears the running database application.
  static void SetRunning(IQ7DatabaseApplication* database);
};

}  // namespace q7
