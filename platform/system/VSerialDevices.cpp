#include "platform/system/VSerialDevices.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vkit {

std::vector<std::string> ListSerialDevices(const std::string& ttyClass) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code err;
  for (fs::directory_iterator it(ttyClass, err), end; !err && it != end; it.increment(err)) {
    std::error_code missing;
    if (fs::exists(it->path() / "device", missing)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vkit
