// A folder on disk, named by its full path (ending with the separator); the folder need
// not exist. Reference counted like VFile.
#pragma once

#include <functional>

#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/files/VFilePath.h"

namespace vkit {

// What folder iterations and walks list (bits).
enum FileIteratorOptions {
  FI_WANT_FILES = 1,
  FI_WANT_FOLDERS = 2,
  FI_WANT_INVISIBLES = 4,  // names beginning with "."
  FI_NORMAL_FILES = FI_WANT_FILES,
  FI_NORMAL_FOLDERS = FI_WANT_FOLDERS,
};

class VFolder : public VRefCountedObject {
 public:
  // A file path given here names the folder of that name (its separator is added).
  explicit VFolder(const VFilePath& path);
  VFolder(const VString& fullPath, FilePathStyle style = FPS_NATIVE);
  VFolder(const VFolder& parent, const VString& name);

  const VFilePath& GetPath() const { return fPath; }
  VString& GetPath(VString& out, FilePathStyle style = FPS_NATIVE) const { return fPath.GetPath(out, style); }
  bool GetName(VString& out) const { return fPath.GetName(out); }
  bool IsValid() const { return fPath.IsFolder(); }
  VFolder* RetainParentFolder() const;
  // A file or folder under this folder by a relative path ("/" separators by default).
  VFile* RetainRelativeFile(const VString& relativePath, FilePathStyle style = FPS_POSIX) const;
  VFolder* RetainRelativeFolder(const VString& relativePath, FilePathStyle style = FPS_POSIX) const;

  bool Exists() const;
  // True when the folder holds nothing (invisible items count).
  bool IsEmpty() const;

  // Creates the folder; its parent must exist. An existing folder is fine.
  VError Create() const;
  // Creates the folder and every missing parent.
  VError CreateRecursive() const;
  // Removes the folder; with deleteContents everything inside first (links are removed,
  // never followed), else the folder must be empty.
  VError Delete(bool deleteContents) const;
  // Removes everything inside the folder, keeping it.
  VError DeleteContents() const;
  VError Rename(const VString& newName, VFolder** outFolder = nullptr) const;
  // Moves the folder to dest (the new full path of the folder).
  VError Move(const VFilePath& dest, VFolder** outFolder = nullptr) const;
  // Copies the folder and everything in it into destParent (created with its parents when
  // missing), under newName or its own name. An existing destination folder is an error
  // unless FCP_Overwrite, which copies into it, replacing files of the same names and
  // keeping the others. Aliases are copied as aliases. A folder cannot be copied into itself.
  VError CopyTo(const VFolder& destParent, VFolder** outFolder = nullptr, FileCopyOptions options = FCP_Default,
                const VString* newName = nullptr) const;
  // Copies what the folder holds into dest (created when missing), as CopyTo does.
  VError CopyContentsTo(const VFolder& dest, FileCopyOptions options = FCP_Default) const;

  // The folder named name in parent, or the folder an alias of that name points to.
  // Always a folder object (retained), the plain sub-folder when there is no alias to a folder.
  static VFolder* CreateAndResolveAlias(const VFolder& parent, const VString& name);

  // Visits every item below the folder, depth first: in each folder its files (by name),
  // then each sub-folder (by name) followed by its own contents. Links are listed as files
  // and never followed. The visitor answers false to stop; the walk answers the first error.
  using Visitor = std::function<bool(const VFilePath& path, bool isFolder)>;
  VError Walk(const Visitor& visitor, int options = FI_WANT_FILES | FI_WANT_FOLDERS) const;

 private:
  VFilePath fPath;
};

}  // namespace vkit
