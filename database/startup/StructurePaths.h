// Where a structure's data file is: the path the structure records in its extra properties
// ("data_file_path"), how a stored path text becomes a file, and the default data files.
#pragma once

#include "database/VQ7StructureDatabase.h"
#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/files/VFilePath.h"

namespace q7 {

// The data path a structure file records, its kind (0 interpreted, 1 compiled, 2 both,
// 3 unknown) and its last opening mode, read without opening the structure. VE_OK; the
// toolbox error 401 when the structure records no data path; the engine's error when it
// cannot be read (the kind is then taken from the extension).
vkit::VError GetStructPathToData(const vkit::VFilePath& structure, vkit::VString& outPath, int* outKind = nullptr,
                                 ECompilerLastOpeningMode* outMode = nullptr);

// A stored path text as a file: "\a\b" (every "\" read as ":"), ":a:b" relative to the
// folder of base in the colon form; a text beginning with "/" is a full path; any other
// text is relative to the folder of base in the POSIX form, which is how this program
// records a data file inside the structure's folder. False (out cleared) for an empty
// text or one that gives no file path.
bool ResolveStoredRelativPath(const vkit::VFilePath& base, const vkit::VString& stored, vkit::VFilePath& outFile);

// "Default Data/Default.Q7D" beside the structure.
vkit::VFilePath GetDefaultReadOnlyDataFilePath(const vkit::VFilePath& structure);
// The structure's path with the data file extension.
vkit::VFilePath GetDefaultDataFilePath(const vkit::VFilePath& structure);

// Whether the file names a structure ("Q7B" or "Q7C"), a data file, a shortcut.
bool IsStructureFilePath(const vkit::VFilePath& file);
bool IsDataFilePath(const vkit::VFilePath& file);
bool IsShortcutFilePath(const vkit::VFilePath& file);

}  // namespace q7
