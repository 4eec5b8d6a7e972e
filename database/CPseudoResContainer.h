// A store of structure resources: byte records named by a four-character type and a
// signed 32-bit ID, each with a name, a stamp of its last change and a modification time.
// The kinds are the structure file's "Resources" table (resources/CPseudoResDBQ7), its
// companion file (resources/CPseudoCustResDbQ7) and the legacy resource files of older
// versions (resources/CPseudoResFile). Every operation answers a result code of
// resources/ResourceResults.h; a container that does not offer an operation gives the
// base answer written here.
//
// Data is handed out as copies: a caller changes a resource by writing it back.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "database/resources/ResourceResults.h"
#include "database/resources/VResourceInfo.h"
#include "platform/bedrock/errors/VError.h"

namespace q7 {

class CPseudoResManager;

// Converts a resource's data between this machine's byte order and the other one.
using ResSwapProc = bool (*)(bool toNative, vkit::uLONG type, vkit::sLONG size, void* data);

class CPseudoResContainer {
 public:
  // A container of no file and no manager (test doubles, stores built in memory).
  CPseudoResContainer();
  virtual ~CPseudoResContainer();
  CPseudoResContainer(const CPseudoResContainer&) = delete;
  CPseudoResContainer& operator=(const CPseudoResContainer&) = delete;

  // --- 16-bit IDs, as the oldest callers name resources.
  // The bytes of the resource; false when there is none.
  virtual bool GetRes(vkit::OsType type, vkit::sWORD id, std::vector<uint8_t>& outData) const = 0;
  // Stores the bytes as the resource of that type and ID, replacing an older one.
  virtual vkit::VError AddRes(vkit::OsType type, vkit::sWORD id, const void* data, vkit::VSize size) = 0;

  // --- 32-bit IDs. A container that only knows 16-bit IDs serves the IDs that fit in them.
  // The bytes of the resource; false when there is none or it cannot be read.
  virtual bool GetResData(vkit::OsType type, vkit::sLONG id, std::vector<uint8_t>& outData) const {
    return _Fits16(id) && GetRes(type, vkit::sWORD(id), outData);
  }
  // Adds the resource, or replaces it; 0 or the container's negative result code.
  virtual vkit::sWORD AddResData(vkit::OsType type, vkit::sLONG id, const void* data, vkit::VSize size) {
    if (!_Fits16(id)) return kRes_Refused;
    return AddRes(type, vkit::sWORD(id), data, size) == vkit::VE_OK ? kRes_OK : kRes_Refused;
  }
  // An ID that no resource of the type carries; *outError (may be null) gets -9 when there
  // is none (the answer is then 0), else 0. This default hands out the lowest free
  // 16-bit ID; containers that reserve handed-out IDs override it.
  virtual vkit::sLONG UniqueID32(vkit::OsType type, vkit::sWORD* outError);

  // --- the full interface, with its base answers.
  // The bytes of the resource with its result code: -5 none, -6 no data stored.
  virtual vkit::sWORD GetResBytes(vkit::OsType type, vkit::sLONG id, std::vector<uint8_t>& outData) const {
    return GetResData(type, id, outData) ? kRes_OK : kRes_NotFound;
  }
  // As AddResData with the name and time of info (none: no name, now); the new stamp
  // goes to *outStamp (may be null).
  virtual vkit::sWORD AddResource(vkit::OsType type, vkit::sLONG id, const void* data, vkit::VSize size,
                                  const VResourceInfo* info, vkit::uLONG* outStamp) {
    if (outStamp) *outStamp = 0;
    return AddResData(type, id, data, size);
  }
  // New data for an existing resource; -5 when there is none.
  virtual vkit::sWORD WriteResourceData(vkit::OsType type, vkit::sLONG id, const void* data, vkit::VSize size,
                                        vkit::uLONG* outStamp) {
    return kRes_Refused;
  }
  virtual vkit::sLONG GetResID(vkit::OsType type, const vkit::VString& name) const { return 0; }
  // The name (emptied when not found; null when the resource has none).
  virtual vkit::sWORD GetResName(vkit::OsType type, vkit::sLONG id, vkit::VString& outName) const {
    outName.Clear();
    return kRes_OK;
  }
  virtual vkit::sWORD SetResName(vkit::OsType type, vkit::sLONG id, const vkit::VString& name) { return kRes_OK; }
  // Appends the IDs of the type.
  virtual vkit::sWORD GetResIDList(vkit::OsType type, std::vector<vkit::sLONG>& outIDs) const { return kRes_Refused; }
  // Appends the IDs whose stamp is greater than stamp (0: every resource of the type).
  virtual vkit::sWORD GetResIDListGreaterStamp(vkit::OsType type, vkit::uLONG stamp,
                                               std::vector<vkit::sLONG>& outIDs) const {
    return kRes_Refused;
  }
  // The types present; false when they cannot be read.
  virtual bool GetTypeList(std::vector<vkit::uLONG>& outTypes) const { return false; }
  // The size of the data; negative when the container does not hold the resource.
  virtual vkit::sLONG GetResSize(vkit::OsType type, vkit::sLONG id) const { return -1; }
  // The type at a 1-based position of the type list; '????' out of range.
  virtual vkit::uLONG GetIndTyp(vkit::sWORD index) const { return 0; }
  virtual vkit::sWORD RemoveResource(vkit::OsType type, vkit::sLONG id) { return kRes_NotFound; }
  virtual vkit::sWORD RemoveResources(vkit::OsType type) { return kRes_Refused; }
  virtual vkit::sLONG CompteTypes() const { return 0; }
  virtual bool FindID(vkit::OsType type, vkit::sLONG id) const { return false; }
  virtual vkit::sWORD GetResStamp(vkit::OsType type, vkit::sLONG id, vkit::uLONG& outStamp) const {
    outStamp = 0;
    return kRes_Refused;
  }
  virtual bool GetResModificationTime(vkit::OsType type, vkit::sLONG id, vkit::VTime& outTime) const { return false; }
  virtual vkit::sLONG CountRes(vkit::OsType type) const { return 0; }
  virtual vkit::sLONG CountRes() const { return 0; }
  // The legacy attribute word of the resource at a 1-based position (legacy files only).
  virtual vkit::sWORD GetIndResAttributes(vkit::OsType type, vkit::sWORD index, vkit::sLONG& outID) const {
    outID = 0;
    return 0;
  }
  virtual vkit::sWORD UniqueID(vkit::OsType type, vkit::sWORD* outError) {
    if (outError) *outError = 0;
    return 0;
  }
  virtual bool RemoveAll() { return false; }
  virtual vkit::uLONG GetDatabaseStamp() const { return 0; }
  virtual vkit::OsType CacheFileKind() const { return vkit::FourCC("LOC4"); }
  // Closes the store, writing what it keeps pending when save is true and it is writable;
  // closes the companion container with saving. The owner then destroys the container.
  virtual void Close(bool save);

  // --- fields of every container
  const std::string& GetFilePath() const { return fPath; }
  CPseudoResManager* GetManager() const { return fManager; }
  vkit::OsType GetKind() const { return fKind; }
  void SetKind(vkit::OsType kind) { fKind = kind; }
  bool IsReadOnly() const { return fReadOnly; }
  bool IsNativeByteOrder() const { return fNative; }
  vkit::sWORD GetFileID() const { return fFileID; }
  CPseudoResContainer* GetNext() const { return fNext; }
  void SetNext(CPseudoResContainer* next) { fNext = next; }
  // The companion (owned: closed and destroyed with this container), or null.
  CPseudoResContainer* GetCompanion() const { return fCompanion; }
  void SetCompanion(CPseudoResContainer* companion);

  // The procedure that every new container takes (the conversion by type of
  // resources/ResourceByteSwap.h until a layer installs its general one).
  static void SetDefaultSwapProc(ResSwapProc proc);
  static ResSwapProc GetDefaultSwapProc();

 protected:
  CPseudoResContainer(const std::string& path, bool readOnly, CPseudoResManager* manager);
  // Converts data by the swap procedure; nothing when swap is false.
  bool _SwapResource(bool swap, vkit::uLONG type, vkit::sLONG size, void* data) const {
    return !swap || !fSwapProc || fSwapProc(true, type, size, data);
  }
  bool _SwapResourceEnvoi(bool swap, vkit::uLONG type, vkit::sLONG size, void* data) const {
    return !swap || !fSwapProc || fSwapProc(false, type, size, data);
  }

  std::string fPath;
  CPseudoResManager* fManager = nullptr;
  vkit::OsType fKind = 0;
  CPseudoResContainer* fCompanion = nullptr;
  CPseudoResContainer* fNext = nullptr;
  bool fReadOnly = false;
  bool fNative = true;
  bool fUpdatesEnabled = false;
  vkit::sWORD fFileID = 0;
  ResSwapProc fSwapProc = nullptr;

 private:
  static bool _Fits16(vkit::sLONG id) {
    return id >= std::numeric_limits<vkit::sWORD>::min() && id <= std::numeric_limits<vkit::sWORD>::max();
  }
};

}  // namespace q7
