#include "platform/components/VLibrary.h"

#include <dlfcn.h>

#include <filesystem>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/components/LibraryErrors.h"

namespace vkit {

namespace fs = std::filesystem;

namespace {

VError PushLibraryError(VError inCode, const VString& inPath, const char* inReason,
                        const VString& inName = VString()) {
  auto* err = new VErrorBase(inCode);
  err->SetParameter(VString("path"), inPath);
  if (!inName.IsEmpty()) err->SetParameter(VString("name"), inName);
  if (inReason && *inReason) err->SetParameter(VString("reason"), VString(inReason));
  return PushErrorAndRelease(err);
}

}  // namespace

VLibrary::VLibrary(const VString& inPath) : fPath(inPath) {}

VLibrary::~VLibrary() {
  if (fHandle) dlclose(fHandle);
}

// Finds the shared object behind fPath (a file, or a bundle folder holding it).
VError VLibrary::_Resolve() {
  std::error_code ec;
  fs::path path(fPath.ToUTF8());
  if (fs::is_regular_file(path, ec)) {
    fObjectPath = fPath;
    return VE_OK;
  }
  if (fs::is_directory(path, ec)) {
    fs::path named = path / (path.stem().string() + ".so");
    if (fs::is_regular_file(named, ec)) {
      fObjectPath = VString(named.string());
      return VE_OK;
    }
    fs::path only;
    int count = 0;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().extension() == ".so" && it->is_regular_file(ec)) {
        only = it->path();
        ++count;
      }
    }
    if (count == 1) {
      fObjectPath = VString(only.string());
      return VE_OK;
    }
  }
  return PushLibraryError(VE_FILE_NOT_FOUND, fPath, nullptr);
}

bool VLibrary::Load() {
  std::lock_guard lock(fMutex);
  if (fTried) {
    if (fLoadError != VE_OK) PushLibraryError(fLoadError, fPath, nullptr);
    return fHandle != nullptr;
  }
  fTried = true;
  fLoadError = _Resolve();
  if (fLoadError != VE_OK) return false;
  // A path with a '/' keeps dlopen from searching the library path.
  std::string objectPath = fs::absolute(fs::path(fObjectPath.ToUTF8())).string();
  fHandle = dlopen(objectPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!fHandle) {
    const char* reason = dlerror();
    fLoadError = PushLibraryError(VE_LIBRARY_CANNOT_LOAD, fPath, reason);
    return false;
  }
  return true;
}

bool VLibrary::IsLoaded() const {
  std::lock_guard lock(fMutex);
  return fHandle != nullptr;
}

void* VLibrary::GetProcAddress(const VString& inName) {
  if (!IsLoaded() && !Load()) return nullptr;
  std::string name = inName.ToUTF8();
  std::lock_guard lock(fMutex);
  dlerror();  // clears a stale error so that the one read below is ours
  void* address = name.empty() ? nullptr : dlsym(fHandle, name.c_str());
  if (!address) {
    const char* reason = dlerror();
    PushLibraryError(VE_LIBRARY_ENTRY_NOT_FOUND, fPath, reason, inName);
  }
  return address;
}

}  // namespace vkit
