#include "platform/system/VEnvironmentVariables.h"

#include <unistd.h>

#include <cstring>

extern char** environ;

namespace vkit {

bool VEnvironmentVariables::SetEnvironmentVariable(const VString& inName, const VString& inValue) {
  if (inName.IsEmpty() || inName.FindUniChar(u'=') > 0 || inName.FindUniChar(0) > 0 || inValue.FindUniChar(0) > 0)
    return false;
  fVariables[inName] = inValue;
  return true;
}

bool VEnvironmentVariables::GetEnvironmentVariable(const VString& inName, VString& outValue) const {
  auto it = fVariables.find(inName);
  if (it == fVariables.end()) return false;
  outValue = it->second;
  return true;
}

void VEnvironmentVariables::RemoveEnvironmentVariable(const VString& inName) { fVariables.erase(inName); }

std::vector<std::string> VEnvironmentVariables::MergeWithProcessEnvironment() const {
  std::map<std::string, std::string> merged;
  for (char** p = environ; p && *p; ++p) {
    const char* eq = std::strchr(*p, '=');
    if (eq) merged[std::string(*p, size_t(eq - *p))] = eq + 1;
  }
  for (auto& [name, value] : fVariables) merged[name.ToUTF8()] = value.ToUTF8();
  std::vector<std::string> block;
  block.reserve(merged.size());
  for (auto& [name, value] : merged) block.push_back(name + "=" + value);
  return block;
}

}  // namespace vkit
