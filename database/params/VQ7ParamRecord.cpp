#include "database/params/VQ7ParamRecord.h"

#include <cstring>

#include "database/CPseudoResContainer.h"
#include "database/catalogues/CatalogueErrors.h"
#include "database/resources/ResourceResults.h"
#include "dialogs/VQ7DialogService.h"
#include "platform/bedrock/errors/VErrorContext.h"

namespace q7 {

using namespace vkit;

namespace {
constexpr size_t kVersion = 4, kTableCount = 2, kFormList = 16, kTitle = 64, kRepair = 87;
constexpr size_t kOwner = 12, kTrigger = 16, kTableFormList = 20;

bool Refuse(const char* alert) {
  Q7Alert(VString(alert), 0);
  ThrowError(VE_DB_PARAMETERS_DAMAGED, VString(alert));
  return false;
}
}  // namespace

VQ7ParamRecord VQ7ParamRecord::MakeEmpty() {
  VQ7ParamRecord record(std::vector<uint8_t>(kHeaderSize, 0));
  record.SetGuard(kGuard);
  return record;
}

bool VQ7ParamRecord::IsSound(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < kHeaderSize) return false;
  uint16_t guard;
  memcpy(&guard, bytes.data(), 2);
  return guard == kGuard;
}

sLONG VQ7ParamRecord::_Long(size_t at) const {
  sLONG v = 0;
  if (at + 4 <= fBytes.size()) memcpy(&v, fBytes.data() + at, 4);
  return v;
}

void VQ7ParamRecord::_SetLong(size_t at, sLONG v) {
  if (at + 4 <= fBytes.size()) memcpy(fBytes.data() + at, &v, 4);
}

uint16_t VQ7ParamRecord::GetGuard() const {
  uint16_t v = 0;
  if (fBytes.size() >= 2) memcpy(&v, fBytes.data(), 2);
  return v;
}

void VQ7ParamRecord::SetGuard(uint16_t guard) {
  if (fBytes.size() >= 2) memcpy(fBytes.data(), &guard, 2);
}

sWORD VQ7ParamRecord::GetTableCount() const {
  sWORD v = 0;
  if (fBytes.size() >= kTableCount + 2) memcpy(&v, fBytes.data() + kTableCount, 2);
  return v;
}

sLONG VQ7ParamRecord::GetVersion() const { return _Long(kVersion); }
void VQ7ParamRecord::SetVersion(sLONG version) { _SetLong(kVersion, version); }
uLONG VQ7ParamRecord::GetProjectFormListID() const { return uLONG(_Long(kFormList)); }
void VQ7ParamRecord::SetProjectFormListID(uLONG id) { _SetLong(kFormList, sLONG(id)); }
bool VQ7ParamRecord::GetTitleFlag() const { return fBytes.size() > kTitle && fBytes[kTitle] != 0; }
uint8_t VQ7ParamRecord::GetFormIDRepairMarker() const { return fBytes.size() > kRepair ? fBytes[kRepair] : 0; }
void VQ7ParamRecord::SetFormIDRepairMarker(uint8_t marker) {
  if (fBytes.size() > kRepair) fBytes[kRepair] = marker;
}

bool VQ7ParamRecord::_HasEntry(sLONG table) const {
  return table >= 1 && table <= GetTableCount() && _Entry(table) + kEntrySize <= fBytes.size();
}

sLONG VQ7ParamRecord::GetTableOwner(sLONG table) const { return _HasEntry(table) ? _Long(_Entry(table) + kOwner) : 0; }
void VQ7ParamRecord::SetTableOwner(sLONG table, sLONG group) {
  if (_HasEntry(table)) _SetLong(_Entry(table) + kOwner, group);
}
sLONG VQ7ParamRecord::GetTriggerMethodID(sLONG table) const {
  return _HasEntry(table) ? _Long(_Entry(table) + kTrigger) : 0;
}
void VQ7ParamRecord::SetTriggerMethodID(sLONG table, sLONG methodID) {
  if (_HasEntry(table)) _SetLong(_Entry(table) + kTrigger, methodID);
}
uLONG VQ7ParamRecord::GetTableFormListID(sLONG table) const {
  return _HasEntry(table) ? uLONG(_Long(_Entry(table) + kTableFormList)) : 0;
}
void VQ7ParamRecord::SetTableFormListID(sLONG table, uLONG id) {
  if (_HasEntry(table)) _SetLong(_Entry(table) + kTableFormList, sLONG(id));
}

bool VQ7ParamRecord::GrowToTables(sLONG n) {
  if (fBytes.size() < kHeaderSize || n < 1 || n <= GetTableCount() || n > 32767) return false;
  fBytes.resize(std::max(fBytes.size(), kHeaderSize + size_t(n) * kEntrySize), 0);
  const sWORD count = sWORD(n);
  memcpy(fBytes.data() + kTableCount, &count, 2);
  return true;
}

bool CheckPRQ7(CPseudoResContainer* container, VQ7ParamRecord& record) {
  if (record.IsSound()) return true;
  std::vector<uint8_t> previous;
  if (!container || container->GetResBytes(VQ7ParamRecord::kType, 1, previous) != kRes_OK)
    return Refuse("PRQ7 resource damaged and no previous version available!");
  if (!VQ7ParamRecord::IsSound(previous)) return Refuse("Both PRQ7 resource and its previous version are damaged!");
  if (!Q7AskYesNo(VString("PRQ7 resource damaged!"), VString("Do you want to use its previous version?"), 0)) {
    ThrowError(VE_DB_PARAMETERS_DAMAGED, VString("PRQ7 resource damaged!"));
    return false;
  }
  if (container->AddResData(VQ7ParamRecord::kType, 0, previous.data(), VSize(previous.size())) != kRes_OK) {
    ThrowError(VE_DB_PARAMETERS_DAMAGED, VString("PRQ7 resource damaged!"));
    return false;
  }
  record.GetBytes() = std::move(previous);
  return true;
}

bool LoadPRQ7(CPseudoResContainer* container, VQ7ParamRecord& record, bool check) {
  std::vector<uint8_t> bytes;
  const bool found = container && container->GetResBytes(VQ7ParamRecord::kType, 0, bytes) == kRes_OK;
  record = VQ7ParamRecord(std::move(bytes));
  if (check) return found ? CheckPRQ7(container, record) : Refuse("PRQ7 resource damaged and no previous version available!");
  if (!found) ThrowError(VE_DB_PARAMETERS_DAMAGED, VString("PRQ7"));
  return found;
}

bool WritePRQ7(CPseudoResContainer* container, const VQ7ParamRecord& record) {
  if (!container) return false;
  if (record.GetGuard() != VQ7ParamRecord::kGuard)
    return Refuse("PRQ7 resource has been damaged in memory! Please quit as soon as possible.");
  const auto& bytes = record.GetBytes();
  if (container->AddResData(VQ7ParamRecord::kType, 1, bytes.data(), VSize(bytes.size())) != kRes_OK) return false;
  return container->AddResData(VQ7ParamRecord::kType, 0, bytes.data(), VSize(bytes.size())) == kRes_OK;
}

}  // namespace q7
