#include "platform/bedrock/errors/VErrorBase.h"

#include <map>
#include <mutex>

#include "platform/bedrock/errors/ILocalizer.h"

namespace vkit {

namespace {
std::mutex gLocalizersMutex;
std::map<OsType, ILocalizer*>& Localizers() {
  static std::map<OsType, ILocalizer*> sLocalizers;
  return sLocalizers;
}
}  // namespace

void VErrorBase::SetParameter(const VString& name, const VString& value) {
  for (auto& p : fParameters)
    if (p.first == name) {
      p.second = value;
      return;
    }
  fParameters.emplace_back(name, value);
}

bool VErrorBase::GetParameter(const VString& name, VString& outValue) const {
  for (auto& p : fParameters)
    if (p.first == name) {
      outValue = p.second;
      return true;
    }
  return false;
}

void VErrorBase::GetErrorDescription(VString& outDescription) const {
  VString message;
  ILocalizer* localizer = GetLocalizer(GetComponent());
  if (!localizer || !localizer->LocalizeErrorMessage(fError, message)) {
    VString component;
    component.FromOsType(GetComponent());
    message = VString("error ") + VString::FromLongValue(GetErrorNumber()) + VString(" (") + component +
              VString(")");
    for (auto& p : fParameters) message += VString(" {") + p.first + VString("}");
  }
  for (auto& p : fParameters) message.Exchange(VString("{") + p.first + VString("}"), p.second);
  outDescription = message;
}

void VErrorBase::RegisterLocalizer(OsType component, ILocalizer* localizer) {
  std::lock_guard lock(gLocalizersMutex);
  if (localizer)
    Localizers()[component] = localizer;
  else
    Localizers().erase(component);
}

ILocalizer* VErrorBase::GetLocalizer(OsType component) {
  std::lock_guard lock(gLocalizersMutex);
  auto it = Localizers().find(component);
  return it == Localizers().end() ? nullptr : it->second;
}

}  // namespace vkit
