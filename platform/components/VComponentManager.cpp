#include "platform/components/VComponentManager.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/components/ComponentEntry.h"
#include "platform/components/LibraryErrors.h"
#include "platform/components/VLibrary.h"

namespace vkit {

namespace fs = std::filesystem;

namespace {

struct Registry {
  std::mutex fMutex;
  std::map<std::pair<OsType, OsType>, CreateComponentProc> fCreators;
  std::set<std::string> fLibraryPaths;
  // Component libraries stay loaded until the process ends: their objects may live anywhere.
  std::vector<VRefPtr<VLibrary>> fLibraries;
};

// Never destroyed, so that components released during static destruction still find their code.
Registry& GetRegistry() {
  static Registry* sRegistry = new Registry;
  return *sRegistry;
}

CreateComponentProc FindCreator(OsType inType, OsType inGroup) {
  Registry& reg = GetRegistry();
  std::lock_guard lock(reg.fMutex);
  auto it = reg.fCreators.find({inType, inGroup});
  if (it == reg.fCreators.end()) it = reg.fCreators.find({inType, VComponentManager::kAnyGroup});
  return it == reg.fCreators.end() ? nullptr : it->second;
}

int HostRegisterCreator(uint32_t inType, uint32_t inGroup, CreateComponentProc inCreator) {
  StErrorContextInstaller quiet(false, true);
  return VComponentManager::RegisterComponentCreator(inType, inCreator, inGroup) == VE_OK ? 0 : -1;
}

const Q7ComponentHost sHost = {kQ7ComponentHostVersion, &HostRegisterCreator};

}  // namespace

CComponent* VComponentManager::RetainComponent(OsType inType, OsType inGroup) {
  CreateComponentProc creator = FindCreator(inType, inGroup);
  // Called outside the lock: a creator may itself retain other components.
  return creator ? creator(inType, inGroup) : nullptr;
}

bool VComponentManager::IsComponentAvailable(OsType inType, OsType inGroup) {
  return FindCreator(inType, inGroup) != nullptr;
}

VError VComponentManager::RegisterComponentCreator(OsType inType, CreateComponentProc inCreator,
                                                   OsType inGroup) {
  if (inType == 0 || !inCreator) return ThrowError(VE_INVALID_PARAMETER);
  Registry& reg = GetRegistry();
  std::lock_guard lock(reg.fMutex);
  reg.fCreators[{inType, inGroup}] = inCreator;
  return VE_OK;
}

void VComponentManager::UnregisterComponentCreator(OsType inType, OsType inGroup) {
  Registry& reg = GetRegistry();
  std::lock_guard lock(reg.fMutex);
  reg.fCreators.erase({inType, inGroup});
}

VError VComponentManager::RegisterComponentLibrary(const VString& inPath) {
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(fs::path(inPath.ToUTF8()), ec);
  std::string key = ec ? inPath.ToUTF8() : canonical.string();
  Registry& reg = GetRegistry();
  {
    std::lock_guard lock(reg.fMutex);
    if (reg.fLibraryPaths.count(key)) return VE_OK;
  }

  VRefPtr<VLibrary> library = AdoptRef(new VLibrary(inPath));
  auto entry = reinterpret_cast<Q7ComponentMainProc>(library->GetProcAddress(VString(kComponentEntryName)));
  if (!entry) return GetLastError();

  // The library stays loaded whatever its entry answers: it may have registered creators.
  {
    std::lock_guard lock(reg.fMutex);
    if (!reg.fLibraryPaths.insert(key).second) return VE_OK;  // registered meanwhile
    reg.fLibraries.push_back(library);
  }
  int answer = entry(&sHost);
  if (answer != 0) {
    auto* err = new VErrorBase(VE_COMPONENT_LIBRARY_REFUSED, answer);
    err->SetParameter(VString("path"), inPath);
    return PushErrorAndRelease(err);
  }
  return VE_OK;
}

sLONG VComponentManager::LoadComponentsFolder(const VString& inFolder) {
  std::error_code ec;
  fs::path folder(inFolder.ToUTF8());
  if (!fs::is_directory(folder, ec)) return 0;
  // Sorted, so that the order of registration (and of replacement) does not depend on the disk.
  std::vector<fs::path> candidates;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_directory(typeError) || (it->path().extension() == ".so" && it->is_regular_file(typeError)))
      candidates.push_back(it->path());
  }
  std::sort(candidates.begin(), candidates.end());
  sLONG count = 0;
  for (const fs::path& path : candidates)
    if (RegisterComponentLibrary(VString(path.string())) == VE_OK) ++count;
  return count;
}

}  // namespace vkit
