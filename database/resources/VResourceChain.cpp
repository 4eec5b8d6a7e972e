#include "database/resources/VResourceChain.h"

#include <cstring>

#include "database/resources/MacText.h"

namespace q7 {

using namespace vkit;

namespace {

// Restores the current file when it goes.
class StCurrentFile {
 public:
  StCurrentFile() : fSaved(VMacResourceMgr::Get().CurResFile()) {}
  ~StCurrentFile() { VMacResourceMgr::Get().RestoreResFile(fSaved); }

 private:
  sWORD fSaved;
};

constexpr uLONG kSTRList = 0x53545223;  // 'STR#'

// The item (1-based) of a 'STR#' resource: its bytes, or false.
bool ItemOfList(const std::vector<uint8_t>& data, sWORD index, std::string& out) {
  if (data.size() < 2 || index < 1) return false;
  const size_t count = size_t(data[0] << 8 | data[1]);
  if (size_t(index) > count) return false;
  size_t at = 2;
  for (sWORD i = 1; i <= index; ++i) {
    if (at >= data.size() || at + 1 + data[at] > data.size()) return false;
    if (i == index) {
      out.assign(reinterpret_cast<const char*>(&data[at + 1]), data[at]);
      return true;
    }
    at += 1 + data[at];
  }
  return false;
}

}  // namespace

template <class F>
bool VResourceChain::_ForEach(bool newestFirst, F&& f) const {
  StCurrentFile keep;
  VMacResourceMgr& m = VMacResourceMgr::Get();
  const size_t n = fEntries.size();
  for (size_t i = 0; i < n; ++i) {
    const Entry& e = fEntries[newestFirst ? n - 1 - i : i];
    m.UseResFile(e.fRef);
    if (f(e.fRef)) return true;
  }
  return false;
}

VResourceChain::~VResourceChain() {
  VMacResourceMgr& m = VMacResourceMgr::Get();
  for (auto it = fEntries.rbegin(); it != fEntries.rend(); ++it) {
    m.UpdateResFile(it->fRef);
    if (it->fClose) m.CloseResFile(it->fRef);
  }
}

void VResourceChain::AddRef(sWORD ref, bool close) {
  if (ref == -1 || GoodRef(ref)) return;
  fEntries.push_back({ref, close});
}

bool VResourceChain::GoodRef(sWORD ref, bool* outClose) const {
  for (const Entry& e : fEntries)
    if (e.fRef == ref) {
      if (outClose) *outClose = e.fClose;
      return true;
    }
  return false;
}

void VResourceChain::CloseResFile(sWORD ref) {
  for (auto it = fEntries.begin(); it != fEntries.end(); ++it)
    if (it->fRef == ref) {
      VMacResourceMgr& m = VMacResourceMgr::Get();
      m.UpdateResFile(ref);
      if (it->fClose) m.CloseResFile(ref);
      fEntries.erase(it);
      return;
    }
}

MacResHandle VResourceChain::GetResource(uLONG type, sWORD id) const {
  MacResHandle found = nullptr;
  _ForEach(true, [&](sWORD) { return (found = VMacResourceMgr::Get().Get1Resource(type, id)) != nullptr; });
  return found;
}

MacResHandle VResourceChain::GetNamedResource(uLONG type, const std::string& name) const {
  MacResHandle found = nullptr;
  _ForEach(true, [&](sWORD) { return (found = VMacResourceMgr::Get().Get1NamedResource(type, name)) != nullptr; });
  return found;
}

MacResHandle VResourceChain::GetIndResource(uLONG type, sWORD index) const {
  MacResHandle found = nullptr;
  if (index < 1) return nullptr;
  sLONG before = 0;
  _ForEach(true, [&](sWORD) {
    const sWORD here = VMacResourceMgr::Get().Count1Resources(type);
    if (before + here >= index) {
      found = VMacResourceMgr::Get().Get1IndResource(type, sWORD(index - before));
      return true;
    }
    before += here;
    return false;
  });
  return found;
}

sWORD VResourceChain::CountResources(uLONG type) const {
  sLONG total = 0;
  _ForEach(true, [&](sWORD) {
    total += VMacResourceMgr::Get().Count1Resources(type);
    return false;
  });
  return sWORD(std::min<sLONG>(total, 0x7FFF));
}

sWORD VResourceChain::CountTypes() const {
  sLONG total = 0;
  _ForEach(true, [&](sWORD) {
    total += VMacResourceMgr::Get().Count1Types();
    return false;
  });
  return sWORD(std::min<sLONG>(total, 0x7FFF));
}

void VResourceChain::GetIndType(uLONG* outType, sWORD index) const {
  *outType = 0;
  if (index < 1) return;
  sLONG before = 0;
  _ForEach(false, [&](sWORD) {
    const sWORD here = VMacResourceMgr::Get().Count1Types();
    if (before + here >= index) {
      VMacResourceMgr::Get().Get1IndType(outType, sWORD(index - before));
      return true;
    }
    before += here;
    return false;
  });
}

void VResourceChain::GetIndString(uint8_t dest[256], sWORD listID, sWORD index) const {
  dest[0] = 0;
  MacResHandle list = GetResource(kSTRList, listID);
  std::string item;
  if (list && ItemOfList(list->fData, index, item)) {
    dest[0] = uint8_t(item.size());
    memcpy(dest + 1, item.data(), item.size());
  }
}

bool VResourceChain::GetIndString(VString& outText, sWORD listID, sWORD index) const {
  uint8_t s[256];
  GetIndString(s, listID, index);
  outText = MacRomanToVString(s + 1, s[0]);
  return s[0] != 0;
}

bool VResourceChain::GetStringList(sWORD listID, std::vector<VString>& outTexts) const {
  MacResHandle list = GetResource(kSTRList, listID);
  if (!list) return false;
  const sWORD count = list->fData.size() >= 2 ? sWORD(list->fData[0] << 8 | list->fData[1]) : 0;
  std::string item;
  for (sWORD i = 1; i <= count && ItemOfList(list->fData, i, item); ++i)
    outTexts.push_back(MacRomanToVString(reinterpret_cast<const uint8_t*>(item.data()), item.size()));
  return true;
}

sWORD VResourceChain::CountTypes(sWORD ref) const {
  if (!GoodRef(ref)) return CountTypes();
  StCurrentFile keep;
  VMacResourceMgr::Get().UseResFile(ref);
  return VMacResourceMgr::Get().Count1Types();
}

sWORD VResourceChain::CountResources(sWORD ref, uLONG type) const {
  if (!GoodRef(ref)) return CountResources(type);
  StCurrentFile keep;
  VMacResourceMgr::Get().UseResFile(ref);
  return VMacResourceMgr::Get().Count1Resources(type);
}

void VResourceChain::GetIndType(sWORD ref, uLONG* outType, sWORD index) const {
  if (!GoodRef(ref)) return GetIndType(outType, index);
  StCurrentFile keep;
  VMacResourceMgr::Get().UseResFile(ref);
  VMacResourceMgr::Get().Get1IndType(outType, index);
}

MacResHandle VResourceChain::GetResource(sWORD ref, uLONG type, sWORD id) const {
  if (!GoodRef(ref)) return GetResource(type, id);
  StCurrentFile keep;
  VMacResourceMgr::Get().UseResFile(ref);
  return VMacResourceMgr::Get().Get1Resource(type, id);
}

MacResHandle VResourceChain::GetIndResource(sWORD ref, uLONG type, sWORD index) const {
  if (!GoodRef(ref)) return GetIndResource(type, index);
  StCurrentFile keep;
  VMacResourceMgr::Get().UseResFile(ref);
  return VMacResourceMgr::Get().Get1IndResource(type, index);
}

sWORD VResourceChain::RemoveResource(sWORD ref, MacResHandle handle) {
  if (ref == -1 && !fEntries.empty()) ref = fEntries.back().fRef;
  if (!GoodRef(ref)) return VMacResourceMgr::Get().ResError();
  StCurrentFile keep;
  VMacResourceMgr::Get().UseResFile(ref);
  VMacResourceMgr::Get().RemoveResource(handle);
  return VMacResourceMgr::Get().ResError();
}

sWORD VResourceChain::GetResInfo(MacResHandle handle, sWORD* outID, uLONG* outType, std::string* outName) const {
  VMacResourceMgr::Get().GetResInfo(handle, outID, outType, outName);
  return VMacResourceMgr::Get().ResError();
}

}  // namespace q7
