#include "clientserver/VAllowDenyTable.h"

#include <mutex>

namespace q7 {

namespace {
std::mutex sMutex;
std::vector<std::optional<std::string>> sTable;
}  // namespace

void SetAllowDenyTable(const char* const* patterns, vkit::sLONG count) {
  std::vector<std::optional<std::string>> table;
  for (vkit::sLONG i = 0; patterns && i < count; ++i)
    table.push_back(patterns[i] ? std::optional<std::string>(patterns[i]) : std::nullopt);
  std::lock_guard lock(sMutex);
  sTable = std::move(table);
}

std::vector<std::optional<std::string>> GetAllowDenyTable() {
  std::lock_guard lock(sMutex);
  return sTable;
}

}  // namespace q7
