// A named command of the interface (a menu item's, a button's): enabled or not, with a
// value of its own (a check mark, a selected choice), triggered with a context. Receivers
// listen through its signals.
#pragma once

#include <memory>
#include <mutex>

#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/text/VString.h"
#include "platform/ipc/VCommandContext.h"
#include "platform/ipc/VSignal.h"

namespace vkit {

class VCommand : public VRefCountedObject {
 public:
  explicit VCommand(const VString& id) : fID(id) {}

  const VString& GetID() const { return fID; }

  bool IsEnabled() const;
  // Fires the state signal when it changes.
  void Enable(bool enabled = true);
  void Disable() { Enable(false); }

  // The command's own value, a copy (nullptr for none); fires the state signal.
  void SetValue(const VValueSingle* value);
  // A copy of the value, nullptr when none.
  std::unique_ptr<VValueSingle> RetainValue() const;

  // Fires the triggered signal with the context, unless the command is disabled (false).
  bool Trigger(const VCommandContext& context = VCommandContext());
  bool Trigger(const VValueSingle* value) { return Trigger(VCommandContext(value)); }

  VSignalT<VCommand*, VCommandContext>& GetSignalTriggered() { return fTriggered; }
  // Fired after a change of the enabled state or of the value.
  VSignalT<VCommand*>& GetSignalStateChanged() { return fStateChanged; }

 private:
  const VString fID;
  mutable std::mutex fMutex;
  bool fEnabled = true;
  std::unique_ptr<VValueSingle> fValue;
  VSignalT<VCommand*, VCommandContext> fTriggered;
  VSignalT<VCommand*> fStateChanged;
};

}  // namespace vkit
