// Named selections: an ordered selection of one table under a name, with the position of
// the record that was current when it was made and a stamp that changes when its records
// are replaced. Every named selection and every list has a lock, so that process and
// interprocess ones behave alike (the commands on them may run in preemptive processes).
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {
class CDBQ7ColumnFormula;
class VProgressIndicator;
class CDBQ7Selection;
class CDBQ7Set;
}  // namespace vkit

namespace q7 {

using vkit::sLONG;
using vkit::sWORD;

class VDBBaseContext;
class VDBQ7TableProxy;

class VNamedSelection : public vkit::VRefCountedObject {
 public:
  // Retains the selection.
  VNamedSelection(sWORD table, const vkit::VString& name, vkit::CDBQ7Selection* selection, sLONG currentPosition,
                  bool useOnce);
  ~VNamedSelection() override;
  // Null when selection is null.
  static VNamedSelection* Create(sWORD table, const vkit::VString& name, vkit::CDBQ7Selection* selection,
                                 sLONG currentPosition, bool useOnce);

  VDBQ7TableProxy* GetTable() const { return fTable; }
  const vkit::VString& GetName() const { return fName; }
  sLONG GetCurrentPosition() const { return fCurrentPosition; }
  uint32_t GetStamp() const { return fStamp.load(std::memory_order_relaxed); }
  bool IsUseOnce() const { return fUseOnce; }
  // Copies received from the server keep the server's stamp.
  void SetStamp(uint32_t stamp) { fStamp.store(stamp, std::memory_order_relaxed); }

  sLONG Count() const;
  // The record number at a 0-based position; -1 outside the selection or without a base context.
  sLONG GetRecordNumber(sLONG position, VDBBaseContext* base) const;
  // The selection, handed to the caller and replaced by an empty one; null (nothing
  // changes) when no new selection can be made.
  vkit::CDBQ7Selection* ForgetDBQ7Selection();
  vkit::CDBQ7Selection* CloneDBQ7Selection(vkit::VError* outErr) const;
  // The records at positions first to last (0-based), as a set.
  vkit::CDBQ7Set* GenerateSetFromRecordID(VDBBaseContext* base, sLONG first, sLONG last, vkit::VError* outErr) const;
  vkit::CDBQ7Set* ConvertToSet(vkit::VError* outErr) const;
  vkit::VError FillArray(VDBBaseContext* base, std::vector<sLONG>& out) const;
  // Runs a column formula over the records (the footers of lists that show them).
  vkit::VError ExecuteFormula(VDBBaseContext* base, vkit::CDBQ7ColumnFormula* formula,
                              vkit::VProgressIndicator* progress) const;

 private:
  VDBQ7TableProxy* fTable;
  vkit::VString fName;
  vkit::VRefPtr<vkit::CDBQ7Selection> fSelection;
  sLONG fCurrentPosition;
  std::atomic<uint32_t> fStamp;
  bool fUseOnce;
  mutable std::mutex fLock;

  static std::atomic<uint32_t> sSequence;
};

class VNamedSelectionList : public vkit::VRefCountedObject {
 public:
  vkit::VRefPtr<VNamedSelection> GetNamedSelection(const vkit::VString& name) const;
  void SetNamedSelection(VNamedSelection* selection);
  bool DeleteNamedSelection(const vkit::VString& name);
  void GetNames(std::vector<vkit::VString>& out) const;
  sLONG GetChangeCounter() const { return fCounter.load(); }

 private:
  std::map<vkit::VString, vkit::VRefPtr<VNamedSelection>> fSelections;
  std::atomic<sLONG> fCounter{0};
  mutable std::mutex fLock;
};

}  // namespace q7
