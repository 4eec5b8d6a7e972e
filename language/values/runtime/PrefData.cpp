#include "language/values/runtime/PrefData.h"

#include <cstring>
#include <vector>

#include "database/CPseudoResManager.h"
#include "database/VQ7Database.h"

namespace q7 {

using namespace vkit;

int GetPrefData(const CPseudoResContainer* container, OsType type, int id, void* buffer, unsigned long size) {
  if (!container) return -1;
  std::vector<uint8_t> data;
  if (!container->GetRes(type, sWORD(id), data)) return -2;
  if (data.size() < size) return -3;
  if (size) std::memcpy(buffer, data.data(), size);
  return 0;
}

int GetPrefData(OsType type, short id, void* buffer, int size) {
  if (size < 0) return -3;
  return GetPrefData(CPseudoResManager::GetCurrentContainer(), type, id, buffer, (unsigned long)size);
}

int SetPrefData(CPseudoResContainer* container, OsType type, int id, const void* data, unsigned long size) {
  if (!container) return -1;
  return container->AddRes(type, sWORD(id), data, size) == VE_OK ? 0 : -4;
}

int SetPrefData(OsType type, short id, const void* data, int size) {
  if (size < 0) return -3;
  if (VQ7Database* database = GetApplicationDatabase(); database && database->IsServerConnectionLost()) return -1;
  return SetPrefData(CPseudoResManager::GetCurrentContainer(), type, id, data, (unsigned long)size);
}

int32_t GetPrefLong(OsType type, short id, int32_t defaultValue) {
  int32_t value;
  return GetPrefData(type, id, &value, 4) == 0 ? value : defaultValue;
}

int SetPrefLong(OsType type, short id, int32_t value) { return SetPrefData(type, id, &value, 4); }

int GetPrefPString(OsType type, short id, unsigned char* pascalText) {
  int err = GetPrefData(type, id, pascalText, 1);
  if (err == 0) err = GetPrefData(type, id, pascalText, pascalText[0] + 1);
  if (err != 0) pascalText[0] = 0;
  return err;
}

}  // namespace q7
