#include "data/TableProxies.h"

#include <mutex>
#include <shared_mutex>

namespace q7 {

namespace {

std::shared_mutex gTablesMutex;
std::vector<vkit::VRefPtr<VDBQ7TableProxy>> gTables;  // by number - 1

}  // namespace

VDBQ7TableProxy* GetCritHandle(vkit::sWORD tableNo) {
  std::shared_lock lock(gTablesMutex);
  if (tableNo < 1 || size_t(tableNo) > gTables.size()) return nullptr;
  return gTables[size_t(tableNo - 1)].Get();
}

VDBQ7TableProxy* GetCritHandle(VDBQ7TableProxy* table, vkit::sWORD field) {
  if (!table || field == 0) return table;
  VDBQ7TableProxy* sub = table->GetSubTable(field);
  return sub ? sub : table;
}

vkit::sWORD GetLastTableNo() {
  std::shared_lock lock(gTablesMutex);
  return vkit::sWORD(gTables.size());
}

void SetApplicationTables(const std::vector<vkit::VRefPtr<VDBQ7TableProxy>>& tables) {
  std::unique_lock lock(gTablesMutex);
  gTables.clear();
  for (auto& t : tables) {
    if (!t || t->GetTableNo() < 1) continue;
    if (gTables.size() < size_t(t->GetTableNo())) gTables.resize(size_t(t->GetTableNo()));
    gTables[size_t(t->GetTableNo() - 1)] = t;
  }
}

void ClearApplicationTables() {
  std::unique_lock lock(gTablesMutex);
  gTables.clear();
}

}  // namespace q7
