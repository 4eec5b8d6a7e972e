// A full path of a file or a folder. A folder path ends with the separator, which is how
// the toolbox tells folders from files; the object never looks at the disk.
//
// Three text forms:
// - native: the platform's form, POSIX on Linux ("/home/ann/Notes.txt", "/home/ann/");
// - POSIX: the same on Linux;
// - system: ":"-separated, the form the language uses. A full system path starts with the
//   name of the top folder ("home:ann:Notes.txt", "home:ann:"); ":" inside a POSIX name
//   is "/" in the system form and the other way round, so the two forms convert both ways.
//   The root folder "/" itself has no system form (its text is empty), and a file directly
//   in "/" reads as a bare name.
// Relative system paths: "a:b" is a under the base then b; every empty part ("::" or a
// leading ":") climbs to the parent folder; a trailing ":" names a folder. Relative
// POSIX paths use "/", "." and "..".
// Full paths are normalized on input ("//", "." and ".." are folded, textually, without
// following links). A path climbing above "/" or holding a NUL character is refused: the
// result is then an empty, invalid path.
#pragma once

#include <string>

#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {

enum FilePathStyle { FPS_NATIVE = 0, FPS_POSIX = 1, FPS_SYSTEM = 2 };

class VFilePath : public VObject {
 public:
  static constexpr UniChar kSEPARATOR = u'/';         // native folder separator
  static constexpr UniChar kSYSTEM_SEPARATOR = u':';  // system-style folder separator

  VFilePath() = default;
  explicit VFilePath(const VString& fullPath, FilePathStyle style = FPS_NATIVE) { FromFullPath(fullPath, style); }
  // A path relative to a base folder (a file base stands for its folder).
  VFilePath(const VFilePath& base, const VString& relativePath, FilePathStyle style = FPS_NATIVE) {
    FromRelativePath(base, relativePath, style);
  }
  VFilePath(const VFilePath&) = default;
  VFilePath& operator=(const VFilePath&) = default;

  VFilePath& FromFullPath(const VString& fullPath, FilePathStyle style = FPS_NATIVE);
  VFilePath& FromRelativePath(const VFilePath& base, const VString& relativePath, FilePathStyle style = FPS_NATIVE);
  VFilePath& FromFilePath(const VFilePath& other) { return *this = other; }
  void Clear() { fPath.Clear(); }

  bool IsEmpty() const { return fPath.IsEmpty(); }
  bool IsValid() const { return !fPath.IsEmpty(); }
  bool IsFolder() const { return IsValid() && fPath.Std().back() == kSEPARATOR; }
  bool IsFile() const { return IsValid() && fPath.Std().back() != kSEPARATOR; }
  bool IsRoot() const { return fPath.GetLength() == 1 && IsFolder(); }

  // The native full path.
  const VString& GetPath() const { return fPath; }
  VString& GetPath(VString& out, FilePathStyle style = FPS_NATIVE) const;
  VString GetPosixPath() const { VString s; return GetPath(s, FPS_POSIX); }
  VString GetSystemPath() const { VString s; return GetPath(s, FPS_SYSTEM); }
  // The native path as bytes for system calls.
  std::string GetNativeUTF8() const { return fPath.ToUTF8(); }

  // Name of the file or folder (no separator), with or without its extension. Empty for
  // the root and for an invalid path; the bool says whether there is a name.
  bool GetName(VString& out) const;
  bool GetFileName(VString& out, bool withExtension = true) const;
  bool GetFolderName(VString& out, bool withExtension = true) const;
  // The text after the last "." of the name; a leading "." (".profile") is no extension.
  bool GetExtension(VString& out) const;
  // Case-insensitive (ASCII and Unicode simple case folding) unless told otherwise; an
  // extension given with its leading "." matches as well.
  bool MatchExtension(const VString& extension, bool caseSensitive = false) const;
  // Replaces (or adds, or with an empty text removes) the extension of the name.
  VFilePath& SetExtension(const VString& extension);
  // Replaces the name, keeping the kind (file or folder). Refused names clear the path.
  VFilePath& SetFileName(const VString& name, bool withExtension = true);

  // The folder that holds this file or folder; false for the root or an invalid path.
  bool GetParent(VFilePath& out) const;
  VFilePath& ToParent();
  // For a file, its folder; a folder stays itself.
  VFilePath& ToFolder();
  // A child of this folder (a file path stands for its folder). Refused names (empty, ".",
  // "..", containing "/" or NUL) clear the path.
  VFilePath& ToSubFolder(const VString& name);
  VFilePath& ToSubFile(const VString& name);

  // True when this path lies inside folder (strictly).
  bool IsChildOf(const VFilePath& folder) const;
  // The path of this item relative to base (a folder; a file base stands for its folder).
  // Without allowParent only items inside base have one; with it "../" (POSIX) or a
  // leading ":" per level (system) climbs. System form has no leading ":" for descendants
  // ("Sub:Name"), a folder ends with its separator. False (and out empty) when none.
  bool GetRelativePath(const VFilePath& base, VString& out, FilePathStyle style = FPS_SYSTEM,
                       bool allowParent = false) const;

  // Checks a single name for a file or folder.
  static bool IsValidName(const VString& name);

  bool operator==(const VFilePath& other) const { return fPath == other.fPath; }
  bool operator!=(const VFilePath& other) const { return !(fPath == other.fPath); }

 private:
  // Start (0-based) of the last name and its length (without a folder's separator).
  bool _GetNameRange(size_t& start, size_t& length) const;

  VString fPath;
};

}  // namespace vkit
