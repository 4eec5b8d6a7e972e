#include "app/settings/Q7LogFiles.h"

#include <cstdio>
#include <mutex>

#include "app/settings/Q7FileNames.h"
#include "app/settings/Q7Folders.h"
#include "platform/bedrock/files/VFileIterator.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/time/VTime.h"
#include "platform/markup/VBagXML.h"

namespace q7 {

using namespace vkit;

const char* const LOG_TIMESTAMP_FORMAT = "_%04d-%02d-%02d %02d-%02d-%02d";
const VString kQ7DTDBaseURI("http://www.q7project.org/dtd/2007/");

void GetQ7LogFileName(sLONG kind, const VString& baseName, bool withTimeStamp, VString& outName,
                      VString& outExtension) {
  outName.Clear();
  outExtension = VString(".xml");
  switch (kind) {
    case kQ7Log_Verify: outName = baseName + VString("_Verify_Log"); break;
    case kQ7Log_Compact: outName = baseName + VString("_Compact_Log"); break;
    case kQ7Log_Repair: outName = baseName + VString("_Repair_Log"); break;
    case kQ7Log_DataConversion:
      outName = VString("DataConversion_Log");
      outExtension = VString(".log");
      break;
    default: break;
  }
  if (withTimeStamp) {
    sWORD year, month, day, hour, minute, second, ms;
    VTime::Now().GetLocalTime(year, month, day, hour, minute, second, ms);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, LOG_TIMESTAMP_FORMAT, year, month, day, hour, minute, second);
    outName += VString(stamp);
  }
}

VFile* RetainNextQ7LogFileForWrite(const VFolder& folder, sLONG kind, const VString& baseName, bool withTimeStamp) {
  VString name, extension;
  GetQ7LogFileName(kind, baseName, withTimeStamp, name, extension);
  return new VFile(folder, name + extension);
}

namespace {

// The Logs folder of a database and the base name of its logs.
VRefPtr<VFolder> DatabaseLogs(IQ7ShellDatabase* database, VString& outBaseName) {
  if (!database) return VRefPtr<VFolder>();
  VRefPtr<VFolder> logs = AdoptRef(RetainQ7Folder(kQ7Folder_Logs, true, database));
  if (!logs) return logs;
  VFilePath structure;
  if (database->GetStructureFilePath(structure)) structure.GetFileName(outBaseName, false);
  else database->GetName(outBaseName, true);
  return logs;
}

}  // namespace

VFile* RetainNextQ7LogFileForWrite(sLONG kind, IQ7ShellDatabase* database, bool withTimeStamp) {
  VString baseName;
  VRefPtr<VFolder> logs = DatabaseLogs(database, baseName);
  return logs ? RetainNextQ7LogFileForWrite(*logs, kind, baseName, withTimeStamp) : nullptr;
}

VFile* RetainNextQ7LogFileForWrite(sLONG kind, const VFilePath& file, bool withTimeStamp) {
  VRefPtr<VFolder> logs = AdoptRef(RetainQ7LogFolder(&file, true));
  if (!logs) return nullptr;
  VString baseName;
  file.GetFileName(baseName, false);
  return RetainNextQ7LogFileForWrite(*logs, kind, baseName, withTimeStamp);
}

VFile* RetainLatestReadableQ7LogFile(const VFolder& folder, sLONG kind, const VString& baseName) {
  VString name, extension;
  GetQ7LogFileName(kind, baseName, false, name, extension);
  VRefPtr<VFile> latest;
  VTime latestTime;  // the null time: any stamped log is later
  std::string prefix = name.ToUTF8();
  for (VFileIterator it(&folder); it.IsValid(); ++it) {
    VString fileName;
    it->GetNameWithoutExtension(fileName);
    std::string candidate = fileName.ToUTF8();
    if (candidate.size() <= prefix.size() || candidate.compare(0, prefix.size(), prefix) != 0) continue;
    int year, month, day, hour, minute, second;
    if (std::sscanf(candidate.c_str() + prefix.size(), LOG_TIMESTAMP_FORMAT, &year, &month, &day, &hour, &minute,
                    &second) != 6)
      continue;
    VTime stamp;
    if (!stamp.FromLocalTime(year, month, day, hour, minute, second, 0)) continue;
    if (!latest || stamp > latestTime) {
      latest.Set(it.Current());
      latestTime = stamp;
    }
  }
  if (!latest) latest = AdoptRef(new VFile(folder, name + extension));
  return latest->Exists() ? latest.Forget() : nullptr;
}

VFile* RetainLatestReadableQ7LogFile(sLONG kind, IQ7ShellDatabase* database) {
  VString baseName;
  VRefPtr<VFolder> logs = DatabaseLogs(database, baseName);
  return logs ? RetainLatestReadableQ7LogFile(*logs, kind, baseName) : nullptr;
}

sLONG GetCacheFolderKind(sLONG kind) {
  switch (kind) {
    case 20: case 21: return 21;
    case 22: case 23: return 23;
    case 24: case 25: return 25;
    case 30: case 31: return 31;
    case 32: case 33: return 33;
    case 40: case 41: return 41;
    default: return -1;
  }
}

VString MakeSafePathComponent(const VString& name) {
  VString safe(name);
  for (VIndex i = 1; i <= safe.GetLength(); ++i) {
    UniChar c = safe.GetUniChar(i);
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) safe.SetUniChar(i, '_');
  }
  if (safe.IsEmpty() || safe == VString(".") || safe == VString("..")) safe = VString("_");
  return safe;
}

VFolder* CreateClientVFolder(const VString& databaseName, const VString& serverPath, const VString& serverAddress) {
  if (VRefPtr<VFolder> parent = AdoptRef(RetainQ7Folder(kQ7Folder_ApplicationParent, false, nullptr))) {
    VRefPtr<VFolder> local = AdoptRef(new VFolder(*parent, VString("ClientLocal")));
    if (local->Exists()) return local.Forget();
  }
  VRefPtr<VFolder> cache = AdoptRef(RetainQ7Folder(kQ7Folder_UserCache, true, nullptr));
  if (!cache) return nullptr;
  VString name;
  if (!serverPath.IsEmpty()) {
    name = serverPath;
  } else {
    VString address(serverAddress);
    for (VIndex i = 1; i <= address.GetLength(); ++i) {
      UniChar c = address.GetUniChar(i);
      if (c == ',' || c == '.' || c == '/' || c == ':' || c == '\\') address.SetUniChar(i, '_');
    }
    name = databaseName + VString("_") + address;
  }
  return new VFolder(*cache, MakeSafePathComponent(name));
}

VFile* RetainDefaultDBSettingsFile() {
  static std::mutex sGetDefaultPrefsFileMutex;
  static VFile* sDefaultFile = nullptr;
  std::lock_guard lock(sGetDefaultPrefsFileMutex);
  if (!sDefaultFile) {
    if (VRefPtr<VFolder> resources = AdoptRef(RetainQ7Folder(kQ7Folder_Resources, true, nullptr)))
      sDefaultFile = new VFile(*resources, VString("default.") + kQ7SettingsExtension);
  }
  if (sDefaultFile) sDefaultFile->Retain();
  return sDefaultFile;
}

bool SaveBagToXMLFile(const VValueBag& bag, const VString& rootName, const VString& docTypeName, const VFile* file) {
  if (!file) return false;
  VString xml;
  if (WriteBagToXML(bag, rootName, xml, true, docTypeName) != VE_OK) return false;
  return file->SetContentAsString(xml) == VE_OK;
}

bool SaveBagToXSLTransformedFile(const VValueBag& bag, const VString& rootName, const VString& docTypeName,
                                 const VFile* xslFile, const VFile* file) {
  if (!file || xslFile) return false;
  return SaveBagToXMLFile(bag, rootName, docTypeName, file);
}

VValueBag* CreateBagFromXML(const VString& xml, const VString& rootName, uLONG options) {
  VRefPtr<VFolder> dtds = AdoptRef(RetainQ7Folder(kQ7Folder_DTDs, false, nullptr));
  auto* bag = new VValueBag;
  if (LoadBagFromXML(xml, rootName, *bag, options, kQ7DTDBaseURI, dtds.Get()) != VE_OK) {
    bag->Release();
    return nullptr;
  }
  return bag;
}

}  // namespace q7
