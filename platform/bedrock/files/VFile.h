// A file on disk, named by its full path; the file need not exist. Reference counted:
// functions named Retain... give a reference the caller releases.
// On Linux an alias file is a symbolic link; an alias counts as a file even when what it
// points to is missing.
// Times are milliseconds since 1970-01-01 UTC (a 64-bit count) until the toolbox's time
// class can carry them.
#pragma once

#include <string>
#include <vector>

#include "platform/bedrock/files/VFileDesc.h"
#include "platform/bedrock/files/VFilePath.h"
#include "platform/bedrock/kernel/VObject.h"

namespace vkit {

class VFolder;

// Creation and copy options (bits): replace what already exists at the destination.
enum FileCreateOptions { FCR_Default = 0, FCR_Overwrite = 4 };
enum FileCopyOptions { FCP_Default = 0, FCP_Overwrite = 4 };

// The largest file that GetContent reads whole by default (1 GiB).
constexpr sLONG8 kMaxWholeFileContent = sLONG8(1) << 30;

class VFile : public VRefCountedObject {
 public:
  explicit VFile(const VFilePath& path) : fPath(path) {}
  VFile(const VString& fullPath, FilePathStyle style = FPS_NATIVE) : fPath(fullPath, style) {}
  VFile(const VFolder& folder, const VString& name);

  const VFilePath& GetPath() const { return fPath; }
  VString& GetPath(VString& out, FilePathStyle style = FPS_NATIVE) const { return fPath.GetPath(out, style); }
  bool GetName(VString& out) const { return fPath.GetName(out); }
  bool GetNameWithoutExtension(VString& out) const { return fPath.GetFileName(out, false); }
  bool GetExtension(VString& out) const { return fPath.GetExtension(out); }
  bool MatchExtension(const VString& ext, bool caseSensitive = false) const { return fPath.MatchExtension(ext, caseSensitive); }
  bool IsValid() const { return fPath.IsFile(); }
  // The folder that holds the file (retained), or null for an invalid path.
  VFolder* RetainParentFolder() const;

  // True for a regular file or an alias (symbolic link) at the path.
  bool Exists() const;
  bool IsAliasFile() const;
  // The file or folder an alias points to, followed to the end (retained through one of
  // the outputs). VE_FILE_ALIAS_TO_MISSING when the target is missing,
  // VE_FILE_CANNOT_RESOLVE_ALIAS for a link loop, an unreadable link, or no alias.
  VError ResolveAlias(VFile** outFile, VFolder** outFolder = nullptr) const;
  // Makes this file an alias (symbolic link) to target's full path.
  VError CreateAlias(const VFilePath& target) const;
  // True when both name the same file on disk (after links).
  bool IsSameFile(const VFile& other) const;

  VError GetSize(sLONG8* outSize) const;
  // Times in ms since 1970 UTC; creation time falls back to the change time when the file
  // system does not keep one.
  VError GetTimeAttributes(sLONG8* outLastModified, sLONG8* outCreation = nullptr, sLONG8* outLastAccess = nullptr) const;
  VError SetTimeAttributes(sLONG8 lastModified) const;

  // Creates an empty file; an existing file is an error unless FCR_Overwrite, which empties it.
  VError Create(FileCreateOptions options = FCR_Default) const;
  // Removes the file (an alias itself, never its target).
  VError Delete() const;
  // Gives the file a new name in its folder; the new file object is retained through outFile.
  VError Rename(const VString& newName, VFile** outFile = nullptr) const;
  // Moves the file to dest (a file path, or a folder path to keep the name).
  VError Move(const VFilePath& dest, VFile** outFile = nullptr, FileCopyOptions options = FCP_Default) const;
  // Copies the content (and permissions) to dest (a file path, or a folder path to keep
  // the name). An existing destination is an error unless FCP_Overwrite. An alias is
  // copied as an alias.
  VError CopyTo(const VFilePath& dest, VFile** outFile = nullptr, FileCopyOptions options = FCP_Default) const;
  VError CopyTo(const VFolder& destFolder, VFile** outFile = nullptr, FileCopyOptions options = FCP_Default) const;

  VError Open(FileAccess access, VFileDesc** outDesc, FileOpenOptions options = FO_Default) const {
    return VFileDesc::Open(fPath, access, options, outDesc);
  }

  // The whole content; files above maxSize are refused (VE_STREAM_TOO_LARGE).
  VError GetContent(std::vector<uint8_t>& out, sLONG8 maxSize = kMaxWholeFileContent) const;
  VError GetContent(std::string& out, sLONG8 maxSize = kMaxWholeFileContent) const;
  // Replaces the content (creating the file when missing).
  VError SetContent(const void* data, VSize size) const;
  // UTF-8 text; a leading byte-order mark is skipped. Invalid UTF-8 gives
  // VE_STRING_BAD_UTF8, with the text decoded using U+FFFD for the bad bytes.
  VError GetContentAsString(VString& out) const;
  VError SetContentAsString(const VString& text) const;

  // Whether the file is of the kind: registered kinds (VFileKindTable) by extension.
  bool ConformsTo(const VString& kindID) const;

 private:
  VFilePath fPath;
};

}  // namespace vkit
