#include "database/application/VQ7RunningDatabase.h"

#include "database/CPseudoResContainer.h"
#include "database/CPseudoResManager.h"
#include "database/application/VQ7Database_application_impl.h"

namespace q7 {

using namespace vkit;

IQ7Database* VQ7RunningDatabase::GetDatabase() { return fDatabase; }

bool VQ7RunningDatabase::CreateBaseContext(VQ7TaskConcrete* process, const VUUID& engineContextID, uLONG) {
  // Only a remote client's processes get an engine context the server named.
  return engineContextID == VUUID::sNullUUID && fDatabase->CreateBaseContext(process);
}

bool VQ7RunningDatabase::InitLanguageContexts(VQ7TaskConcrete* process) {
  return fDatabase->Init_LanguageContexts(process);
}

sWORD VQ7RunningDatabase::GetLastResourceFile() {
  CPseudoResContainer* last = CPseudoResManager::Global().GetCurFile();
  while (last && last->GetNext()) last = last->GetNext();
  return last ? last->GetFileID() : -1;
}

StRunningDatabase::StRunningDatabase(VQ7Database_application_impl* database) {
  IQ7DatabaseApplication::SetRunning(AdoptRef(new VQ7RunningDatabase(database)).Get());
}

StRunningDatabase::~StRunningDatabase() { IQ7DatabaseApplication::SetRunning(nullptr); }

}  // namespace q7
