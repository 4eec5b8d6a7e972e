// The lists of recently opened databases: one of local databases and one of databases
// opened on a server, each a folder of database shortcut files that the application gives
// (its favorites folders). Entries are named for the menu, ordered newest first by the
// file's modification time and kept to a maximum; the shortcut files beyond it, those that
// do not parse and local ones whose structure file is gone are deleted. Only regular files
// directly inside the two folders are ever read or deleted.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/bedrock/files/VFilePath.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VQ7FavoritesManager : public vkit::VObject {
 public:
  struct Entry {
    vkit::VString fName;
    vkit::VFilePath fPath;
  };
  // Time (nanoseconds) to entry, newest first.
  using FavoriteMap = std::map<int64_t, Entry, std::greater<int64_t>>;

  VQ7FavoritesManager(const vkit::VFilePath& localFolder, const vkit::VFilePath& remoteFolder);

  void ReloadFavorites();
  void GetLocalNames(std::vector<vkit::VString>& outNames) const { _GetFavoriteNames(fLocal, outNames); }
  void GetRemoteNames(std::vector<vkit::VString>& outNames) const { _GetFavoriteNames(fRemote, outNames); }
  // The shortcut of the n-th newest entry (1-based); cleared when out of range.
  void GetNthLocalPath(int n, vkit::VFilePath& outPath) const { _GetNthFavoritePath(fLocal, n, outPath); }
  void GetNthRemotePath(int n, vkit::VFilePath& outPath) const { _GetNthFavoritePath(fRemote, n, outPath); }
  void DeleteLocalFavoriteFiles();
  void DeleteRemoteFavoriteFiles();

  bool fLoadLocal = true;
  bool fLoadRemote = true;
  size_t fMaximum = 15;

  // The menu name of a remote shortcut: its file name, then " - " and the server path
  // unless the server's host is an IPv6 address.
  static vkit::VString RemoteDisplayName(const vkit::VString& fileName, const vkit::VString& serverPath);
  // The menu name of a local shortcut: the package name without ".q7base" when the
  // structure lives in a package folder, else the structure file's name.
  static vkit::VString LocalDisplayName(const vkit::VFilePath& structureFile);

 private:
  void _ReloadFavorites(bool local);
  void _TrimFavorites(FavoriteMap& map, size_t max);
  static void _GetFavoriteNames(const FavoriteMap& map, std::vector<vkit::VString>& outNames);
  static void _GetNthFavoritePath(const FavoriteMap& map, int n, vkit::VFilePath& outPath);
  void _DeleteFavoriteFiles(const vkit::VFilePath& folder);

  vkit::VFilePath fLocalFolder;
  vkit::VFilePath fRemoteFolder;
  FavoriteMap fLocal;
  FavoriteMap fRemote;
};

}  // namespace q7
