#include "app/processes/VTaskStartupOptions.h"

#include "platform/bedrock/tasks/VTask.h"

namespace q7 {

VTaskStartupOptions::VTaskStartupOptions(vkit::uLONG flags, IQ7DatabaseApplication* database)
    : VTaskStartupOptions(flags, database, vkit::VUUID(), vkit::VUUID()) {}

VTaskStartupOptions::VTaskStartupOptions(vkit::uLONG flags, IQ7DatabaseApplication* database,
                                         const vkit::VUUID& engineContextID, const vkit::VUUID& sessionID)
    : fFlags(flags),
      fDatabase(database),
      fEngineContextID(engineContextID),
      fCreatorQueue(vkit::AdoptRef(vkit::VTask::GetCurrent()->RetainMessageQueue())),
      fSessionID(sessionID) {}

}  // namespace q7
