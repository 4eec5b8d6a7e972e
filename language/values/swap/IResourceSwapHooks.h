// What the resource conversions ask of the layers that own some resource types: the form
// and method catalogues, users and groups, print settings, style sheets, and the
// structure layer's conversion by type. The structure layer installs one; without it
// those types are reported as not converted.
#pragma once

#include "language/values/cell/ChampVar.h"

namespace q7 {

class IResourceSwapHooks {
 public:
  virtual ~IResourceSwapHooks() = default;
  // Each converts in place and answers whether it did.
  virtual bool SwapFormList(bool toNative, sLONG length, void* data) = 0;
  virtual bool SwapMethodList(bool toNative, sLONG length, void* data) = 0;
  virtual bool SwapUsersAndGroups(bool toNative, sLONG length, void* data) = 0;
  virtual bool SwapPrintSettings(bool toNative, sLONG length, void* data) = 0;
  virtual bool SwapStyleSheets(bool toNative, sLONG length, void* data) = 0;
  virtual bool SwapByResType(bool toNative, uint32_t type, sWORD id, sLONG length, void* data) = 0;
};

// The installed hooks (none by default); install from the main thread at start-up.
void SetResourceSwapHooks(IResourceSwapHooks* hooks);
IResourceSwapHooks* GetResourceSwapHooks();

}  // namespace q7
