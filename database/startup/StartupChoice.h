// What to open at start-up, from the system's sources: the command line's "structure" and
// "data" values, the documents handed over at launch, a shortcut file, a structure file, a
// ".q7base" package folder or a URL. Each operation fills start-up parameters and answers
// true when it did; none shows or reports anything.
#pragma once

#include <vector>

#include "database/VQ7StructureDatabase.h"
#include "database/startup/VDatabaseStartupParameters.h"
#include "platform/bedrock/json/VJSONObject.h"

namespace q7 {

// What the system hands the program at start: the command-line values and the documents
// handed over at launch (on this system, the positional paths of the command line, in
// their order).
struct SystemStartupSources {
  const vkit::VJSONObject* fCommandLineValues = nullptr;
  std::vector<vkit::VFilePath> fLaunchDocuments;
  // URLs handed over at launch: the first that gives parameters is opened, as a request to
  // open a URL would restart on it.
  std::vector<vkit::VString> fLaunchURLs;
};
// Sorts the positional arguments into launch documents and URLs ("scheme://...", "file:").
SystemStartupSources MakeSystemStartupSources(const vkit::VJSONObject* values, const std::vector<vkit::VString>& arguments);

// The command line's structure (with its data file), else the launch documents: the first
// that gives parameters wins and the first existing data file among the others becomes its
// data file, whatever their order. True when the parameters then name a database.
bool GetSystemStartupDatabase(const SystemStartupSources& sources, VDatabaseStartupParameters& params);

// A structure file, a package folder or a shortcut file.
bool GetStartupParametersForFilePath(const vkit::VFilePath& path, VDatabaseStartupParameters* params);
// "file:" URLs as their path; "q7://user:password@host[:port]" a server database of that
// host (the port joins the server path), the login used for this open only.
bool GetStartupParametersForURL(const vkit::VString& url, VDatabaseStartupParameters* params);
bool GetStartupParametersForStructureFileWithDefaultDataFileInDefaultMode(const vkit::VFilePath& structure,
                                                                         VDatabaseStartupParameters* params);
// The structure of a "<Name>.q7base" folder: Name.Q7B, any ".Q7B", Name.Q7C, any ".Q7C";
// an empty path when there is none.
vkit::VFilePath GetStructureFileFromPackageFolder(const vkit::VFilePath& folder);

// What a structure says of its data file: the stored path text, that path resolved (empty
// when it resolves to no file path), the kind (3 when nothing could be read) and the last
// opening mode. VE_OK, or the engine's error.
struct DatabaseInfos {
  vkit::VString fStoredDataPath;
  vkit::VFilePath fResolvedDataPath;
  int fKind = 3;
  ECompilerLastOpeningMode fLastOpeningMode = kLastOpening_Interpreted;
};
vkit::VError GetDatabaseInfos(const vkit::VFilePath& structure, DatabaseInfos& out);

// The structure's path with the data extension / "Default Data/Default.Q7D" beside it:
// true when it exists, and then set as the data file of params when given.
bool GetDefaultDataFileForStructure(const vkit::VFilePath& structure, VDatabaseStartupParameters* params);
bool GetProvisionedDefaultDataFileForStructure(const vkit::VFilePath& structure, VDatabaseStartupParameters* params);

// Whether the parameters name a database (a server database or a structure file).
bool NamesDatabase(const VDatabaseStartupParameters& params);
// A path text of the command line as a full path (relative ones from the current folder);
// a text ending with "/" names a folder.
vkit::VFilePath PathFromCommandLine(const vkit::VString& text);

}  // namespace q7
