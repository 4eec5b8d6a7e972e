#include "platform/markup/VXercesModuleLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <mutex>
#include <vector>

#ifndef Q7_MARKUP_XERCES_MODULE
#define Q7_MARKUP_XERCES_MODULE "libq7_markup_xerces.so"
#endif

namespace vkit {

namespace {

std::mutex gMutex;
bool gTried = false;
const VXercesModule* gModule = nullptr;
std::string gError;
std::string gTestFolder;
std::string gTestBuilt;

std::string FileName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The running program's folder, with its final slash (empty when unknown).
std::string ProgramFolder() {
  std::vector<char> buf(4096);
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
  if (n <= 0 || size_t(n) >= buf.size()) return std::string();
  std::string exe(buf.data(), size_t(n));
  size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

std::vector<std::string> Candidates() {
  std::vector<std::string> paths;
  const std::string built = gTestBuilt.empty() ? std::string(Q7_MARKUP_XERCES_MODULE) : gTestBuilt;
  std::string folder = gTestFolder.empty() ? ProgramFolder() : gTestFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  if (!folder.empty()) paths.push_back(folder + FileName(built));
  if (paths.empty() || paths.front() != built) paths.push_back(built);
  return paths;
}

// The module in this file, or null with the reason appended to outError.
const VXercesModule* Open(const std::string& path, std::string& outError) {
  if (!outError.empty()) outError += "; ";
  if (access(path.c_str(), F_OK) != 0) {
    outError += path + ": no such file";
    return nullptr;
  }
  void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* why = dlerror();
    outError += why ? std::string(why) : path + ": cannot be loaded";
    return nullptr;
  }
  auto entry = reinterpret_cast<VXercesModuleEntry>(dlsym(lib, kXercesModuleEntry));
  const VXercesModule* module = entry ? entry() : nullptr;
  if (!module || module->fVersion != kXercesModuleVersion || !module->fInitialize || !module->fTerminate ||
      !module->fParse || !module->fDom) {
    // A module of another build: left loaded (closing a library is never quite safe) but unused.
    outError += path + ": not a module of this version";
    return nullptr;
  }
  return module;
}

}  // namespace

const VXercesModule* VXercesModuleLoader::Get(std::string& outError) {
  std::lock_guard lock(gMutex);
  if (!gTried) {
    gTried = true;
    std::string errors;
    for (const std::string& path : Candidates())
      if ((gModule = Open(path, errors))) break;
    if (!gModule) gError = "the XML library module could not be loaded (" + errors + ")";
  }
  if (!gModule) outError = gError;
  return gModule;
}

void VXercesModuleLoader::SetSearchForTesting(const std::string& programFolder, const std::string& builtPath) {
  std::lock_guard lock(gMutex);
  gTestFolder = programFolder;
  gTestBuilt = builtPath;
  gTried = false;
  gModule = nullptr;
  gError.clear();
}

}  // namespace vkit
