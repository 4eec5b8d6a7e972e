#include "platform/application/VProcessFolders.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#ifndef Q7_SOURCE_DIR
#define Q7_SOURCE_DIR ""
#endif

namespace vkit {

namespace {

namespace fs = std::filesystem;

bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

VString FolderText(const fs::path& p) {
  std::string s = p.lexically_normal().string();
  if (s.empty() || s.back() != '/') s += '/';
  return VString(std::string_view(s));
}

}  // namespace

VProcessFolders::VProcessFolders(const VString& executablePath, const VString& sourceDir)
    : fExecutablePath(executablePath) {
  fs::path exe(executablePath.ToUTF8());
  fs::path exeFolder = exe.parent_path();
  fExecutableFolder = FolderText(exeFolder);
  fs::path prefix = exeFolder.parent_path();
  if (exeFolder.filename() == "bin" && IsFolder(prefix / "share" / "q7")) {
    fInstalled = true;
    fBundle = FolderText(prefix / "share" / "q7");
    fResources = FolderText(prefix / "share" / "q7" / "resources");
    fComponents = FolderText(prefix / "lib" / "q7" / "components");
    return;
  }
  fs::path source;
  std::string given = sourceDir.ToUTF8();
  if (!given.empty() && IsFolder(fs::path(given) / "resources")) source = given;
  for (fs::path p = exeFolder; source.empty() && !p.empty(); p = p.parent_path()) {
    if (IsFolder(p / "resources")) source = p;
    if (p == p.parent_path()) break;
  }
  fs::path build = exeFolder;
  for (fs::path p = exeFolder; !p.empty(); p = p.parent_path()) {
    std::error_code ec;
    if (fs::exists(p / "CMakeCache.txt", ec)) {
      build = p;
      break;
    }
    if (p == p.parent_path()) break;
  }
  fComponents = FolderText(build / "components");
  if (!source.empty()) {
    fBundle = FolderText(source);
    fResources = FolderText(source / "resources");
  }
}

const VProcessFolders& VProcessFolders::GetForCurrentProcess() {
  static const VProcessFolders sFolders = [] {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return VProcessFolders(VString(std::string_view(exe.string())), VString(Q7_SOURCE_DIR));
  }();
  return sFolders;
}

VFolder* VProcessFolders::RetainFolder(OsType kind) const {
  VString path;
  switch (kind) {
    case kFolderExecutable: path = fExecutableFolder; break;
    case kFolderBundle:
    case kFolderPropertyList: path = fBundle; break;
    case kFolderResources: path = fResources; break;
    case kFolderNativeComponents: path = fComponents; break;
    case kFolderDTDs: if (!fResources.IsEmpty()) path = fResources + VString("DTD/"); break;
    case kFolderXSDs: if (!fResources.IsEmpty()) path = fResources + VString("XSD/"); break;
    case kFolderXSLs: if (!fResources.IsEmpty()) path = fResources + VString("XSL/"); break;
    default: break;
  }
  return path.IsEmpty() ? nullptr : new VFolder(path, FPS_POSIX);
}

}  // namespace vkit
