// A shared object loaded by path, its entries bound by name.
#pragma once

#include <mutex>

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {

class VLibrary : public VRefCountedObject {
 public:
  // inPath is the shared object, or a bundle folder holding it: "<folder>/<name>.so" where
  // name is the folder's name without its extension, else the folder's only ".so" file.
  explicit VLibrary(const VString& inPath);

  // Loads the object (RTLD_NOW | RTLD_LOCAL) once; later calls answer the first outcome.
  // Errors pushed: VE_FILE_NOT_FOUND (no such object), VE_LIBRARY_CANNOT_LOAD with the
  // loader's text as "reason".
  bool Load();
  bool IsLoaded() const;

  // The address of an exported entry, loading the library first when needed; nullptr with
  // VE_LIBRARY_ENTRY_NOT_FOUND ("name", "path", "reason") pushed when there is none.
  void* GetProcAddress(const VString& inName);

  const VString& GetPath() const { return fPath; }
  // The shared object actually loaded (differs from GetPath for a bundle folder).
  const VString& GetObjectPath() const { return fObjectPath; }

 protected:
  ~VLibrary() override;

 private:
  VError _Resolve();

  VString fPath;
  VString fObjectPath;
  mutable std::mutex fMutex;
  void* fHandle = nullptr;
  bool fTried = false;
  VError fLoadError = VE_OK;
};

}  // namespace vkit
