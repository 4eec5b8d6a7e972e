// A process's query settings: where a query's result goes (the current selection, a set,
// a named selection or a variable that receives the count), its limit, whether it locks
// what it finds, and how it combines with the current selection. Each change of the
// destination moves the change stamp.
#pragma once

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {
class CDBQ7Selection;
}

namespace q7 {

class VQ7Pointer;

enum : uint8_t {
  kQueryToCurrentSelection = 0, kQueryToSet = 1, kQueryToNamedSelection = 2, kQueryToVariable = 3
};
// Scopes: the whole table replacing the selection; within the selection; within it,
// removing what was found; the whole table, adding what was found to the selection.
enum : uint8_t { kQueryScopeTable = 0, kQueryScopeSelection = 1, kQueryScopeRemove = 2, kQueryScopeAdd = 3 };

class VQuerySettings : public vkit::VObject {
 public:
  VQuerySettings() = default;
  // Copies everything but the change stamp, which starts at 0.
  VQuerySettings(const VQuerySettings& other);
  VQuerySettings& operator=(const VQuerySettings&) = delete;
  ~VQuerySettings() override;

  // Destination, limit, lock and scope back to their defaults; the name and stamp stay.
  void RestoreDefaults();
  void SetContainerCurrentSelection();
  void SetContainerSet(const vkit::VString& name);
  void SetContainerSelection(const vkit::VString& name);
  // Keeps a reference on the pointer.
  void SetContainerVariable(VQ7Pointer* pointer);
  // The destination; for 1 and 2 the name, for 3 the pointer (not retained). Either
  // output may be null; for a destination out of range nothing is written.
  uint8_t GetDestination(VQ7Pointer** outPointer, vkit::VString* outName) const;

  uint32_t GetLimit() const { return fLimit; }
  void SetLimit(uint32_t limit) { fLimit = limit; }
  bool GetQueryAndLock() const { return fQueryAndLock; }
  void SetQueryAndLock(bool lock) { fQueryAndLock = lock; }
  uint8_t GetScope() const { return fScope; }
  void SetScope(uint8_t scope) { fScope = scope; }
  uint32_t GetChangeStamp() const { return fStamp; }
  // The commands that change the limit, the lock or the scope tell it through the stamp.
  void IncreaseChangeStamp() { ++fStamp; }
  // A scope within the selection and no selection: the answer is empty without searching.
  bool QueryProduceEmptySelection(const vkit::CDBQ7Selection* selection) const {
    return (fScope == kQueryScopeSelection || fScope == kQueryScopeRemove) && !selection;
  }

 private:
  void _SetVariable(VQ7Pointer* pointer);

  uint8_t fDestination = kQueryToCurrentSelection;
  vkit::VString fName;
  VQ7Pointer* fVariable = nullptr;  // one reference held
  uint32_t fLimit = 0;
  uint32_t fStamp = 0;
  bool fQueryAndLock = false;
  uint8_t fScope = kQueryScopeTable;
};

}  // namespace q7
