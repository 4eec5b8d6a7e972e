// Export of a structure's resources to a folder ("AllResources.xml", one folder per type,
// one ".blob" file per resource, "Group<n>" subfolders for types of more than 1000
// resources) and import back into a structure.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

#include "database/resources/CPseudoResDBQ7.h"
#include "database/resources/ResourceTableFields.h"
#include "database/resources/ResourceExportIndex.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/tasks/StLocker.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Record.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/system/VProgressIndicator.h"

namespace q7 {

using namespace vkit;
namespace fs = std::filesystem;

namespace {

using namespace ResourceTable;
constexpr const char* kIndexName = "AllResources.xml";
constexpr size_t kGroupSize = 1000;

// Refused export folder: holds something else than an earlier export.
constexpr VError VE_RES_EXPORT_FOLDER_NOT_EMPTY = MAKE_VERROR(FourCC("Q7RT"), 10520);
constexpr VError VE_RES_EXPORT_WRITE = MAKE_VERROR(FourCC("Q7RT"), 10521);

bool IsBlobName(const std::string& name) {
  static const std::regex kBlob("-?[0-9]+\\.blob");
  return std::regex_match(name, kBlob);
}

// A folder written by an earlier export: only blobs and "Group<n>" folders of blobs.
bool IsExportTypeFolder(const fs::path& folder) {
  uLONG type;
  if (!ParseResourceTypeFolderName(folder.filename().string(), type)) return false;
  static const std::regex kGroup("Group[0-9]+");
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    std::string name = e.path().filename().string();
    if (e.is_regular_file() && !e.is_symlink() && IsBlobName(name)) continue;
    if (e.is_directory() && !e.is_symlink() && std::regex_match(name, kGroup)) {
      for (const fs::directory_entry& b : fs::directory_iterator(e.path(), ec))
        if (!b.is_regular_file() || b.is_symlink() || !IsBlobName(b.path().filename().string())) return false;
      continue;
    }
    return false;
  }
  return !ec;
}

// Empties a folder that holds nothing or an earlier export; refuses any other.
VError PrepareExportFolder(const fs::path& folder) {
  std::error_code ec;
  if (!fs::exists(folder, ec)) return fs::create_directories(folder, ec) ? VE_OK : ThrowError(VE_RES_EXPORT_WRITE);
  if (!fs::is_directory(folder, ec)) return ThrowError(VE_RES_EXPORT_FOLDER_NOT_EMPTY, VString(folder.string().c_str()));
  std::vector<fs::path> earlier;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    std::string name = e.path().filename().string();
    bool ok = (name == kIndexName && e.is_regular_file() && !e.is_symlink()) ||
              (e.is_directory() && !e.is_symlink() && IsExportTypeFolder(e.path()));
    if (!ok) return ThrowError(VE_RES_EXPORT_FOLDER_NOT_EMPTY, VString(folder.string().c_str()));
    earlier.push_back(e.path());
  }
  for (const fs::path& p : earlier) fs::remove_all(p, ec);
  return ec ? ThrowError(VE_RES_EXPORT_WRITE) : VE_OK;
}

bool WriteFile(const fs::path& path, const std::vector<uint8_t>& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  return bool(out);
}

}  // namespace

bool CPseudoResDBQ7::Export(const std::string& folderPath, VProgressIndicator* progress) {
  StLocker<VCriticalSection> lock(&fLock);
  if (!fTable) return false;
  fs::path folder(folderPath);
  if (PrepareExportFolder(folder) != VE_OK) return false;

  struct Row { uLONG fType; sLONG fID; sLONG fNumber; };
  std::vector<Row> rows;
  SelectionPtr all = _Select(0);
  if (!all) return false;
  for (sLONG pos = 1, n = all->CountRecordsInSelection(); pos <= n; ++pos)
    if (RecordPtr r = _LoadNth(all.Get(), pos, false)) rows.push_back({uLONG(r->GetLong(kType)), r->GetLong(kID), r->GetID()});
  std::sort(rows.begin(), rows.end(),
            [](const Row& a, const Row& b) { return a.fType != b.fType ? a.fType < b.fType : a.fID < b.fID; });

  std::ofstream index(folder / kIndexName, std::ios::binary | std::ios::trunc);
  index << ResourceIndexHeader();
  if (progress) progress->BeginSession(sLONG8(rows.size()), VString("Exporting pseudo-resources"), true);
  size_t typeStart = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (progress && !progress->Progress(sLONG8(i))) break;
    if (i == 0 || rows[i].fType != rows[i - 1].fType) typeStart = i;
    size_t typeCount = typeStart;
    while (typeCount < rows.size() && rows[typeCount].fType == rows[i].fType) ++typeCount;
    typeCount -= typeStart;
    fs::path typeFolder = folder / ResourceTypeFolderName(rows[i].fType);
    std::error_code ec;
    fs::create_directories(typeFolder, ec);
    size_t position = i - typeStart + 1;
    if (typeCount > kGroupSize) {
      typeFolder /= "Group" + std::to_string(position / kGroupSize);
      fs::create_directories(typeFolder, ec);
    }
    StErrorContextInstaller quiet(false, true);
    RecordPtr r = AdoptRef(fTable->LoadRecord(rows[i].fNumber, DBQ7_ReadOnly, fBaseContext.Get()));
    if (!r) continue;
    std::vector<uint8_t> data;
    if (!r->IsFieldNull(kData)) r->GetBlob(kData, data);  // the bytes as stored
    WriteFile(typeFolder / (std::to_string(rows[i].fID) + ".blob"), data);
    ResourceIndexEntry e;
    e.fType = rows[i].fType;
    e.fID = rows[i].fID;
    if (r->IsFieldNull(kName)) e.fName.SetNull(true);
    else r->GetString(kName, e.fName);
    e.fLittleEndian = r->GetBoolean(kNative);
    e.fStamp = uLONG(r->GetLong(kStamp));
    e.fOptions = r->GetLong(kOptions);
    if (r->IsFieldNull(kAttributes)) e.fAttributes.SetNull(true);
    else r->GetString(kAttributes, e.fAttributes);
    if (r->IsFieldNull(kTime)) e.fTime.SetNull(true);
    else r->GetTime(kTime, e.fTime);
    index << ResourceIndexLine(e);
  }
  index << ResourceIndexFooter();
  if (progress) progress->EndSession();
  index.close();
  return bool(index);
}

bool CPseudoResDBQ7::Import(const std::string& indexFile, VProgressIndicator* progress) {
  std::error_code ec;
  if (indexFile.empty() || !fs::is_regular_file(indexFile, ec)) return false;
  std::ifstream in(indexFile, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::path folder = fs::path(indexFile).parent_path();

  StLocker<VCriticalSection> lock(&fLock);
  if (!fTable || fReadOnly) return false;
  if (progress) progress->BeginSession(-1, VString("Importing pseudo-resources"), false);
  sLONG8 count = 0;
  VError err = ReadResourceExportIndex(bytes, [&](const ResourceIndexEntry& e) {
    fs::path typeFolder = folder / ResourceTypeFolderName(e.fType);
    std::string blobName = std::to_string(e.fID) + ".blob";
    fs::path blob = typeFolder / blobName;
    std::error_code ec2;
    if (!fs::is_regular_file(blob, ec2)) {
      blob.clear();
      for (const fs::directory_entry& sub : fs::directory_iterator(typeFolder, ec2))
        if (sub.is_directory() && fs::is_regular_file(sub.path() / blobName, ec2)) {
          blob = sub.path() / blobName;
          break;
        }
    }
    // A row of the same type and ID (the new structure's own markers row) takes the
    // exported values, so that exporting again gives the same folder.
    RecordPtr r = _LoadRecord(e.fType, e.fID, true);
    StErrorContextInstaller quiet(false, true);
    if (!r) r = AdoptRef(fTable->NewRecord(fBaseContext.Get()));
    if (!r) return;
    r->SetLong(kType, sLONG(e.fType));
    r->SetLong(kID, e.fID);
    if (!blob.empty()) {
      std::ifstream b(blob, std::ios::binary);
      std::vector<uint8_t> data((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
      r->SetBlob(kData, data.data(), data.size());
    } else {
      r->SetNull(kData);  // a missing blob leaves the resource without data
    }
    r->SetBoolean(kNative, e.fLittleEndian);
    r->SetLong(kStamp, sLONG(e.fStamp));
    r->SetLong(kOptions, e.fOptions);
    if (e.fName.IsNull()) r->SetNull(kName);
    else r->SetString(kName, e.fName);
    if (e.fAttributes.IsNull()) r->SetNull(kAttributes);
    else r->SetString(kAttributes, e.fAttributes);
    if (e.fTime.IsNull()) r->SetNull(kTime);
    else r->SetTime(kTime, e.fTime);
    if (_SaveRecord(r.Get()) == kRes_OK) {
      fStamp = std::max(fStamp, e.fStamp);
      if (progress) progress->Progress(++count);
    }
  });
  _DropCachedLists();
  if (fStructureBase) fStructureBase->FlushData();
  if (progress) progress->EndSession();
  return err == VE_OK;
}

}  // namespace q7
