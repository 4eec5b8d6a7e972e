#include "platform/system/VSysLogOutput.h"

#include <syslog.h>

#include <mutex>
#include <string>
#include <deque>

namespace vkit {

namespace {

std::mutex sIdentMutex;

}  // namespace

VSysLogOutput::VSysLogOutput(const VString& inIdentifier) {
  std::lock_guard lock(sIdentMutex);
  // openlog keeps the pointer and other threads may be logging with it: every identifier
  // given lives as long as the process. The last one given names the process.
  // A deque never moves its elements, so earlier pointers stay good.
  static auto* sIdents = new std::deque<std::string>;
  sIdents->push_back(inIdentifier.ToUTF8());
  openlog(sIdents->back().c_str(), LOG_PID | LOG_NDELAY, LOG_USER);
}

int VSysLogOutput::GetPriority(EMessageLevel inLevel) {
  switch (inLevel) {
    case EML_Fatal: return LOG_CRIT;
    case EML_Error:
    case EML_Assert: return LOG_ERR;
    case EML_Warning: return LOG_WARNING;
    case EML_Information: return LOG_INFO;
    default: return LOG_DEBUG;
  }
}

void VSysLogOutput::Put(const VLogEntry& inEntry) {
  // The text is an argument, never the format.
  syslog(GetPriority(inEntry.fLevel), "%s", inEntry.fMessage.ToUTF8().c_str());
}

}  // namespace vkit
