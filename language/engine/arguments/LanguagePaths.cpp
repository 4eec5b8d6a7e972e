#include "language/engine/arguments/LanguagePaths.h"

#include "language/engine/arguments/CallDatabase.h"

namespace q7 {

namespace {

constexpr char16_t kColon = u':';

bool _EndsWith(const vkit::VString& s, char16_t c) { return !s.IsEmpty() && s.Std().back() == c; }
bool _IsNativeFullPath(const vkit::VString& s) { return !s.IsEmpty() && s.Std().front() == u'/'; }

// A full path in the system or native form.
void _FullPath(const vkit::VString& path, bool isFolder, vkit::VFilePath& out) {
  vkit::VString text = path;
  if (_IsNativeFullPath(text)) {
    if (isFolder && !_EndsWith(text, u'/')) text.AppendUniChar(u'/');
    out.FromFullPath(text, vkit::FPS_POSIX);
    return;
  }
  if (isFolder && !_EndsWith(text, kColon)) text.AppendUniChar(kColon);
  out.FromFullPath(text, vkit::FPS_SYSTEM);
}

}  // namespace

bool IsQ7LanguageRelativePath(const vkit::VString& path) {
  if (path.IsNullOrEmpty()) return false;
  const std::u16string& s = path.Std();
  if (s.front() == kColon) return true;
  if (s.front() == u'/') return false;
  return s.find(kColon) == std::u16string::npos;
}

void GetVFilePathFromLanguagePath(const VQ7Database* database, const vkit::VString& path, vkit::VFilePath& outPath,
                                  bool isFolder) {
  outPath.Clear();
  if (path.IsNullOrEmpty()) return;
  if (!IsQ7LanguageRelativePath(path)) {
    _FullPath(path, isFolder, outPath);
    return;
  }
  vkit::VFilePath base;
  if (!GetDatabaseFolder(database, base)) return;
  vkit::VString relative = path;
  if (relative.Std().front() == kColon) relative.Remove(1, 1);
  if (isFolder && !_EndsWith(relative, kColon)) relative.AppendUniChar(kColon);
  if (relative.IsEmpty() || relative == vkit::VString(u":")) {
    outPath = base;  // the database folder itself
    return;
  }
  vkit::VFilePath resolved(base, relative, vkit::FPS_SYSTEM);
  // A relative path stays inside the database folder.
  if (resolved.IsValid() && (resolved.IsChildOf(base) || resolved == base)) outPath = resolved;
}

vkit::VFile* CreateVFileFromLanguagePath(const VQ7Database* database, const vkit::VString& path) {
  vkit::VFilePath p;
  GetVFilePathFromLanguagePath(database, path, p, false);
  return p.IsFile() ? new vkit::VFile(p) : nullptr;
}

vkit::VFolder* CreateVFolderFromLanguagePath(const VQ7Database* database, const vkit::VString& path,
                                             bool asFullPath) {
  if (path.IsNullOrEmpty()) return nullptr;
  vkit::VFilePath p;
  if (asFullPath) _FullPath(path, true, p);
  else GetVFilePathFromLanguagePath(database, path, p, true);
  return p.IsFolder() ? new vkit::VFolder(p) : nullptr;
}

bool RetainVFileOrVFolderFromQ7LanguagePath(const VQ7Database* database, vkit::VString& ioPath, vkit::VFile** outFile,
                                            vkit::VFolder** outFolder) {
  *outFile = nullptr;
  *outFolder = nullptr;
  for (;;) {
    if (ioPath.IsEmpty()) return false;
    vkit::VFilePath folderPath, filePath;
    GetVFilePathFromLanguagePath(database, ioPath, folderPath, true);
    if (folderPath.IsFolder()) {
      auto* folder = new vkit::VFolder(folderPath);
      if (folder->Exists()) {
        *outFolder = folder;
        return true;
      }
      folder->Release();
    }
    if (!_EndsWith(ioPath, kColon) && !_EndsWith(ioPath, u'/')) {
      GetVFilePathFromLanguagePath(database, ioPath, filePath, false);
      if (filePath.IsFile()) {
        auto* file = new vkit::VFile(filePath);
        if (file->Exists()) {
          *outFile = file;
          return true;
        }
        file->Release();
      }
    }
    if (!_EndsWith(ioPath, u'.')) return false;
    ioPath.Truncate(ioPath.GetLength() - 1);
    if (_EndsWith(ioPath, u'.')) return false;
  }
}

}  // namespace q7
