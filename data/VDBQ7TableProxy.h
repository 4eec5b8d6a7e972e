// A table of the engine as the program sees it: its number, its fields with their legacy
// type codes and engine objects, its legacy subtables, the table flags read often
// (triggers, visibility, trash), and the synchronisation that keeps all this in step with
// the engine after structure changes.
//
// A legacy subtable field is carried by the engine as a relation from an ordinary table to
// the field. That table is presented a second time through a subtable proxy: table number
// 0, reached through its master (the table holding the subtable field).
//
// Entries are read without a lock: they never move while the room reserved at construction
// (field count + 1000) lasts, and an engine field an entry drops is handed to the caller's
// release list instead of being released during a synchronisation.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/values/VUUID.h"

namespace vkit {
class CDBQ7BaseContext;
class CDBQ7Field;
class CDBQ7Table;
class CDBQ7Set;
class VValueBag;
}  // namespace vkit

namespace q7 {

class VDBQ7TableProxyList;
class VFormList;

using vkit::sLONG;
using vkit::sWORD;

// Engine objects a synchronisation drops, released later by the caller.
using VReleaseList = std::vector<vkit::IRefCountable*>;

// Legacy field type codes (numbered like the value-cell kinds).
enum : uint8_t {
  kFieldAlpha = 0, kFieldReal = 1, kFieldText = 2, kFieldPicture = 3, kFieldDate = 4, kFieldNone = 5,
  kFieldBoolean = 6, kFieldSubTable = 7, kFieldInteger = 8, kFieldLongInteger = 9, kFieldPictureValue = 10,
  kFieldTime = 11, kFieldAlphaValue = 24, kFieldInteger64 = 25, kFieldBlob = 30, kFieldTextValue = 33,
  kFieldFloat = 35, kFieldObject = 38,
};

// One field number's entry.
struct critere {
  uint8_t fKind = kFieldNone;
  vkit::CDBQ7Field* fField = nullptr;       // retained; null: no field (code 5)
  class VDBQ7TableProxy* fSubTable = nullptr;  // only for code 7; owned by a table proxy
  sLONG fStamp = 0;
};

class VDBQ7TableProxy : public vkit::VObject {
 public:
  // A table proxy over an engine table of a database.
  VDBQ7TableProxy(VDBQ7TableProxyList* database, vkit::CDBQ7Table* table);
  ~VDBQ7TableProxy() override;
  VDBQ7TableProxy(const VDBQ7TableProxy&) = delete;
  VDBQ7TableProxy& operator=(const VDBQ7TableProxy&) = delete;

  // Creates the subtable proxies of this table's subtable fields; false at the first field
  // that cannot be resolved (those done keep their proxies).
  bool BuildSubTableProxies(VDBQ7TableProxyList* database);

  // --- reading (none locks; a number outside 1..field count gives the neutral answer)
  vkit::CDBQ7Table* RetainDBQ7Table() const;
  vkit::CDBQ7Field* RetainDBQ7Field(sWORD field) const;
  void GetValidFields(std::vector<sWORD>& out) const;
  VDBQ7TableProxy* GetSubTable(sWORD field) const;
  sWORD FindSubTable(const VDBQ7TableProxy* subTable) const;
  void GetFieldsStamps(std::vector<sLONG>& out) const;
  bool MatchUUID(const vkit::VUUID& id) const;
  const critere* GetEntry(sWORD field) const {
    return field >= 1 && field <= fFieldCount ? &fEntries[size_t(field - 1)] : nullptr;
  }

  sWORD GetTableNo() const { return fTableNo; }
  sWORD GetFieldCount() const { return fFieldCount; }
  VDBQ7TableProxyList* GetDatabase() const { return fDatabase; }
  VDBQ7TableProxy* GetMaster() const { return fMaster; }
  VDBQ7TableProxy* GetLinkedProxy() const { return fLinked; }
  bool IsSubTableProxy() const { return fMaster != nullptr; }
  bool IsVisible() const { return fVisible; }
  bool IsTrashed() const { return fTrashed; }
  bool HasTriggerOnSavingNew() const { return fTriggerInsert; }
  bool HasTriggerOnSavingExisting() const { return fTriggerUpdate; }
  bool HasTriggerOnDeleting() const { return fTriggerDelete; }
  bool HasTriggerOnLoading() const { return fTriggerLoad; }
  bool AreTriggersActive() const { return fTriggersActive; }
  VFormList* GetFormList() const { return fFormList; }
  // The database attaches the table's forms; a table proxy then owns them.
  void SetFormList(VFormList* list) { fFormList = list; }

  // The same readers as the free functions below, for the callers holding a proxy.
  void GetName(vkit::VString& out) const;
  bool GetFieldName(sWORD field, vkit::VString& out) const;
  bool IsFieldSubTable(sWORD field) const;

  // --- writing
  bool SetTrashedFlag(bool trashed, vkit::CDBQ7BaseContext* context);

  // --- synchronisation with the engine (under the database's structure lock)
  void SynchronizeFromDBQ7Table(bool force, bool* outChanged, sLONG* ioChanges, VReleaseList& release);
  bool SynchronizeDeletedDBQ7Table(const vkit::VUUID& id, VReleaseList& release);

 private:
  // A subtable proxy presenting a table under a master.
  VDBQ7TableProxy(VDBQ7TableProxy* master, VDBQ7TableProxy* presented);

  // The database's structure lock (none for a proxy without database).
  std::unique_lock<std::recursive_mutex> _Lock() const;
  void _RefreshTableExtraProperties();
  void _ReadTableExtraProperties();
  void _RefreshOneField(vkit::CDBQ7Field* field, sLONG* ioChanges, VReleaseList& release);
  void _Signaled_DelField(const vkit::VUUID& id, VReleaseList& release);
  // Cuts an entry's field (and subtable proxy); false when the subtable proxy stays.
  bool _CutEntry(critere& entry, VReleaseList& release);
  bool _DisconnectFromConvertedSubTable(VDBQ7TableProxy* master, VReleaseList& release);
  VDBQ7TableProxy* _CreateSubTableProxy(VDBQ7TableProxy* master);

  VDBQ7TableProxyList* fDatabase;
  sWORD fTableNo = 0;
  VFormList* fFormList = nullptr;
  bool fTriggerInsert = false;
  bool fTriggerUpdate = false;
  bool fTriggerDelete = false;
  bool fTriggerLoad = false;
  bool fTriggersActive = false;
  VDBQ7TableProxy* fMaster = nullptr;
  VDBQ7TableProxy* fLinked = nullptr;
  vkit::CDBQ7Table* fTable = nullptr;
  sLONG fStamp = 0;
  std::vector<critere> fEntries;
  std::vector<VDBQ7TableProxy*> fOrphans;
  bool fVisible = true;
  bool fTrashed = false;
  sWORD fFieldCount = 0;
};

// --- legacy type codes
// The code of an engine field: the legacy field type, or with valueKind the value-cell
// kind its values are held in. outLength receives an alpha field's length (0 otherwise).
uint8_t GetFieldKind(const vkit::CDBQ7Field* field, sWORD* outLength = nullptr, bool valueKind = false);
// The same computed live from a proxy's field; 5 and length 0 when there is none.
uint8_t GetFieldKind(const VDBQ7TableProxy* table, sWORD field, sWORD* outLength = nullptr, bool valueKind = false);

// --- readers over a proxy that may be null
bool IsFieldSubTable(const VDBQ7TableProxy* table, sWORD field);
void GetName(const VDBQ7TableProxy* table, vkit::VString& out);
void GetFieldName(const VDBQ7TableProxy* table, sWORD field, vkit::VString& out);
vkit::VValueBag* GetFieldExtraProperties(const VDBQ7TableProxy* table, sWORD field);  // retained
bool IsExposedWithREST(const VDBQ7TableProxy* table);
vkit::CDBQ7Set* CreateSet(const VDBQ7TableProxy* table);  // owned by the caller
bool IsFieldUnique(const VDBQ7TableProxy* table, sWORD field);
bool IsFieldIndexable(const VDBQ7TableProxy* table, sWORD field);
bool IsFieldIndexedOrPending(const VDBQ7TableProxy* table, sWORD field);
bool IsFieldIndexed(const VDBQ7TableProxy* table, sWORD field);

// --- from numbers to proxies
VDBQ7TableProxy* GetCritHandle(const VDBQ7TableProxyList* database, sWORD tableNo);
// The proxy of the running application database (none when none runs).
VDBQ7TableProxy* GetCritHandle(sWORD tableNo);
// The proxy itself when null or for field 0; else the subtable proxy of that field.
VDBQ7TableProxy* GetCritHandle(VDBQ7TableProxy* table, sWORD field);
// The master of a subtable proxy (null otherwise) and the master's subtable field.
VDBQ7TableProxy* GetMasterCritHandle(const VDBQ7TableProxy* table, sWORD* outField = nullptr);
// The number of the outermost master (a table proxy's own number; 0 for null).
sWORD GetMasterTable(const VDBQ7TableProxy* table);
VDBQ7TableProxyList* GetTableDatabase(const VDBQ7TableProxy* table);

// The valid fields of a table at construction, in increasing order.
class VFieldIterator : public vkit::VObject {
 public:
  explicit VFieldIterator(const VDBQ7TableProxy* table);
  sWORD GetField() const { return fField; }
  const VDBQ7TableProxy* GetTable() const { return fTable; }
  VFieldIterator& operator++();
  explicit operator bool() const { return fField != 0; }

 private:
  const VDBQ7TableProxy* fTable;
  sWORD fField = 0;
  std::vector<sWORD> fFields;
  size_t fPos = 0;
};

// The existing tables of a database (the running one when none is given), in number order.
class VTableIterator : public vkit::VObject {
 public:
  explicit VTableIterator(const VDBQ7TableProxyList* database = nullptr);
  sWORD GetTableNo() const { return fTableNo; }
  VDBQ7TableProxy* GetTable() const;
  VTableIterator& operator++();
  explicit operator bool() const { return fTableNo != 0; }

 private:
  const VDBQ7TableProxyList* fDatabase;
  sWORD fTableNo = 0;
};

}  // namespace q7
