// File and folder arguments: a text argument read as a language path (LanguagePaths.h),
// the standard dialogs when the text is empty, and the Document system variable kept to
// the file chosen. Objects given through outputs are retained for the caller, also when
// the result is false (a file or folder that does not exist).
#pragma once

#include "language/engine/context/RuntimeLink.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/files/VFolder.h"

namespace q7 {

// Language errors of missing files and folders, raised with action 104 and the path.
constexpr sWORD kErrQ7_FileNotFound = -43;
constexpr sWORD kErrQ7_FolderNotFound = -120;

bool RetainVFileParam(runtimeq7Link* link, sLONG n, bool mustExist, vkit::VFile** outFile);
// allowVolumeName: a relative name equal to a mounted volume's names that volume's root.
bool RetainVFolderParam(runtimeq7Link* link, sLONG n, bool allowVolumeName, bool mustExist,
                        vkit::VFolder** outFolder);
// An empty text shows the open-file dialog filtered on the file kind (optional: a
// missing or non-text argument counts as empty). The Document variable receives the
// file's path, or the empty text.
bool RetainVFileParam_WithGetDialog(runtimeq7Link* link, sLONG n, const vkit::VString& fileKind, bool mustExist,
                                    vkit::VFile** outFile, bool optional, bool allowPackages);
bool RetainVFileParam_WithGetDialog(runtimeq7Link* link, const vkit::VString& path, const vkit::VString& fileKind,
                                    bool mustExist, vkit::VFile** outFile, bool allowPackages);
// An empty text shows the save-file dialog; addExtension gives a path without extension
// the kind's preferred one.
bool RetainVFileParam_WithPutDialog(runtimeq7Link* link, sLONG n, const vkit::VString& fileKind, bool addExtension,
                                    vkit::VFile** outFile);
// A "file://" URL or a full path naming an existing file gives the file (the URL text
// emptied); anything else gives no file and the argument's text in outURL.
bool RetainVFileOrURLParam(runtimeq7Link* link, sLONG n, vkit::VString& outURL, vkit::VFile** outFile);

}  // namespace q7
