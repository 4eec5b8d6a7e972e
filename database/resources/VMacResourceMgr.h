// Classic resource files kept as plain files (big-endian header, resource map, data and
// name lists), read-only: the access point the legacy resource chain searches through.
// Files are numbered like the platform's reference numbers; one file is current, and
// each operation leaves its result in ResError. Handles stay valid while their file is
// open.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/bedrock/kernel/VTypes.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

// One loaded resource.
struct VMacResource {
  vkit::sWORD fFile = -1;
  vkit::uLONG fType = 0;
  vkit::sWORD fID = 0;
  uint8_t fAttributes = 0;
  bool fHasName = false;
  std::string fName;  // Mac Roman bytes
  std::vector<uint8_t> fData;
};
using MacResHandle = const VMacResource*;

// Result codes of the classic resource manager.
constexpr vkit::sWORD kResErr_NoErr = 0;
constexpr vkit::sWORD kResErr_NotFound = -192;   // resource not found
constexpr vkit::sWORD kResErr_FileNotOpen = -193; // no such file open
constexpr vkit::sWORD kResErr_MapDamaged = -199;  // the map is inconsistent with the file
constexpr vkit::sWORD kResErr_WritePermission = -61;
constexpr vkit::sWORD kResErr_FileNotFound = -43;

class VMacResourceMgr {
 public:
  static VMacResourceMgr& Get();

  // Opens a file read-only and makes it current: its reference number, or -1 (ResError
  // says why: not found, or a map that does not fit the file).
  vkit::sWORD OpenResFile(const std::string& path);
  // The same over bytes already read.
  vkit::sWORD OpenResFile(const std::vector<uint8_t>& bytes, const std::string& name);
  void CloseResFile(vkit::sWORD ref);
  void UpdateResFile(vkit::sWORD ref);  // nothing to write: files are read-only

  void UseResFile(vkit::sWORD ref);
  // Makes a file current again without changing ResError (callers that saved the file).
  void RestoreResFile(vkit::sWORD ref);
  vkit::sWORD CurResFile() const;
  vkit::sWORD ResError() const;
  void SetResLoad(bool load) { (void)load; }

  // The current file alone.
  MacResHandle Get1Resource(vkit::uLONG type, vkit::sWORD id);
  MacResHandle Get1NamedResource(vkit::uLONG type, const std::string& macRomanName);
  MacResHandle Get1IndResource(vkit::uLONG type, vkit::sWORD index);  // 1-based
  vkit::sWORD Count1Resources(vkit::uLONG type);
  vkit::sWORD Count1Types();
  void Get1IndType(vkit::uLONG* outType, vkit::sWORD index);  // 1-based; 0 when none

  void GetResInfo(MacResHandle handle, vkit::sWORD* outID, vkit::uLONG* outType, std::string* outName);
  vkit::sWORD GetResAttrs(MacResHandle handle);
  void ReleaseResource(MacResHandle handle) { (void)handle; }
  // Files are read-only: refused with a write-permission error.
  void RemoveResource(MacResHandle handle);

 private:
  struct File;
  File* _Current();
  vkit::sWORD _Set(vkit::sWORD err) const {
    fError = err;
    return err;
  }

  mutable std::recursive_mutex fMutex;
  std::vector<std::unique_ptr<File>> fFiles;  // by reference number - 1
  vkit::sWORD fCurrent = -1;
  mutable vkit::sWORD fError = 0;
};

}  // namespace q7
