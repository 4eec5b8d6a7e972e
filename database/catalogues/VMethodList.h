// The catalogue of a database's project methods: the structure resource 'TPQ7', one
// 76-byte record per method (name, ID of its code resource 'CCQ7', owner and access
// groups, attributes) after an 8-byte header (marker 0xFFFF, reserved, count).
// Lookups by ID and by name (accents ignored) go through indexes built on demand; every
// change empties them and writes the resource back to the container that holds it.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "app/processes/IQ7MethodInfo.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class CPseudoResContainer;
class VMethodList;
class VResourceChain;
class VSecurityToken;
class VQ7Database;

// One record as stored (76 bytes, this machine's byte order).
struct procrec {
  uint8_t bytes[76] = {};
  static constexpr size_t kSize = 76;
  vkit::VString GetName() const;
  void SetName(const vkit::VString& name);
  vkit::sLONG GetID() const;
  void SetID(vkit::sLONG id);
  vkit::sLONG GetOwner() const;
  vkit::sLONG GetAccess() const;
  bool IsInvisible() const { return bytes[44] != 0; }
  bool IsPublishedSoap() const { return bytes[45] != 0; }
  bool IsPublishedWsdl() const { return bytes[46] != 0; }
  bool IsPublishedWeb() const { return bytes[47] != 0; }
  bool IsTrashed() const { return bytes[48] != 0; }
  uint8_t GetPreemptiveMode() const { return bytes[49]; }
  bool IsShared() const { return bytes[50] != 0; }
  bool IsPublishedSql() const { return bytes[51] != 0; }
  bool IsExecutedOnServer() const { return bytes[52] != 0; }
  uint8_t GetRESTScope() const { return bytes[53]; }
  vkit::sWORD GetRESTTable() const;
};

// A snapshot of one record, its access numbers made group IDs; the method as the process
// layer and the language see it.
class VMethodInfo : public IQ7MethodInfo {
 public:
  VMethodInfo(const VMethodList* list, const procrec& record);
  const procrec& GetRecord() const { return fRecord; }
  vkit::sLONG GetID() const { return fRecord.GetID(); }
  void GetName(vkit::VString& outName) const { outName = fRecord.GetName(); }
  // The name, then " (database name)" for a database other than the running application
  // database and the dialogs database.
  void GetDecoratedName(vkit::VString& outName) const;
  VQ7Database* GetQ7Database() const;
  // The process layer's view of the database (null when it has none).
  IQ7Database* GetDatabase() const override;
  vkit::sLONG GetMethodID() const override { return fRecord.GetID(); }
  // 2 when the method may run preemptively.
  vkit::uBYTE GetExecutionAttribute() const override { return fRecord.GetPreemptiveMode(); }
  vkit::sLONG GetOwnerGroup() const { return fOwner; }
  vkit::sLONG GetAccessGroup() const { return fAccess; }
  bool IsCompilerMethod() const;
  // Not trashed, and not invisible unless invisible methods are asked for too.
  bool IsVisible(bool includeInvisible) const;
  vkit::sLONG GetIconID() const;
  // Whether the token's user may run it (belongs to its access group); without a token,
  // only a method open to every user.
  bool IsAllowed(const VSecurityToken* token) const;

 private:
  const VMethodList* fList;
  procrec fRecord;
  vkit::sLONG fOwner;
  vkit::sLONG fAccess;
};

class VMethodList {
 public:
  static constexpr vkit::uLONG kType = 0x54505137;  // 'TPQ7'
  // The catalogue 'TPQ7' resID of the container; null (with VE_DB_CATALOGUE_DAMAGED
  // thrown) when the resource is missing, lacks its marker or is shorter than its count.
  // An empty resource is a new, empty catalogue.
  static std::unique_ptr<VMethodList> LoadProjectMethodList(VQ7Database* database, CPseudoResContainer* container,
                                                            vkit::sLONG resID);
  // A read-only catalogue over bytes already in memory (the dialogs database's), older
  // forms converted; null when they cannot be read.
  static std::unique_ptr<VMethodList> LoadReadOnly(VQ7Database* database, std::vector<uint8_t> bytes, uint8_t version);
  // The dialogs database's catalogue, read through its legacy resource chain and converted
  // from the older form: read-only; empty when the chain lacks it.
  static std::unique_ptr<VMethodList> LoadDialQ7ProjectMethodList(VQ7Database* database, const VResourceChain& chain,
                                                                  vkit::sWORD resID);
  // The bytes of a new catalogue: 84 bytes, marker set, no record.
  static std::vector<uint8_t> CreateNewMethodListResource();
  // Converts a catalogue of 44-byte records (no header) into the current form; false when
  // the bytes are not a whole number of records.
  static bool ConvertTabProcV6Resource(std::vector<uint8_t>& bytes, uint8_t version);
  // Swaps the header and record integers in place; fromOther: the data arrive in the other
  // byte order (the count is read after swapping).
  static void ByteSwapResource(void* data, vkit::sLONG size, bool fromOther);

  vkit::sLONG Count() const;
  bool IsEditable() const { return fEditable; }
  VQ7Database* GetDatabase() const { return fDatabase; }
  const std::vector<uint8_t>& GetBytes() const { return fBytes; }

  // Lookups: 0, false or null when absent.
  vkit::sLONG GetMethodIDFromName(const vkit::VString& name) const;
  bool GetMethodName(vkit::sLONG id, vkit::VString& outName) const;
  vkit::VRefPtr<VMethodInfo> RetainMethodInfo(vkit::sLONG id) const;
  vkit::VRefPtr<VMethodInfo> RetainMethodInfo(const vkit::VString& name) const;
  vkit::VRefPtr<VMethodInfo> RetainNthMethodInfo(vkit::sLONG n) const;
  // The first shared method at or after position pos (updated to it); null past the end.
  vkit::VRefPtr<VMethodInfo> RetainExportedMethodInfo(vkit::sLONG& pos) const;
  bool HasAtLeastOneExportedMethod() const;
  void GetCompilerMethods(std::vector<vkit::sLONG>& outIDs) const;
  void GetRemoteMethods(std::vector<vkit::sLONG>& outIDs) const;
  void GetRESTMethods(vkit::sWORD table, std::vector<vkit::VRefPtr<VMethodInfo>>& outMethods) const;

  // Changes: false when the list is read-only, the method is not found or the container
  // refuses the write. Each writes the resource back.
  bool SetMethodName(vkit::sLONG id, const vkit::VString& name);
  bool AddMethodWithLegacyInfo(vkit::sLONG id, const procrec& record);
  // Replaces everything but the name and the ID.
  bool SetMethodLegacyInfo(vkit::sLONG id, const procrec& record);
  bool Remove(vkit::sLONG id);
  void UpdateTrashedBits();
  void ClearRESTForTable(vkit::sWORD table);
  // Reads the resource again when its stamp in the container changed.
  void Reload();
  // Points record n at another code resource (a repair), writing the catalogue.
  bool Repair_SetNthMethodID(vkit::sLONG n, vkit::sLONG id);
  // The size of the code resource of method n: 0, -1 when n is out of range or the
  // catalogue's container is not a structure file's resource table, -5 when there is none.
  vkit::sWORD GetMethodSizeByIndex(vkit::sLONG n, vkit::sLONG& outSize) const;
  CPseudoResContainer* GetContainer() const { return fContainer; }

 private:
  VMethodList(VQ7Database* database, CPseudoResContainer* container, vkit::sLONG resID, std::vector<uint8_t> bytes,
              bool editable);
  uint8_t* _Record(vkit::sLONG pos);  // 1-based
  const uint8_t* _Record(vkit::sLONG pos) const;
  vkit::sLONG _FindByNameUsingIndex(const vkit::VString& name) const;
  vkit::sLONG _FindByIDUsingIndex(vkit::sLONG id) const;
  vkit::sLONG _FindByIDScanning(vkit::sLONG id) const;
  bool _BeginEdition();
  bool _EndEdition(bool save);
  void _SetCount(vkit::sLONG n);
  void _ClearIndexes();
  void _Changed();  // compiled code and the database's method stamp

  VQ7Database* fDatabase;
  CPseudoResContainer* fContainer;
  vkit::sLONG fResID;
  std::vector<uint8_t> fBytes;
  vkit::uLONG fStamp = 0;
  bool fEditable;
  mutable const void* fCollation = nullptr;
  mutable std::vector<vkit::sLONG> fNameIndex;        // 0-based positions by name
  mutable std::map<vkit::sLONG, vkit::sLONG> fIDIndex;  // ID -> 1-based position
};

}  // namespace q7
