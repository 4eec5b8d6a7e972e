// A catalogue of forms: the project forms of a database, or the forms of one table. The
// structure resource 'TFQ7' holds a 12-byte header (count, default input and output form
// positions) and one 282-byte record per form (name, ID of the stored form 'FOQ7', form
// method, access groups, type, print record and the layout properties the form document
// keeps here). Lookups scan the records; changes write the resource back.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class CPseudoResContainer;
class VDBQ7TableProxy;
class VFormList;
class VQ7Database;
class VSecurityToken;

// One record as stored (282 bytes, this machine's byte order).
struct rform {
  uint8_t bytes[282] = {};
  static constexpr size_t kSize = 282;
  vkit::VString GetName() const;
  void SetName(const vkit::VString& name);
  vkit::sLONG GetFormID() const;
  vkit::sLONG GetMethodID() const;
  vkit::sLONG GetOwner() const;
  vkit::sLONG GetAccess() const;
  vkit::uLONG GetHelpIndex() const;
  vkit::sWORD GetType() const;
  uint8_t GetListHiliteMode() const { return bytes[90]; }
  bool IsTrashed() const { return bytes[221] != 0; }
};

class VFormInfo : public vkit::VRefCountedObject {
 public:
  VFormInfo(const VFormList* list, const rform& record);
  const rform& GetRecord() const { return fRecord; }
  vkit::sLONG GetFormID() const { return fRecord.GetFormID(); }
  vkit::sLONG GetMethodID() const { return fRecord.GetMethodID(); }
  void GetName(vkit::VString& outName) const { outName = fRecord.GetName(); }
  vkit::sLONG GetOwnerGroup() const { return fOwner; }
  vkit::sLONG GetAccessGroup() const { return fAccess; }
  bool IsVisible() const { return !fRecord.IsTrashed(); }
  vkit::uLONG GetHelpIndex() const { return fRecord.GetHelpIndex(); }
  vkit::sWORD GetType() const { return fRecord.GetType(); }
  VQ7Database* GetDatabase() const;
  bool IsSameForm(const VFormInfo* other) const;
  // Whether the token's user may use the form (its access group) or edit it (its owner
  // group); without a token, only a form open to every user.
  bool IsAllowed(const VSecurityToken* token) const;
  bool IsEditionAllowed(const VSecurityToken* token) const;

 private:
  const VFormList* fList;
  rform fRecord;
  vkit::sLONG fOwner;
  vkit::sLONG fAccess;
};

// Walks a catalogue's forms in order.
class VFormListIterator {
 public:
  explicit VFormListIterator(const VFormList* list) : fList(list) { ++*this; }
  VFormInfo* Current() const { return fCurrent.Get(); }
  VFormListIterator& operator++();

 private:
  const VFormList* fList;
  vkit::sLONG fPosition = 0;
  vkit::VRefPtr<VFormInfo> fCurrent;
};

class VFormList {
 public:
  static constexpr vkit::uLONG kType = 0x54465137;  // 'TFQ7'
  static constexpr size_t kHeader = 12;
  static constexpr size_t kNewSize = 294;

  // The catalogue 'TFQ7' resID of the container; null when resID is 0 or there is no such
  // resource, and (with VE_DB_CATALOGUE_DAMAGED) when it is shorter than its count says.
  static std::unique_ptr<VFormList> LoadFormList(VQ7Database* database, CPseudoResContainer* container,
                                                 VDBQ7TableProxy* table, vkit::sLONG resID);
  // A new, empty catalogue under a free ID of the container, written; null when the
  // container refuses it.
  static std::unique_ptr<VFormList> CreateNewFormList(VQ7Database* database, CPseudoResContainer* container,
                                                      VDBQ7TableProxy* table);
  // A read-only catalogue over bytes already in memory (the dialogs database's).
  static std::unique_ptr<VFormList> LoadReadOnly(VQ7Database* database, std::vector<uint8_t> bytes);
  // Converts a catalogue of 270-byte records after a 6-byte header into the current form
  // (versionA decides the trashed byte, versionB the highlight mode); false when the bytes
  // are not a whole catalogue.
  static bool ConvertTabFormV6Resource(std::vector<uint8_t>& bytes, uint8_t versionA, uint8_t versionB);
  static void ByteSwapResource(void* data, vkit::sLONG size, bool fromOther);

  vkit::sLONG Count() const;
  vkit::sLONG GetResID() const { return fResID; }
  VQ7Database* GetDatabase() const { return fDatabase; }
  VDBQ7TableProxy* GetTable() const { return fTable; }
  const std::vector<uint8_t>& GetBytes() const { return fBytes; }

  vkit::sLONG GetFormIDFromName(const vkit::VString& name) const;
  vkit::VRefPtr<VFormInfo> RetainFormInfo(vkit::sLONG id) const;
  vkit::VRefPtr<VFormInfo> RetainFormInfo(const vkit::VString& name) const;
  vkit::VRefPtr<VFormInfo> RetainNthFormInfo(vkit::sLONG n) const;
  vkit::sLONG GetNthFormID(vkit::sLONG n) const;
  vkit::sLONG GetFormIndexFromID(vkit::sLONG id) const;  // -1 when absent
  vkit::sLONG GetDefaultInputFormID() const;
  vkit::sLONG GetDefaultOutputFormID() const;
  vkit::VString MakeUniqueName(const vkit::VString& base) const;

  // Changes: false when the list is read-only or the form is not found.
  bool SetFormName(vkit::sLONG id, const vkit::VString& name);
  // These three find the record by the info's form ID and hand back a fresh info.
  bool SetFormName(vkit::VRefPtr<VFormInfo>& info, const vkit::VString& name);
  bool SetFormMethodID(vkit::VRefPtr<VFormInfo>& info, vkit::sLONG methodID);
  bool SetFormAccess(vkit::VRefPtr<VFormInfo>& info, vkit::sWORD group, bool owner);
  // Replaces the record but its name and form method; the stored name goes into record.
  bool SetFormLegacyInfo(vkit::sLONG id, rform& record);
  bool AddFormWithLegacyInfo(vkit::sLONG id, const rform& record);
  bool Remove(vkit::sLONG id);
  bool SetDefaultForms(const vkit::sLONG* outputID, const vkit::sLONG* inputID);
  void UpdateTrashedBits();
  // Appends the other catalogue's forms and empties it (its resource is forgotten).
  bool CombineWithAndDetach(VFormList& other);

  // Repairs of record n (2 to the count only).
  bool Repair_SetNthFormName(vkit::sLONG n, const vkit::VString& name);
  bool Repair_SetNthFormResourceID(vkit::sLONG n, vkit::sLONG formID);
  bool Repair_SetNthFormMethodID(vkit::sLONG n, vkit::sLONG methodID);
  // A copy of the catalogue under a free ID, which the list uses from then on (two tables
  // that shared one catalogue); false when the copy cannot be stored.
  bool Repair_DuplicatTFQ7WithNewID(vkit::sLONG& outNewID);

 private:
  VFormList(VQ7Database* database, CPseudoResContainer* container, VDBQ7TableProxy* table, vkit::sLONG resID,
            std::vector<uint8_t> bytes);
  uint8_t* _Record(vkit::sLONG pos);
  const uint8_t* _Record(vkit::sLONG pos) const;
  vkit::sLONG _Find(vkit::sLONG id) const;  // 1-based, 0 when absent
  vkit::sLONG _FindByName(const vkit::VString& name) const;
  bool _CanEdit() const { return fResID != 0 && fDatabase; }
  bool _EndEdition();
  bool _ReplaceInfo(vkit::VRefPtr<VFormInfo>& info, vkit::sLONG pos);
  bool _RepairNth(vkit::sLONG n, const std::function<void(uint8_t*)>& change);

  VQ7Database* fDatabase;
  CPseudoResContainer* fContainer;
  VDBQ7TableProxy* fTable;
  vkit::sLONG fResID;
  std::vector<uint8_t> fBytes;
};

}  // namespace q7
