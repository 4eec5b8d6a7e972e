#include "language/engine/arguments/MountedVolumes.h"

#include <fstream>
#include <sstream>
#include <string>

namespace q7 {

namespace {

constexpr size_t kMaxMountTable = 1 << 20;  // what a mount table may weigh before we stop reading

// Mount points are written with octal escapes for blanks and backslashes ("\040").
std::string _Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3' && s[i + 2] >= '0' &&
        s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
      out += char((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

bool GetMountedVolume(vkit::sLONG index, vkit::VString& outName, vkit::VFilePath& outRoot) {
  outName.Clear();
  outRoot.Clear();
  if (index < 1) return false;
  std::ifstream mounts("/proc/self/mounts");
  if (!mounts) return false;
  std::string line;
  size_t read = 0;
  vkit::sLONG n = 0;
  while (std::getline(mounts, line)) {
    read += line.size() + 1;
    if (read > kMaxMountTable) return false;
    std::istringstream fields(line);
    std::string device, point;
    if (!(fields >> device >> point)) continue;
    point = _Unescape(point);
    if (point.empty() || point == "/" || point.front() != '/') continue;
    if (point.back() != '/') point += '/';
    vkit::VFilePath root(vkit::VString(point), vkit::FPS_POSIX);
    vkit::VString name;
    if (!root.IsFolder() || !root.GetName(name) || name.IsEmpty()) continue;
    if (++n == index) {
      outName = name;
      outRoot = root;
      return true;
    }
  }
  return false;
}

}  // namespace q7
