// The program's folders by four-character kind, from where its executable is.
//
// Installed layout (the executable in <prefix>/bin/, with <prefix>/share/q7/ present):
//   'EXEC' <prefix>/bin/                 'BNDL' <prefix>/share/q7/ (the bundle)
//   'RSRC' <prefix>/share/q7/resources/  'NCMP' <prefix>/lib/q7/components/
//   'DTDs' 'XSDs' 'XSLs' <resources>/DTD/, XSD/, XSL/
//   'PLST' the bundle (where its property list, "Info.plist", lives)
// Build tree (any other place): the source tree is the folder named by the build's
// Q7_SOURCE_DIR when it holds resources/, else the first folder holding resources/ on
// the way up from the executable; the bundle is the source tree, 'RSRC' its resources/,
// and 'NCMP' the components/ folder of the build tree (the first folder up from the
// executable holding CMakeCache.txt, else the executable's folder).
// Kinds resolve whether the folder exists or not; an unknown kind gives none.
#pragma once

#include "platform/bedrock/files/VFolder.h"

namespace vkit {

constexpr OsType kFolderExecutable = FourCC("EXEC");
constexpr OsType kFolderBundle = FourCC("BNDL");
constexpr OsType kFolderResources = FourCC("RSRC");
constexpr OsType kFolderNativeComponents = FourCC("NCMP");
constexpr OsType kFolderDTDs = FourCC("DTDs");
constexpr OsType kFolderXSDs = FourCC("XSDs");
constexpr OsType kFolderXSLs = FourCC("XSLs");
constexpr OsType kFolderPropertyList = FourCC("PLST");

class VProcessFolders {
 public:
  // executablePath: the program's full POSIX path; sourceDir: the build's source tree
  // (empty when unknown).
  VProcessFolders(const VString& executablePath, const VString& sourceDir);
  // For the running program (/proc/self/exe and the build's source tree).
  static const VProcessFolders& GetForCurrentProcess();

  const VString& GetExecutablePath() const { return fExecutablePath; }
  bool IsInstalled() const { return fInstalled; }
  // A new folder object (retained) or nullptr for an unknown kind.
  VFolder* RetainFolder(OsType kind) const;

 private:
  VString fExecutablePath;
  VString fExecutableFolder;  // POSIX paths ending with "/"
  VString fBundle, fResources, fComponents;
  bool fInstalled = false;
};

}  // namespace vkit
