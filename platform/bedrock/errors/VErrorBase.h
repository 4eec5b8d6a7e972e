// One error: its code, named text parameters, and an optional native error number.
#pragma once

#include <utility>
#include <vector>

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {

class ILocalizer;

class VErrorBase : public VRefCountedObject {
 public:
  explicit VErrorBase(VError error, sLONG nativeError = 0) : fError(error), fNativeError(nativeError) {}

  VError GetError() const { return fError; }
  OsType GetComponent() const { return COMPONENT_FROM_VERROR(fError); }
  sLONG GetErrorNumber() const { return ERRCODE_FROM_VERROR(fError); }
  sLONG GetNativeError() const { return fNativeError; }

  // Named parameters, kept in the order they were first set; they fill the "{name}"
  // placeholders of the localized message.
  void SetParameter(const VString& name, const VString& value);
  bool GetParameter(const VString& name, VString& outValue) const;
  const std::vector<std::pair<VString, VString>>& GetParameters() const { return fParameters; }

  // The message: the localizer registered for the component, else a generic text
  // naming the component and the number; placeholders are filled from the parameters.
  virtual void GetErrorDescription(VString& outDescription) const;

  // Registers (or, with nullptr, removes) the localizer of a component's errors.
  static void RegisterLocalizer(OsType component, ILocalizer* localizer);
  static ILocalizer* GetLocalizer(OsType component);

 private:
  VError fError;
  sLONG fNativeError;
  std::vector<std::pair<VString, VString>> fParameters;
};

}  // namespace vkit
