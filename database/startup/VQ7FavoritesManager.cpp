#include "database/startup/VQ7FavoritesManager.h"

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include "database/startup/VDatabaseStartupParameters.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/markup/VBagXML.h"

namespace q7 {

using namespace vkit;
namespace fs = std::filesystem;

namespace {

constexpr const char* kShortcutExtension = ".q7link";
constexpr const char* kPackageSuffix = ".q7base";

bool IsShortcutFile(const fs::directory_entry& e) {
  std::error_code ec;
  if (!e.is_regular_file(ec) || e.is_symlink(ec)) return false;
  std::string ext = e.path().extension().string();
  for (char& c : ext) c = char(tolower(uint8_t(c)));
  return ext == kShortcutExtension;
}

// A file of the folder, directly inside it (nothing else is ever deleted).
void DeleteInside(const fs::path& folder, const fs::path& file) {
  std::error_code ec;
  if (file.parent_path() != folder) return;
  if (fs::is_symlink(file, ec) || !fs::is_regular_file(file, ec)) return;
  fs::remove(file, ec);
}

fs::path FolderOf(const VFilePath& folder) {
  fs::path p = fs::path(folder.GetPosixPath().ToUTF8()).lexically_normal();
  return p.has_filename() ? p : p.parent_path();
}

VString FromPath(const fs::path& p) { return VString(p.string().c_str()); }

bool IsIPv6(const std::string& host) {
  in6_addr addr;
  return inet_pton(AF_INET6, host.c_str(), &addr) == 1;
}

}  // namespace

VQ7FavoritesManager::VQ7FavoritesManager(const VFilePath& localFolder, const VFilePath& remoteFolder)
    : fLocalFolder(localFolder), fRemoteFolder(remoteFolder) {}

VString VQ7FavoritesManager::RemoteDisplayName(const VString& fileName, const VString& serverPath) {
  const std::string path = serverPath.ToUTF8();
  std::string host = path;
  if (!path.empty() && path[0] == '[') {
    host = path.substr(1, path.find(']') == std::string::npos ? std::string::npos : path.find(']') - 1);
  } else if (std::count(path.begin(), path.end(), ':') == 1) {
    host = path.substr(0, path.find(':'));
  }
  VString name(fileName);
  if (!IsIPv6(host)) {
    name.AppendCString(" - ");
    name.AppendString(serverPath);
  }
  return name;
}

VString VQ7FavoritesManager::LocalDisplayName(const VFilePath& structureFile) {
  const fs::path file(structureFile.GetPosixPath().ToUTF8());
  const std::string folder = file.parent_path().filename().string();
  const size_t n = strlen(kPackageSuffix);
  if (folder.size() > n) {
    std::string tail = folder.substr(folder.size() - n);
    for (char& c : tail) c = char(tolower(uint8_t(c)));
    if (tail == kPackageSuffix) return VString(folder.substr(0, folder.size() - n).c_str());
  }
  return FromPath(file.filename());
}

void VQ7FavoritesManager::ReloadFavorites() {
  if (fLoadLocal) {
    fLocal.clear();
    _ReloadFavorites(true);
    _TrimFavorites(fLocal, fMaximum);
  }
  if (fLoadRemote) {
    fRemote.clear();
    _ReloadFavorites(false);
    _TrimFavorites(fRemote, fMaximum);
  }
}

void VQ7FavoritesManager::_ReloadFavorites(bool local) {
  StErrorContextInstaller quiet(false, true);  // unreadable entries are simply missing
  const VFilePath& folderPath = local ? fLocalFolder : fRemoteFolder;
  if (!folderPath.IsValid()) return;
  const fs::path folder = FolderOf(folderPath);
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  FavoriteMap& map = local ? fLocal : fRemote;
  std::vector<fs::directory_entry> files;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    if (IsShortcutFile(e)) files.push_back(e);
  for (const fs::directory_entry& e : files) {
    const fs::path file = folder / e.path().filename();
    VValueBag bag;
    std::string bytes;
    if (VFile(VFilePath(FromPath(file), FPS_POSIX)).GetContent(bytes) != VE_OK) continue;
    if (LoadBagFromXML(std::string_view(bytes), VString(VDatabaseStartupParameters::kRootName), bag) != VE_OK) {
      DeleteInside(folder, file);
      continue;
    }
    VRefPtr<VDatabaseStartupParameters> parameters = AdoptRef(new VDatabaseStartupParameters);
    parameters->LoadFromBag(bag);
    const auto time = fs::last_write_time(file, ec);
    if (ec) continue;
    const int64_t stamp = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
    Entry entry;
    entry.fPath = VFilePath(FromPath(file), FPS_POSIX);
    if (local) {
      const VFilePath& structure = parameters->fStructureFile;
      if (!structure.IsFile() || !fs::is_regular_file(fs::path(structure.GetPosixPath().ToUTF8()), ec)) {
        DeleteInside(folder, file);
        continue;
      }
      entry.fName = LocalDisplayName(structure);
    } else {
      entry.fName = RemoteDisplayName(FromPath(file.stem()), parameters->GetServerPath());
    }
    map.try_emplace(stamp, std::move(entry));
  }
}

void VQ7FavoritesManager::_TrimFavorites(FavoriteMap& map, size_t max) {
  if (map.size() <= max) return;
  auto it = std::next(map.begin(), ptrdiff_t(max));
  while (it != map.end()) {
    const fs::path file(it->second.fPath.GetPosixPath().ToUTF8());
    DeleteInside(file.parent_path(), file);
    it = map.erase(it);
  }
}

void VQ7FavoritesManager::_GetFavoriteNames(const FavoriteMap& map, std::vector<VString>& outNames) {
  outNames.clear();
  for (const auto& [time, entry] : map) outNames.push_back(entry.fName);
}

void VQ7FavoritesManager::_GetNthFavoritePath(const FavoriteMap& map, int n, VFilePath& outPath) {
  outPath.Clear();
  if (n < 1 || size_t(n) > map.size()) return;
  outPath = std::next(map.begin(), n - 1)->second.fPath;
}

void VQ7FavoritesManager::_DeleteFavoriteFiles(const VFilePath& folderPath) {
  if (!folderPath.IsValid()) return;
  const fs::path folder = FolderOf(folderPath);
  std::error_code ec;
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    if (IsShortcutFile(e)) files.push_back(folder / e.path().filename());
  for (const fs::path& file : files) DeleteInside(folder, file);
}

void VQ7FavoritesManager::DeleteLocalFavoriteFiles() {
  _DeleteFavoriteFiles(fLocalFolder);
  fLocal.clear();
}

void VQ7FavoritesManager::DeleteRemoteFavoriteFiles() {
  _DeleteFavoriteFiles(fRemoteFolder);
  fRemote.clear();
}

}  // namespace q7
