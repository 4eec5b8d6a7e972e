// Name/value variables handed to a launched program on top of this process's environment.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/bedrock/text/VString.h"

namespace vkit {

class VEnvironmentVariables {
 public:
  // False (and nothing set) for an empty name, or a name or value holding '=' (name only)
  // or a NUL character, which the environment block cannot carry.
  bool SetEnvironmentVariable(const VString& inName, const VString& inValue);
  bool GetEnvironmentVariable(const VString& inName, VString& outValue) const;
  void RemoveEnvironmentVariable(const VString& inName);
  void Clear() { fVariables.clear(); }
  bool IsEmpty() const { return fVariables.empty(); }
  const std::map<VString, VString>& GetVariables() const { return fVariables; }

  // The process's own environment with these variables added or replaced, as "NAME=value".
  std::vector<std::string> MergeWithProcessEnvironment() const;

 private:
  std::map<VString, VString> fVariables;
};

}  // namespace vkit
