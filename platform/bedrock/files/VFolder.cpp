#include "platform/bedrock/files/VFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdio>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFileErrors.h"
#include "platform/bedrock/files/VFolderListing.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace vkit {

namespace {

// A file path turned into the folder path of the same name.
VFilePath AsFolderPath(const VFilePath& path) {
  if (!path.IsFile()) return path;
  VString text = path.GetPath();
  text.AppendUniChar(VFilePath::kSEPARATOR);
  return VFilePath(text);
}

// The native path without the final separator (the root stays "/").
std::string NativeNoSlash(const VFilePath& path) {
  std::string s = path.GetNativeUTF8();
  if (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

bool IsFolderAt(const std::string& native) {
  struct stat st;
  return ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

VError RemoveTree(const VFilePath& folder) {
  std::vector<VFolderEntry> entries;
  VError err = ListFolder(folder, entries);
  if (err != VE_OK) return err;
  for (auto& entry : entries) {
    if (entry.fIsFolder) {
      VFilePath sub = VFilePath(folder).ToSubFolder(entry.fName);
      if ((err = RemoveTree(sub)) != VE_OK) return err;
      if (::rmdir(NativeNoSlash(sub).c_str()) != 0) return ThrowFileError(VE_FILE_CANNOT_DELETE, sub, errno);
    } else {
      VFilePath file = VFilePath(folder).ToSubFile(entry.fName);
      if (::unlink(file.GetNativeUTF8().c_str()) != 0 && errno != ENOENT)
        return ThrowFileError(VE_FILE_CANNOT_DELETE, file, errno);
    }
  }
  return VE_OK;
}

VError WalkFolder(const VFilePath& folder, const VFolder::Visitor& visitor, int options, bool& stop) {
  std::vector<VFolderEntry> entries;
  VError err = ListFolder(folder, entries, (options & FI_WANT_INVISIBLES) != 0);
  if (err != VE_OK) return err;
  if (options & FI_WANT_FILES) {
    for (auto& entry : entries) {
      if (entry.fIsFolder) continue;
      if (!visitor(VFilePath(folder).ToSubFile(entry.fName), false)) {
        stop = true;
        return VE_OK;
      }
    }
  }
  for (auto& entry : entries) {
    if (!entry.fIsFolder) continue;
    VFilePath sub = VFilePath(folder).ToSubFolder(entry.fName);
    if ((options & FI_WANT_FOLDERS) && !visitor(sub, true)) {
      stop = true;
      return VE_OK;
    }
    if ((err = WalkFolder(sub, visitor, options, stop)) != VE_OK || stop) return err;
  }
  return VE_OK;
}

VError CopyTree(const VFilePath& source, const VFilePath& dest, FileCopyOptions options) {
  std::vector<VFolderEntry> entries;
  VError err = ListFolder(source, entries);
  if (err != VE_OK) return err;
  for (auto& entry : entries) {
    if (entry.fIsFolder) {
      VFolder from(VFilePath(source).ToSubFolder(entry.fName));
      VFolder to(VFilePath(dest).ToSubFolder(entry.fName));
      if (!to.Exists() || !(options & FCP_Overwrite)) {
        if (::mkdir(NativeNoSlash(to.GetPath()).c_str(), 0777) != 0)
          return ThrowFileError(FileErrorFromErrno(errno, VE_FOLDER_CANNOT_CREATE), to.GetPath(), errno);
      }
      if ((err = CopyTree(from.GetPath(), to.GetPath(), options)) != VE_OK) return err;
    } else {
      VFile file(VFilePath(source).ToSubFile(entry.fName));
      if ((err = file.CopyTo(VFilePath(dest).ToSubFile(entry.fName), nullptr, options)) != VE_OK) return err;
    }
  }
  return VE_OK;
}

}  // namespace

VFolder::VFolder(const VFilePath& path) : fPath(AsFolderPath(path)) {}

VFolder::VFolder(const VString& fullPath, FilePathStyle style) : fPath(AsFolderPath(VFilePath(fullPath, style))) {}

VFolder::VFolder(const VFolder& parent, const VString& name) : fPath(VFilePath(parent.fPath).ToSubFolder(name)) {}

VFolder* VFolder::RetainParentFolder() const {
  VFilePath parent;
  if (!fPath.GetParent(parent)) return nullptr;
  return new VFolder(parent);
}

VFile* VFolder::RetainRelativeFile(const VString& relativePath, FilePathStyle style) const {
  VFilePath path(fPath, relativePath, style);
  return path.IsFile() ? new VFile(path) : nullptr;
}

VFolder* VFolder::RetainRelativeFolder(const VString& relativePath, FilePathStyle style) const {
  VFilePath path(fPath, relativePath, style);
  return path.IsValid() ? new VFolder(path) : nullptr;
}

bool VFolder::Exists() const { return fPath.IsFolder() && IsFolderAt(fPath.GetNativeUTF8()); }

bool VFolder::IsEmpty() const {
  StErrorContextInstaller silent(false, true);
  std::vector<VFolderEntry> entries;
  return ListFolder(fPath, entries) == VE_OK && entries.empty();
}

VError VFolder::Create() const {
  if (!fPath.IsFolder()) return ThrowFileError(VE_FILE_BAD_NAME, fPath);
  std::string native = NativeNoSlash(fPath);
  if (::mkdir(native.c_str(), 0777) != 0) {
    int e = errno;
    if (e == EEXIST && IsFolderAt(native)) return VE_OK;
    return ThrowFileError(e == EEXIST ? VE_FILE_ALREADY_EXISTS : VE_FOLDER_CANNOT_CREATE, fPath, e);
  }
  return VE_OK;
}

VError VFolder::CreateRecursive() const {
  if (!fPath.IsFolder()) return ThrowFileError(VE_FILE_BAD_NAME, fPath);
  if (Exists()) return VE_OK;
  VRefPtr<VFolder> parent = AdoptRef(RetainParentFolder());
  if (parent && !parent->Exists()) {
    VError err = parent->CreateRecursive();
    if (err != VE_OK) return err;
  }
  return Create();
}

VError VFolder::DeleteContents() const {
  if (!Exists()) return ThrowFileError(VE_FOLDER_NOT_FOUND, fPath, ENOENT);
  return RemoveTree(fPath);
}

VError VFolder::Delete(bool deleteContents) const {
  if (!fPath.IsFolder() || fPath.IsRoot()) return ThrowFileError(VE_FILE_CANNOT_DELETE, fPath);
  std::string native = NativeNoSlash(fPath);
  struct stat st;
  if (::lstat(native.c_str(), &st) != 0) return ThrowFileError(VE_FOLDER_NOT_FOUND, fPath, errno);
  if (!S_ISDIR(st.st_mode)) return ThrowFileError(VE_FOLDER_NOT_FOUND, fPath, ENOTDIR);
  if (deleteContents) {
    VError err = RemoveTree(fPath);
    if (err != VE_OK) return err;
  }
  if (::rmdir(native.c_str()) != 0) return ThrowFileError(VE_FILE_CANNOT_DELETE, fPath, errno);
  return VE_OK;
}

VError VFolder::Rename(const VString& newName, VFolder** outFolder) const {
  if (outFolder) *outFolder = nullptr;
  VFilePath dest = fPath;
  dest.SetFileName(newName);
  if (!dest.IsValid() || fPath.IsRoot()) return ThrowFileError(VE_FILE_BAD_NAME, fPath);
  return Move(dest, outFolder);
}

VError VFolder::Move(const VFilePath& destination, VFolder** outFolder) const {
  if (outFolder) *outFolder = nullptr;
  VFilePath dest = AsFolderPath(destination);
  if (!fPath.IsFolder() || !dest.IsFolder() || fPath.IsRoot()) return ThrowFileError(VE_FILE_BAD_NAME, dest);
  if (::renameat2(AT_FDCWD, NativeNoSlash(fPath).c_str(), AT_FDCWD, NativeNoSlash(dest).c_str(), RENAME_NOREPLACE) != 0) {
    int e = errno;
    VError code = e == EEXIST || e == ENOTEMPTY ? VE_FILE_ALREADY_EXISTS
                  : e == ENOENT                 ? VE_FOLDER_NOT_FOUND
                                                : VE_FILE_CANNOT_RENAME;
    return ThrowFileError(code, fPath, e);
  }
  if (outFolder) *outFolder = new VFolder(dest);
  return VE_OK;
}

VError VFolder::CopyContentsTo(const VFolder& dest, FileCopyOptions options) const {
  if (!Exists()) return ThrowFileError(VE_FOLDER_NOT_FOUND, fPath, ENOENT);
  // Copying into itself would never end.
  if (dest.fPath == fPath || dest.fPath.IsChildOf(fPath)) return ThrowFileError(VE_INVALID_PARAMETER, dest.fPath);
  VError err = dest.CreateRecursive();
  return err != VE_OK ? err : CopyTree(fPath, dest.fPath, options);
}

VError VFolder::CopyTo(const VFolder& destParent, VFolder** outFolder, FileCopyOptions options,
                       const VString* newName) const {
  if (outFolder) *outFolder = nullptr;
  VString name;
  if (newName) name = *newName;
  else fPath.GetName(name);
  VFolder dest(destParent, name);
  if (!dest.IsValid()) return ThrowFileError(VE_FILE_BAD_NAME, destParent.fPath);
  if (!Exists()) return ThrowFileError(VE_FOLDER_NOT_FOUND, fPath, ENOENT);
  if (dest.fPath == fPath || dest.fPath.IsChildOf(fPath)) return ThrowFileError(VE_INVALID_PARAMETER, dest.fPath);
  if (VError err = destParent.CreateRecursive(); err != VE_OK) return err;
  if (::mkdir(NativeNoSlash(dest.fPath).c_str(), 0777) != 0) {
    int e = errno;
    if (e != EEXIST || !(options & FCP_Overwrite) || !dest.Exists())
      return ThrowFileError(e == EEXIST ? VE_FILE_ALREADY_EXISTS : VE_FOLDER_CANNOT_CREATE, dest.fPath, e);
  }
  VError err = CopyTree(fPath, dest.fPath, options);
  if (err == VE_OK && outFolder) *outFolder = new VFolder(dest.fPath);
  return err;
}

VFolder* VFolder::CreateAndResolveAlias(const VFolder& parent, const VString& name) {
  VFile alias(parent, name);
  if (alias.IsAliasFile()) {
    StErrorContextInstaller silent(false, true);  // no alias to a folder: the plain sub-folder
    VFolder* target = nullptr;
    if (alias.ResolveAlias(nullptr, &target) == VE_OK && target) return target;
  }
  return new VFolder(parent, name);
}

VError VFolder::Walk(const Visitor& visitor, int options) const {
  bool stop = false;
  return WalkFolder(fPath, visitor, options, stop);
}

}  // namespace vkit
