#include "platform/application/VSystemFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/bedrock/errors/VErrorContext.h"

namespace vkit {

namespace {

struct SystemFolderRow {
  sLONG kind;
  const char* variable;
  const char* homeDefault;
};

// The whole map of system folder kinds to the XDG base directories.
constexpr SystemFolderRow kSystemFolders[] = {
    {kSystemFolderUserState, "XDG_STATE_HOME", ".local/state"},
    {kSystemFolderUserPreferences, "XDG_CONFIG_HOME", ".config"},
    {kSystemFolderApplicationData, "XDG_DATA_HOME", ".local/share"},
    {kSystemFolderUserCache, "XDG_CACHE_HOME", ".cache"},
};

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return std::string();
}

VFolder* Finish(VFolder* folder, bool create) {
  if (folder->Exists()) return folder;
  if (create) {
    StErrorContextInstaller silent(false, true);
    if (folder->CreateRecursive() == VE_OK) return folder;
  }
  folder->Release();
  return nullptr;
}

}  // namespace

VString VSystemFolders::GetSystemFolderPath(sLONG kind) {
  for (const SystemFolderRow& row : kSystemFolders) {
    if (row.kind != kind) continue;
    // XDG: a relative or empty value is invalid and ignored.
    const char* value = std::getenv(row.variable);
    std::string path;
    if (value && value[0] == '/') {
      path = value;
    } else {
      std::string home = HomeFolder();
      if (home.empty()) return VString();
      if (home.back() != '/') home += '/';
      path = home + row.homeDefault;
    }
    if (path.back() != '/') path += '/';
    return VString(path.c_str());
  }
  return VString();
}

VFolder* VSystemFolders::RetainSystemFolder(sLONG kind, bool create) {
  VString path = GetSystemFolderPath(kind);
  if (path.IsEmpty()) return nullptr;
  return Finish(new VFolder(path, FPS_POSIX), create);
}

VFolder* VSystemFolders::RetainProductSystemFolder(sLONG kind, bool create) {
  VString path = GetSystemFolderPath(kind);
  if (path.IsEmpty()) return nullptr;
  return Finish(new VFolder(path + VString("Q7/"), FPS_POSIX), create);
}

}  // namespace vkit
