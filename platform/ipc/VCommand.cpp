#include "platform/ipc/VCommand.h"

namespace vkit {

bool VCommand::IsEnabled() const {
  std::lock_guard lock(fMutex);
  return fEnabled;
}

void VCommand::Enable(bool enabled) {
  {
    std::lock_guard lock(fMutex);
    if (fEnabled == enabled) return;
    fEnabled = enabled;
  }
  fStateChanged.Fire(this);
}

void VCommand::SetValue(const VValueSingle* value) {
  {
    std::lock_guard lock(fMutex);
    fValue.reset(value ? value->Clone() : nullptr);
  }
  fStateChanged.Fire(this);
}

std::unique_ptr<VValueSingle> VCommand::RetainValue() const {
  std::lock_guard lock(fMutex);
  return std::unique_ptr<VValueSingle>(fValue ? fValue->Clone() : nullptr);
}

bool VCommand::Trigger(const VCommandContext& context) {
  if (!IsEnabled()) return false;
  fTriggered.Fire(this, context);
  return true;
}

}  // namespace vkit
