// Named sets: record numbers of one table under a name, with the current record of the
// moment they were made and a stamp that changes with their content (lists that show a set
// compare it to know when to redraw). VUserSet is the set of the records a list highlights;
// VNamedSetList holds the sets of one scope by name. Sets of an interprocess list carry a
// lock that every operation takes.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/errors/VError.h"

namespace vkit {
class CDBQ7Set;
class CDBQ7Selection;
class CDBQ7BaseContext;
class VStream;
}  // namespace vkit

namespace q7 {

using vkit::sLONG;
using vkit::sWORD;

class VDBBaseContext;

// The toolbox's error 3 (component "vkit"): an operand is missing.
constexpr vkit::VError kErrMissingOperand = vkit::VKIT_ERROR(3);

class VNamedSet : public vkit::VRefCountedObject {
 public:
  // Retains the engine set.
  VNamedSet(sWORD table, const vkit::VString& name, vkit::CDBQ7Set* set, sLONG currentRecord, sLONG currentPosition);
  // A copy under another name: the engine set cloned, a fresh stamp.
  VNamedSet(const VNamedSet& other, const vkit::VString& name);
  ~VNamedSet() override;

  // An empty set of the table; null when the table has no engine table.
  static VNamedSet* Create(sWORD table, const vkit::VString& name);
  // Null when set is null.
  static VNamedSet* Create(sWORD table, const vkit::VString& name, vkit::CDBQ7Set* set, sLONG currentRecord,
                           sLONG currentPosition);
  static VNamedSet* Create(sWORD table, const vkit::VString& name, vkit::CDBQ7Set* set, sLONG currentRecord,
                           sLONG currentPosition, uint32_t stamp);
  VNamedSet* Clone(const vkit::VString& name) const;

  sWORD GetTableNumber() const { return fTable; }
  const vkit::VString& GetName() const { return fName; }
  sLONG GetCurrentRecord() const { return fCurrentRecord; }
  sLONG GetCurrentPosition() const { return fCurrentPosition; }
  uint32_t GetStamp() const;
  bool IsThreadSafe() const { return fLock != nullptr; }
  void MakeThreadSafe();

  sLONG Count() const;
  bool IsSelected(sLONG record) const;
  vkit::VError Set(sLONG record);
  vkit::VError Unset(sLONG record);
  vkit::VError UnsetAll();
  vkit::VError DeAllocate();
  // The engine set, handed to the caller, replaced by an empty one; null when no new one
  // can be made (nothing changes then).
  vkit::CDBQ7Set* ForgetDBQ7Set();
  vkit::CDBQ7Set* CloneDBQ7Set(vkit::VError* outErr) const;
  // A selection of the records (the caller's), and where the remembered record lies in it.
  vkit::CDBQ7Selection* CreateSelection(vkit::CDBQ7BaseContext* context, sLONG* outPosition = nullptr) const;
  void SetAllFromCurrentSelection(VDBBaseContext* base);
  void CopyToCurrentSelection(VDBBaseContext* base);
  sLONG Next(sLONG record) const;
  void SetRange(VDBBaseContext* base, sLONG first, sLONG last);
  void SetRange(VDBBaseContext* base, vkit::CDBQ7Selection* selection, sLONG first, sLONG last);
  vkit::VError And(VNamedSet* other);
  vkit::VError Or(VNamedSet* other);
  vkit::VError Minus(VNamedSet* other);
  vkit::VError Or(vkit::CDBQ7Set* other);
  vkit::VError InvertedMinus(VNamedSet* other);
  bool CopyFromNamedSet(VNamedSet* other);
  vkit::VError WriteToStream(vkit::VStream* stream) const;
  vkit::VError FillArrayOfLongs(std::vector<sLONG>& out) const;
  // The set as bits indexed by record number (least significant bit first), count bits.
  vkit::VError FillArrayOfBits(std::vector<uint8_t>& out, sLONG count) const;

 private:
  enum class Op { And, Or, Minus };
  vkit::VError _Combine(VNamedSet* other, Op op);
  std::unique_lock<std::recursive_mutex> _Lock() const;
  // Both sets' locks (each when present).
  std::pair<std::unique_lock<std::recursive_mutex>, std::unique_lock<std::recursive_mutex>> _LockBoth(VNamedSet* other);
  void _Changed() { fStamp.fetch_add(1, std::memory_order_relaxed); }

  sWORD fTable;
  vkit::VString fName;
  vkit::VRefPtr<vkit::CDBQ7Set> fSet;
  sLONG fCurrentRecord;
  sLONG fCurrentPosition;
  std::unique_ptr<std::recursive_mutex> fLock;
  std::atomic<uint32_t> fStamp;

  static std::atomic<uint32_t> sSequence;
};

class VUserSet : public VNamedSet {
 public:
  using VNamedSet::VNamedSet;
  static const vkit::VString& Name();
  // An empty user set of the table; null when the table has no engine table.
  static VUserSet* Create(sWORD table);
  bool GetShowHighlighted() const { return fShowHighlighted; }
  void SetShowHighlighted(bool show) { fShowHighlighted = show; }

 private:
  bool fShowHighlighted = true;
};

class VNamedSetList : public vkit::VRefCountedObject {
 public:
  explicit VNamedSetList(bool threadSafe = false);

  vkit::VRefPtr<VNamedSet> GetNamedSet(const vkit::VString& name) const;
  void SetNamedSet(VNamedSet* set);
  bool DeleteNamedSet(const vkit::VString& name);
  sWORD GetServerSetTableNo(const vkit::VString& name) const;
  void SetServerSetTableNo(const vkit::VString& name, sWORD table);
  void GetNames(std::vector<vkit::VString>& out) const;
  sLONG GetChangeCounter() const { return fCounter.load(); }

 private:
  std::unique_lock<std::recursive_mutex> _Lock() const;

  std::map<vkit::VString, vkit::VRefPtr<VNamedSet>> fSets;
  std::map<vkit::VString, sWORD> fServerTables;
  std::atomic<sLONG> fCounter{0};
  std::unique_ptr<std::recursive_mutex> fLock;
};

}  // namespace q7
