#include "commands/LogEventCommand.h"

#include <syslog.h>

#include "app/Q7ProgramLog.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/values/cell/ValueCell.h"
#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

namespace {

enum ELogDestination : sLONG {
  kLogSystemEvents = 0,  // the system's event log service: nothing on this platform
  kLogSyslog = 1,
  kLogRequests = 2,      // the client/server request log: not kept by this program yet
  kLogDebug = 3,         // the debug log: not kept by this program yet
  kLogEngine = 4,        // the engine's message log, then as kLogProgram
  kLogProgram = 5,
};

vkit::EMessageLevel LevelOf(sLONG importance) {
  return importance == 2 ? vkit::EML_Error : importance == 1 ? vkit::EML_Warning : vkit::EML_Information;
}

}  // namespace

void do_logevent(runtimeq7Link* link) {
  // A first argument that is a number is the destination; otherwise the message comes first.
  sLONG destination = kLogSystemEvents, importance = 0, first = 1;
  if (link->fArgumentCount >= 2 && IsNumericalKind(GetParamKind(link, 1))) {
    destination = GetLongParam(link, 1);
    first = 2;
  }
  vkit::VString message;
  if (!GetStringParam(link, first, message)) return;
  if (link->fArgumentCount > first && IsNumericalKind(GetParamKind(link, first + 1)))
    importance = GetLongParam(link, first + 1);
  switch (destination) {
    case kLogSyslog:
      syslog(importance == 2 ? LOG_ERR : LOG_WARNING, "%s", message.ToUTF8().c_str());
      break;
    case kLogEngine:
    case kLogProgram: {
      vkit::VLogger& logger = GetQ7ProgramLogger();
      const vkit::EMessageLevel level = LevelOf(importance);
      if (logger.ShouldLog(level)) logger.Log(level, vkit::FourCC("APPL"), message);
      break;
    }
    default:
      break;
  }
}

}  // namespace q7
