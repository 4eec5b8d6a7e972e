// The resource container over the "Resources" table of a structure file (one record per
// resource: 1 type, 2 ID, 3 data, 4 native-order flag, 5 stamp, 6 options, 7 name,
// 8 attributes, 9 modification time). Every change advances the container's stamp by one
// and gives the new value to the changed row. Two bookkeeping rows hold the recent
// deletions (type 0, ID 0: 12-byte entries, at most 2000) and the markers of the
// writable openings (type 1, ID 1: 64-bit time stamps, at most 20). The stamp is saved in
// the structure properties ("resman_stamp") only by Close(true) and removed at every
// writable opening, so that an opening after a crash takes the greatest stamp of the rows.
//
// The same class keeps the companion file (CPseudoCustResDbQ7) and, with the cache flag,
// a client's local copy of a server's resources (no deletions or markers kept).
#pragma once

#include <deque>
#include <map>
#include <set>

#include "database/CPseudoResContainer.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/tasks/VCriticalSection.h"

namespace vkit {
class CDBQ7Base;
class CDBQ7BaseContext;
class CDBQ7Context;
class CDBQ7Record;
class CDBQ7Selection;
class CDBQ7Table;
class VProgressIndicator;
}  // namespace vkit

namespace q7 {

struct DeleteResourceSpec {
  vkit::uLONG fA, fB, fStamp;  // {type, ID, stamp}, or {0, type, stamp} for a whole type
};

class CPseudoResDBQ7 : public CPseudoResContainer {
 public:
  static constexpr size_t kMaxDeletions = 2000;
  static constexpr size_t kMaxMarkers = 20;

  // structureBase: the engine's structure base of an open base (retained), or null to open
  // (Init) or create (Create) the file at path.
  CPseudoResDBQ7(const std::string& path, bool readOnly, CPseudoResManager* manager, vkit::CDBQ7Base* structureBase,
                 bool cache);
  ~CPseudoResDBQ7() override;

  // Opens the container: 0, or -1 when the table or a context cannot be had.
  virtual vkit::sWORD Init(bool addToChain, bool createIndexes, bool option);
  // Creates a new structure file at the path and opens it; true when done.
  virtual bool Create(bool createIndexes);
  bool IsOpen() const { return fTable.Get() != nullptr; }

  // --- the container interface
  bool GetRes(vkit::OsType type, vkit::sWORD id, std::vector<uint8_t>& outData) const override;
  vkit::VError AddRes(vkit::OsType type, vkit::sWORD id, const void* data, vkit::VSize size) override;
  bool GetResData(vkit::OsType type, vkit::sLONG id, std::vector<uint8_t>& outData) const override;
  vkit::sWORD AddResData(vkit::OsType type, vkit::sLONG id, const void* data, vkit::VSize size) override;
  vkit::sLONG UniqueID32(vkit::OsType type, vkit::sWORD* outError) override;
  vkit::sWORD GetResBytes(vkit::OsType type, vkit::sLONG id, std::vector<uint8_t>& outData) const override;
  vkit::sWORD AddResource(vkit::OsType type, vkit::sLONG id, const void* data, vkit::VSize size,
                          const VResourceInfo* info, vkit::uLONG* outStamp) override;
  vkit::sWORD WriteResourceData(vkit::OsType type, vkit::sLONG id, const void* data, vkit::VSize size,
                                vkit::uLONG* outStamp) override;
  vkit::sLONG GetResID(vkit::OsType type, const vkit::VString& name) const override;
  vkit::sWORD GetResName(vkit::OsType type, vkit::sLONG id, vkit::VString& outName) const override;
  vkit::sWORD SetResName(vkit::OsType type, vkit::sLONG id, const vkit::VString& name) override;
  vkit::sWORD GetResIDList(vkit::OsType type, std::vector<vkit::sLONG>& outIDs) const override;
  vkit::sWORD GetResIDListGreaterStamp(vkit::OsType type, vkit::uLONG stamp, std::vector<vkit::sLONG>& outIDs) const override;
  bool GetTypeList(std::vector<vkit::uLONG>& outTypes) const override;
  vkit::sLONG GetResSize(vkit::OsType type, vkit::sLONG id) const override;
  vkit::uLONG GetIndTyp(vkit::sWORD index) const override;
  vkit::sWORD RemoveResource(vkit::OsType type, vkit::sLONG id) override;
  vkit::sWORD RemoveResources(vkit::OsType type) override;
  vkit::sLONG CompteTypes() const override;
  bool FindID(vkit::OsType type, vkit::sLONG id) const override;
  vkit::sWORD GetResStamp(vkit::OsType type, vkit::sLONG id, vkit::uLONG& outStamp) const override;
  bool GetResModificationTime(vkit::OsType type, vkit::sLONG id, vkit::VTime& outTime) const override;
  vkit::sLONG CountRes(vkit::OsType type) const override;
  vkit::sLONG CountRes() const override;
  vkit::sWORD UniqueID(vkit::OsType type, vkit::sWORD* outError) override;
  bool RemoveAll() override;
  vkit::uLONG GetDatabaseStamp() const override;
  void Close(bool save) override;

  // An ID that neither type uses (no reservation).
  vkit::sLONG UniqueID32_TwoTypes(vkit::OsType type1, vkit::OsType type2, vkit::sWORD* outError);
  // Finds rows that share a type and ID: keeps the one of the greatest stamp; the others
  // are deleted, or renumbered when their type is in typesToRenumber (writable only).
  void CheckDuplicateResources(const std::set<vkit::OsType>& typesToRenumber,
                               std::vector<std::pair<vkit::OsType, vkit::sLONG>>& outDuplicates);

  // --- export to a folder of plain files, and import back (ResourceExport.cpp)
  // Refuses (false, with an error) a folder that holds anything but an earlier export.
  bool Export(const std::string& folder, vkit::VProgressIndicator* progress = nullptr);
  // Adds the resources an index file "AllResources.xml" lists; false when it cannot be read.
  bool Import(const std::string& indexFile, vkit::VProgressIndicator* progress = nullptr);

  // --- the companion file beside the structure ("<name>.Q7A"), made on first call.
  CPseudoResContainer* OpenCustFile();

  // --- what the client cache writes (no stamp of its own, no deletions, no notification)
  vkit::sWORD AddCachedResourceData(const void* data, vkit::VSize size, vkit::OsType type, vkit::sLONG id,
                                    const VResourceInfo* info, vkit::uLONG stamp);
  vkit::sWORD AddCachedResourceNoData(vkit::OsType type, vkit::sLONG id, const VResourceInfo* info, vkit::uLONG stamp);
  vkit::sWORD NullifyCachedResourceData(vkit::OsType type, vkit::sLONG id, const vkit::VTime& time, vkit::uLONG stamp);
  vkit::sWORD WriteCachedResource(const void* data, vkit::VSize size, vkit::OsType type, vkit::sLONG id,
                                  vkit::uLONG stamp, const vkit::VTime& time, const vkit::VString& name);
  vkit::sWORD SetCachedResourceName(vkit::OsType type, vkit::sLONG id, const vkit::VString& name, vkit::uLONG stamp);
  vkit::sWORD RemoveCachedResource(vkit::OsType type, vkit::sLONG id);
  vkit::sWORD RemoveCachedResources(vkit::OsType type);
  void UpdateCacheStamp(vkit::uLONG stamp);
  vkit::uLONG8 ReadCacheFileMarker() const;
  void WriteCacheFileMarker(vkit::uLONG8 marker);

  // --- bookkeeping, as kept in memory
  std::deque<DeleteResourceSpec> GetDeletions() const;
  vkit::uLONG GetDeletionsStamp() const;
  std::vector<vkit::uLONG8> GetMarkers() const;

 protected:
  using RecordPtr = vkit::VRefPtr<vkit::CDBQ7Record>;
  using SelectionPtr = vkit::VRefPtr<vkit::CDBQ7Selection>;
  vkit::sWORD _Open(bool createIndexes);
  // The record number of (type, ID), or -1.
  vkit::sLONG _GetRecordID(vkit::uLONG type, vkit::sLONG id) const;
  RecordPtr _LoadRecord(vkit::uLONG type, vkit::sLONG id, bool forChange) const;
  RecordPtr _LoadNth(vkit::CDBQ7Selection* selection, vkit::sLONG pos, bool forChange) const;
  // The rows of one type, or of two types; all rows with type 0.
  SelectionPtr _Select(vkit::uLONG type, vkit::uLONG otherType = 0) const;
  // mode 0 writes the data, 1 nulls it, 2 leaves it.
  vkit::sWORD _AddResource(vkit::uLONG type, vkit::sLONG id, int mode, const void* data, vkit::VSize size,
                           const VResourceInfo* info, vkit::uLONG stamp);
  vkit::sWORD _SaveRecord(vkit::CDBQ7Record* record);
  vkit::sWORD _ReadData(vkit::CDBQ7Record* record, std::vector<uint8_t>& outData) const;
  void _RegisterDeletion(vkit::uLONG a, vkit::uLONG b);
  void _ReadAndRemoveDeletionsResource();
  void _WriteDeletionsResource();
  void _ReadMarkers(bool update);
  void _CreateIndexes();
  void _DropCachedLists() const;
  void _ReleaseEngine();
  void _DropReservation(vkit::uLONG type, vkit::sLONG id);

  mutable vkit::VCriticalSection fLock;
  vkit::VRefPtr<vkit::CDBQ7Base> fStructureBase;
  vkit::VRefPtr<vkit::CDBQ7Base> fOwnBase;
  vkit::VRefPtr<vkit::CDBQ7Table> fTable;
  vkit::VRefPtr<vkit::CDBQ7Context> fContext;
  vkit::VRefPtr<vkit::CDBQ7BaseContext> fBaseContext;
  bool fCache;
  vkit::uLONG fStamp = 0;
  mutable std::vector<vkit::uLONG> fTypeList;
  mutable bool fHasTypeList = false;
  std::deque<DeleteResourceSpec> fDeletions;
  vkit::uLONG fDeletionsStamp = 0;
  std::vector<vkit::uLONG8> fMarkers;
  std::map<vkit::uLONG, std::set<vkit::sLONG>> fReserved;
};

// The companion file "<structure>.Q7A": made on the first write; reads answer as empty
// while it does not exist. Kind 'AlDB'; its cache files are of kind 'BASA'.
class CPseudoCustResDbQ7 : public CPseudoResDBQ7 {
 public:
  CPseudoCustResDbQ7(const std::string& path, bool readOnly, CPseudoResManager* manager);
  vkit::sWORD Init(bool addToChain, bool createIndexes, bool option) override;
  vkit::OsType CacheFileKind() const override { return vkit::FourCC("BASA"); }
  bool CreateOnWrite();
  bool FileExists() const { return IsOpen(); }

  bool GetResData(vkit::OsType type, vkit::sLONG id, std::vector<uint8_t>& outData) const override;
  vkit::sWORD GetResBytes(vkit::OsType type, vkit::sLONG id, std::vector<uint8_t>& outData) const override;
  vkit::sWORD AddResource(vkit::OsType type, vkit::sLONG id, const void* data, vkit::VSize size,
                          const VResourceInfo* info, vkit::uLONG* outStamp) override;
  vkit::sWORD WriteResourceData(vkit::OsType type, vkit::sLONG id, const void* data, vkit::VSize size,
                                vkit::uLONG* outStamp) override;
  vkit::sWORD GetResName(vkit::OsType type, vkit::sLONG id, vkit::VString& outName) const override;
  vkit::sWORD SetResName(vkit::OsType type, vkit::sLONG id, const vkit::VString& name) override;
  vkit::sWORD GetResIDList(vkit::OsType type, std::vector<vkit::sLONG>& outIDs) const override;
  bool GetTypeList(std::vector<vkit::uLONG>& outTypes) const override;
  vkit::sLONG GetResSize(vkit::OsType type, vkit::sLONG id) const override;
  vkit::uLONG GetIndTyp(vkit::sWORD index) const override;
  vkit::sWORD RemoveResource(vkit::OsType type, vkit::sLONG id) override;
  vkit::sLONG CompteTypes() const override;
  bool FindID(vkit::OsType type, vkit::sLONG id) const override;
  vkit::sWORD GetResStamp(vkit::OsType type, vkit::sLONG id, vkit::uLONG& outStamp) const override;
  bool GetResModificationTime(vkit::OsType type, vkit::sLONG id, vkit::VTime& outTime) const override;
  vkit::sLONG CountRes(vkit::OsType type) const override;
  vkit::sLONG CountRes() const override;
  vkit::sWORD UniqueID(vkit::OsType type, vkit::sWORD* outError) override;
  vkit::sLONG UniqueID32(vkit::OsType type, vkit::sWORD* outError) override;
};

}  // namespace q7
