// Two steps of the open before the data file: the database name check, which keeps the
// names and data path stored in the structure in step with a moved or renamed package, and
// the engine cache sizing from the settings.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/settings/Q7SettingsKeys.h"
#include "database/application/ApplicationErrors.h"
#include "database/application/DatabaseCache.h"
#include "database/application/VQ7Database_application_impl.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/kernel/VSystem.h"
#include "platform/dbq7/CDBQ7Manager.h"
#include "platform/dbq7/DBQ7BagKeys.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr sLONG8 kMiB = 1048576;

// The files of a folder with the extension (case ignored).
std::vector<std::filesystem::path> FilesWithExtension(const std::filesystem::path& folder, const std::string& ext) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string e = it->path().extension().string();
    if (e.size() == ext.size() + 1 &&
        std::equal(ext.begin(), ext.end(), e.begin() + 1, [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
      out.push_back(it->path());
  }
  return out;
}

}  // namespace

sLONG8 ComputeDatabaseBestCacheSize(sLONG8 maximum, sLONG8 minimum, sLONG8 reserved, sLONG percentage,
                                    sLONG8 physicalMemory) {
  maximum = std::max(maximum, minimum);
  if (minimum == maximum) return minimum;
  const sLONG8 available = physicalMemory - reserved;
  const sLONG8 size = available > 0 ? percentage * (available / 100) : minimum;
  return std::clamp(size, minimum, maximum);
}

void VQ7Database_application_impl::_CheckDatabaseName() {
  VFilePath folder;
  VString folderName;
  if (!VFile(fStructureFile).Exists() || !fStructureFile.GetParent(folder) || !folder.GetName(folderName)) return;
  const std::string folderText = folderName.ToUTF8();
  const size_t dot = folderText.find('.', 1);
  if (dot == std::string::npos) return;
  VRefPtr<VValueBag> properties = AdoptRef(CopyExtraProperties());
  if (!properties) return;
  const VString packageName(folderText.substr(0, dot).c_str());
  VString structureName, fileName;
  fStructureFile.GetFileName(structureName, false);
  fStructureFile.GetFileName(fileName, true);
  bool storedPackage = false, storedStructure = false;
  const VString oldPackage = DBQ7BagKeys::package_name.GetUsingPath(properties.Get(), &storedPackage);
  const VString oldStructure = DBQ7BagKeys::structure_file_name.GetUsingPath(properties.Get(), &storedStructure);
  if (storedPackage && storedStructure && oldPackage == packageName && oldStructure == structureName) return;
  const std::filesystem::path package(folder.GetNativeUTF8());
  VString extension;
  fStructureFile.GetExtension(extension);
  if (!(packageName == structureName) && FilesWithExtension(package, extension.ToUTF8()).size() >= 2)
    std::fprintf(stderr, "q7: warning: the package name and the structure file name %s don't match\n",
                 fileName.ToUTF8().c_str());
  // A data file recorded in the package but missing there, with a single data file left in
  // the package: that one is the database's data file now.
  VFilePath recorded;
  if (_GetRecordedDataFile(recorded) && !VFile(recorded).Exists()) {
    VFilePath recordedFolder;
    const std::vector<std::filesystem::path> data = FilesWithExtension(package, "Q7D");
    if (recorded.GetParent(recordedFolder) && recordedFolder == folder && data.size() == 1)
      properties->SetString(DBQ7BagKeys::data_file_path, VString(data.front().filename().string().c_str()));
  }
  DBQ7BagKeys::package_name.SetForcedUsingPath(properties.Get(), packageName);
  DBQ7BagKeys::structure_file_name.SetForcedUsingPath(properties.Get(), structureName);
  if (fStructureWritable) SetExtraProperties(properties.Get());
}

bool VQ7Database_application_impl::_Init_DatabaseCache() {
  const VPreferences* settings = GetSettings();
  if (!settings || !fManager) return true;
  using namespace SettingsCacheDBQ7;
  const bool adaptive = settings->GetValue(adaptative);
  const sLONG8 minimum = sLONG8(settings->GetValue(size_minimum)) * kMiB;
  const sLONG8 fixed = sLONG8(settings->GetValue(size_fixed)) * kMiB;
  const sLONG8 wanted = adaptive ? ComputeDatabaseBestCacheSize(sLONG8(settings->GetValue(size_maximum)) * kMiB, minimum,
                                                                sLONG8(settings->GetValue(size_reserved)) * kMiB,
                                                                settings->GetValue(percentage), VSystem::GetPhysicalMemSize())
                                 : fixed;
  {
    StErrorContextInstaller quiet(false, true);
    fManager->SetCacheSize(wanted);
  }
  const sLONG8 floor = std::max<sLONG8>(adaptive ? minimum : fixed, 0);
  const sLONG8 actual = fManager->GetCacheSize();
  if (actual + kMiB < floor) {
    ThrowError(VE_DB_CACHE_TOO_SMALL, VString(std::to_string(floor / kMiB).c_str()),
               VString(std::to_string(actual / kMiB).c_str()));
    return false;
  }
  // Nobody can be asked whether a cache a little below the floor will do: it will.
  if (actual < floor && double(floor - actual) / double(floor) > 0.01)
    std::fprintf(stderr, "q7: warning: the database cache is %lld MB, below the %lld MB asked\n",
                 static_cast<long long>(actual / kMiB), static_cast<long long>(floor / kMiB));
  return true;
}

}  // namespace q7
