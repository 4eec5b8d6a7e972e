// How a process is to be started: its start flags, the running database application, the
// engine-context and session identifiers, and the message queue of the task that creates it
// (signalled when the start succeeds or fails).
#pragma once

#include "app/processes/IQ7DatabaseApplication.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/tasks/VMessageQueue.h"
#include "platform/bedrock/values/VUUID.h"

namespace q7 {

class VTaskStartupOptions : public vkit::VRefCountedObject {
 public:
  VTaskStartupOptions(vkit::uLONG flags, IQ7DatabaseApplication* database);
  VTaskStartupOptions(vkit::uLONG flags, IQ7DatabaseApplication* database, const vkit::VUUID& engineContextID,
                      const vkit::VUUID& sessionID);

  vkit::uLONG GetFlags() const { return fFlags; }
  IQ7DatabaseApplication* GetDatabase() const { return fDatabase.Get(); }
  const vkit::VUUID& GetEngineContextID() const { return fEngineContextID; }
  const vkit::VUUID& GetSessionID() const { return fSessionID; }
  vkit::VMessageQueue* GetCreatorQueue() const { return fCreatorQueue.Get(); }

 private:
  vkit::uLONG fFlags;
  vkit::VRefPtr<IQ7DatabaseApplication> fDatabase;  // held so that it outlives the start
  vkit::VUUID fEngineContextID;
  vkit::VRefPtr<vkit::VMessageQueue> fCreatorQueue;
  vkit::VUUID fSessionID;
};

}  // namespace q7
