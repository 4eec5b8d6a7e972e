#include "language/values/constants/VQ7ConstantsManager.h"

#include <algorithm>

#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/ToolboxValues.h"
#include "language/values/variables/TokenNames.h"

namespace q7 {

namespace {

VQ7ConstantsManager* gManager = nullptr;

}  // namespace

VQ7ConstantsManager* VQ7ConstantsManager::Get() {
  if (!gManager) gManager = new VQ7ConstantsManager;
  return gManager;
}

void UnloadConstants() {
  delete gManager;
  gManager = nullptr;
}

void VQ7ConstantsManager::Register(VQ7ConstantList* list) {
  if (!list) return;
  for (auto& l : fLists)
    if (l.Get() == list) return;
  fLists.emplace_back(list);
}

void VQ7ConstantsManager::Unregister(VQ7ConstantList* list) {
  fLists.erase(std::remove_if(fLists.begin(), fLists.end(), [list](auto& l) { return l.Get() == list; }), fLists.end());
}

const vkit::VValueSingle* VQ7ConstantsManager::GetValue(const vkit::VString& name) const {
  for (auto& l : fLists)
    if (const VQ7Constant* c = l->GetFromName(name); c && c->GetValue()) return c->GetValue();
  return nullptr;
}

const vkit::VValueSingle* VQ7ConstantsManager::GetValue(const uint8_t* token) const {
  for (auto& l : fLists)
    if (const VQ7Constant* c = l->GetFromToken(token); c && c->GetValue()) return c->GetValue();
  return nullptr;
}

void VQ7ConstantsManager::GetValue(const uint8_t* token, champvar& outValue) const {
  const vkit::VValueSingle* v = GetValue(token);
  if (!v || VValueToCV(*v, outValue) != kDS_OK) BuildEmptyCV(kCV_Undefined, 0, outValue);
}

bool VQ7ConstantsManager::GetName(const uint8_t* token, vkit::VString& outName) const {
  for (auto& l : fLists)
    if (const VQ7Constant* c = l->GetFromToken(token)) {
      outName = c->GetName();
      return true;
    }
  if (token && IsBinaryConstantToken(token)) {
    // A constant of a missing source (its plug-in is not there) shows as ‘k group;index‘.
    outName.Clear();
    outName.AppendUniChar(0x2018).AppendChar('k').AppendLong(LoadPacked<sWORD>(token + 4)).AppendChar(';');
    outName.AppendLong(LoadPacked<sWORD>(token + 6)).AppendUniChar(0x2018);
  } else if (token) {
    TokenNameToVString(token + 2, outName);
  }
  return false;
}

bool VQ7ConstantsManager::GetName(sWORD group, sWORD index, vkit::VString& outName) const {
  uint8_t token[kConstantTokenSize];
  BuildBinaryConstantToken(group, index, token);
  return GetName(token, outName);
}

bool VQ7ConstantsManager::GetNameFromValue(sWORD group, sLONG value, vkit::VString& outName) const {
  for (auto& l : fLists)
    if (l->GetNameFromValue(group, value, outName)) return true;
  return false;
}

bool VQ7ConstantsManager::BuildTokenFromName(const vkit::VString& name, uint8_t* token) const {
  for (auto& l : fLists)
    if (l->BuildTokenFromName(name, token)) return true;
  return false;
}

bool VQ7ConstantsManager::Enumerate(const std::function<bool(const VQ7Constant&)>& callback) const {
  for (auto& l : fLists)
    if (!l->ForEach(callback)) return false;
  return true;
}

void VQ7ConstantsManager::FindBeginsWith(const vkit::VString& prefix, std::vector<vkit::VString>& outNames,
                                         bool all) const {
  for (auto& l : fLists) {
    l->FindBeginsWith(prefix, outNames);
    if (!all && outNames.size() > 2) break;
  }
}

void VQ7ConstantsManager::GetGroupNames(std::vector<vkit::VString>& outNames) const {
  for (auto& l : fLists) l->GetGroupNames(outNames);
}

const VQ7ConstantList::Group* VQ7ConstantsManager::GetGroupContents(const vkit::VString& name) const {
  for (auto& l : fLists)
    if (auto* g = l->GetGroupContents(name)) return g;
  return nullptr;
}

const VQ7ConstantList::Group* VQ7ConstantsManager::GetFirstGroupContentsByResourceID(sWORD id) const {
  for (auto& l : fLists)
    if (auto* g = l->GetFirstGroupContentsByResourceID(id)) return g;
  return nullptr;
}

}  // namespace q7
