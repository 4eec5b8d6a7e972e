// Language paths: texts in which ":" separates folders and a final ":" names a folder.
// A path that begins with ":" or holds no ":" is relative to the database folder (see
// GetDatabaseFolder); any other is a full path in the system form ("home:ann:Notes.txt").
// On this platform a path that begins with "/" is a native full path.
//
// A relative path may climb ("::") but never above the database folder: such a path
// names nothing. A full path names what it says.
#pragma once

#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/files/VFolder.h"

namespace q7 {

class VQ7Database;

bool IsQ7LanguageRelativePath(const vkit::VString& path);
// The path converted (empty when it names nothing); isFolder makes it a folder path.
void GetVFilePathFromLanguagePath(const VQ7Database* database, const vkit::VString& path, vkit::VFilePath& outPath,
                                  bool isFolder);
// A new file object when the path names a file, else null.
vkit::VFile* CreateVFileFromLanguagePath(const VQ7Database* database, const vkit::VString& path);
// A new folder object when the path names a folder, else null. asFullPath: the text is a
// full path whatever it looks like.
vkit::VFolder* CreateVFolderFromLanguagePath(const VQ7Database* database, const vkit::VString& path,
                                             bool asFullPath);
// The existing folder or file the path names (retained through one output). A path that
// names neither and ends with one "." loses it (in ioPath too) and is tried again; a
// second final "." stops the retries.
bool RetainVFileOrVFolderFromQ7LanguagePath(const VQ7Database* database, vkit::VString& ioPath, vkit::VFile** outFile,
                                            vkit::VFolder** outFolder);

}  // namespace q7
