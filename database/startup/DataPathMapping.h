// Where a built application whose lookup mode is "ByAppName" or "ByAppPath" remembers its
// data file: "lastDataPath.xml" in the user's product folder, root "DataPathMapping", one
// "DataPathEntry" an executable ("executablePath", "dataFilePath", "lastOpened" as RFC 3339
// text). Entries keep the order they were added in and change in place.
#pragma once

#include "database/startup/BuiltApplication.h"

namespace q7 {

// The mapping is used only by an application that is no built client and whose lookup mode
// is not "InDbStruct".
bool IsDataPathMappingActive(const VQ7BuiltApplication& app);
// The mapping file; empty when the mapping is not active or there is no product folder.
vkit::VFilePath GetDataPathMappingFile(const VQ7BuiltApplication& app, bool createFolder = false);
// The mapping (root "DataPathMapping"); false when inactive, missing or not loadable.
bool LoadDataPathMapping(const VQ7BuiltApplication& app, vkit::VValueBag& outMapping);
// Records that the data file was opened with the executable; true when the file was written.
bool SaveDataFilePathMapping(const VQ7BuiltApplication& app, const vkit::VFilePath& executable,
                             const vkit::VFilePath& dataFile);
// The data file the mapping gives by the lookup mode (by this executable's path, or the one
// opened last by any copy); empty when it gives none.
vkit::VFilePath LookUpDataPathMapping(const vkit::VValueBag& mapping, vkit::sLONG mode, const vkit::VFilePath& executable);

}  // namespace q7
