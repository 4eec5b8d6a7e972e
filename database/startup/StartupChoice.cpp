#include "database/startup/StartupChoice.h"

#include <unistd.h>

#include <cctype>
#include <climits>
#include <filesystem>
#include <string>

#include "app/settings/Q7FileNames.h"
#include "database/startup/ShortcutFiles.h"
#include "database/startup/StructurePaths.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/files/VFolder.h"
#include "platform/bedrock/files/VURL.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr VError kNoDataPath = MAKE_VERROR(kCOMPONENT_VKIT, 401);

bool IsFolderOnDisk(const VFilePath& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path.GetNativeUTF8(), ec);
}

void SetDataFile(VDatabaseStartupParameters& params, const VFilePath& file) {
  params.fDataFile = file;
  params.fCreateDataFile = false;
}

}  // namespace

VFilePath PathFromCommandLine(const VString& text) {
  if (text.IsEmpty()) return {};
  if (text.Std().starts_with(u"/")) return VFilePath(text);
  char cwd[PATH_MAX];
  if (!::getcwd(cwd, sizeof cwd)) return {};
  return VFilePath(VFilePath(VString((std::string(cwd) + "/").c_str())), text, FPS_POSIX);
}

bool NamesDatabase(const VDatabaseStartupParameters& params) {
  return params.IsRemote() || params.fStructureFile.IsFile();
}

VFilePath GetStructureFileFromPackageFolder(const VFilePath& folder) {
  VString name;
  if (!folder.IsFolder() || !IsFolderOnDisk(folder) || !folder.GetName(name)) return {};
  const VString suffix = VString(".") + kQ7PackageExtension;
  if (name.GetLength() <= suffix.GetLength() || !name.EndsWith(suffix, false)) return {};
  name.Truncate(name.GetLength() - suffix.GetLength());
  // Listed in name order, so that "the first file" does not depend on the file system.
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder.GetNativeUTF8(), ec))
    if (entry.is_regular_file(ec)) files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  for (const VString* ext : {&kQ7StructureFileExtension, &kQ7CompiledStructureFileExtension}) {
    VFilePath named = folder;
    named.ToSubFile(name + VString(".") + *ext);
    if (VFile(named).Exists()) return named;
    for (const std::string& f : files) {
      VFilePath candidate = folder;
      candidate.ToSubFile(VString(std::string_view(f)));
      if (candidate.MatchExtension(*ext)) return candidate;
    }
  }
  return {};
}

VError GetDatabaseInfos(const VFilePath& structure, DatabaseInfos& out) {
  out = DatabaseInfos();
  if (!structure.IsFile() || !VFile(structure).Exists()) return VE_OK;
  VError err = GetStructPathToData(structure, out.fStoredDataPath, &out.fKind, &out.fLastOpeningMode);
  if (err == kNoDataPath) {
    out.fStoredDataPath.Clear();
    return VE_OK;
  }
  // This program records the data file relative to the structure's folder when it lies
  // inside it, so stored paths resolve against the structure.
  ResolveStoredRelativPath(structure, out.fStoredDataPath, out.fResolvedDataPath);
  return err;
}

bool GetStartupParametersForStructureFileWithDefaultDataFileInDefaultMode(const VFilePath& structure,
                                                                         VDatabaseStartupParameters* params) {
  if (!params || !structure.IsFile() || !VFile(structure).Exists()) return false;
  DatabaseInfos infos;
  if (GetDatabaseInfos(structure, infos) != VE_OK || infos.fKind == 3) return false;
  params->fStructureFile = structure;
  params->fCreateStructureFile = false;
  params->fStructureOpeningMode = infos.fLastOpeningMode == kLastOpening_Interpreted ? 1 : 2;
  params->fDataFile = infos.fResolvedDataPath;
  params->fCreateDataFile = false;
  return true;
}

bool GetStartupParametersForFilePath(const VFilePath& path, VDatabaseStartupParameters* params) {
  if (!params || !path.IsValid()) return false;
  VFilePath file = path;
  if (path.IsFolder() || IsFolderOnDisk(path)) {
    VFilePath folder = path;
    if (folder.IsFile()) folder = VFilePath(path.GetPath() + VString("/"));
    file = GetStructureFileFromPackageFolder(folder);
    if (!file.IsFile()) return false;
  }
  if (!VFile(file).Exists()) return false;
  // (A secret an older shortcut holds moves to the credential store.)
  if (IsShortcutFilePath(file)) return LoadShortcutFile(file, *params);
  if (IsStructureFilePath(file)) return GetStartupParametersForStructureFileWithDefaultDataFileInDefaultMode(file, params);
  return false;
}

bool GetStartupParametersForURL(const VString& text, VDatabaseStartupParameters* params) {
  if (!params) return false;
  VURL url(text, true);
  const VString scheme = url.GetScheme();
  if (scheme.EqualToString(VString("file"), false)) {
    VFilePath path;
    if (!url.GetFilePath(path)) return false;
    return GetStartupParametersForFilePath(path, params);
  }
  if (!scheme.EqualToString(VString("q7"), false)) return false;
  VString host, user, password;
  url.GetHostName(host);
  if (host.IsEmpty()) return false;
  url.GetUserName(user);
  url.GetPassword(password);
  VString address = host;
  if (url.GetPortNumber() > 0) address += VString((":" + std::to_string(url.GetPortNumber())).c_str());
  params->SetServerToConnect(host, address);
  // The password serves this login only: start-up parameters never write it anywhere.
  params->SetLoginUser(user, password, VString());
  return true;
}

bool GetDefaultDataFileForStructure(const VFilePath& structure, VDatabaseStartupParameters* params) {
  const VFilePath data = GetDefaultDataFilePath(structure);
  if (!data.IsFile() || !VFile(data).Exists()) return false;
  if (params) SetDataFile(*params, data);
  return true;
}

bool GetProvisionedDefaultDataFileForStructure(const VFilePath& structure, VDatabaseStartupParameters* params) {
  const VFilePath data = GetDefaultReadOnlyDataFilePath(structure);
  if (!data.IsFile() || !VFile(data).Exists()) return false;
  if (params) SetDataFile(*params, data);
  return true;
}

SystemStartupSources MakeSystemStartupSources(const VJSONObject* values, const std::vector<VString>& arguments) {
  SystemStartupSources sources;
  sources.fCommandLineValues = values;
  for (const VString& text : arguments) {
    const std::u16string& t = text.Std();
    const size_t colon = t.find(u':');
    bool scheme = colon != std::u16string::npos && colon > 1 && std::isalpha(int(t[0]));
    for (size_t i = 0; scheme && i < colon; ++i)
      scheme = t[i] < 128 && (std::isalnum(int(t[i])) || t[i] == u'+' || t[i] == u'-' || t[i] == u'.');
    if (scheme && (t.compare(colon, 3, u"://") == 0 || VString(t.substr(0, colon)).EqualToString(VString("file"), false)))
      sources.fLaunchURLs.push_back(text);
    else
      sources.fLaunchDocuments.push_back(PathFromCommandLine(text));
  }
  return sources;
}

bool GetSystemStartupDatabase(const SystemStartupSources& sources, VDatabaseStartupParameters& params) {
  for (const VString& url : sources.fLaunchURLs)
    if (GetStartupParametersForURL(url, &params)) return NamesDatabase(params);
  VString structure, data;
  const VJSONObject* values = sources.fCommandLineValues;
  if (values && values->GetPropertyAsString(VString("structure"), structure) && !structure.IsEmpty()) {
    const VFilePath path = PathFromCommandLine(structure);
    if (GetStartupParametersForFilePath(path, &params)) {
      if (values->GetPropertyAsString(VString("data"), data) && !data.IsEmpty()) {
        const VFilePath dataPath = PathFromCommandLine(data);
        if (IsDataFilePath(dataPath)) SetDataFile(params, dataPath);
      }
      return NamesDatabase(params);
    }
    // The positional paths are also the documents handed over at launch: when the first
    // of them gives nothing, they are read as launch documents, in any order. A structure
    // named by the option alone is not.
    if (sources.fLaunchDocuments.empty() || sources.fLaunchDocuments.front() != path) return NamesDatabase(params);
  }
  std::vector<VFilePath> documents = sources.fLaunchDocuments;
  for (size_t i = 0; i < documents.size(); ++i) {
    if (!GetStartupParametersForFilePath(documents[i], &params)) continue;
    documents.erase(documents.begin() + i);
    for (const VFilePath& other : documents) {
      if (IsDataFilePath(other) && VFile(other).Exists()) {
        SetDataFile(params, other);
        break;
      }
    }
    break;
  }
  return NamesDatabase(params);
}

}  // namespace q7
