#include "database/startup/DataPathMapping.h"

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/files/VFolder.h"
#include "platform/bedrock/time/VTime.h"
#include "platform/bedrock/values/VBagArray.h"
#include "platform/markup/VBagXML.h"

namespace q7 {

using namespace vkit;

namespace {

const VString kFileName("lastDataPath.xml");
const VString kRoot("DataPathMapping");
const VString kEntry("DataPathEntry");
const VString kExecutablePath("executablePath");
const VString kDataFilePath("dataFilePath");
const VString kLastOpened("lastOpened");

bool SamePath(const VString& stored, const VFilePath& path) {
  return !stored.IsEmpty() && VFilePath(stored).GetPath().EqualToString(path.GetPath(), false);
}

}  // namespace

bool IsDataPathMappingActive(const VQ7BuiltApplication& app) {
  return !app.fIsEnginedClient && app.fDataFilePathLookupMode != kLookupInDbStruct;
}

VFilePath GetDataPathMappingFile(const VQ7BuiltApplication& app, bool createFolder) {
  if (!IsDataPathMappingActive(app)) return {};
  const VFilePath folder = app.GetUserProductFolder(createFolder);
  if (!folder.IsFolder()) return {};
  return VFilePath(folder).ToSubFile(kFileName);
}

bool LoadDataPathMapping(const VQ7BuiltApplication& app, VValueBag& outMapping) {
  outMapping.Destroy();
  const VFilePath file = GetDataPathMappingFile(app);
  if (!file.IsFile() || !VFile(file).Exists()) return false;
  StErrorContextInstaller silent(false, true);
  return LoadBagFromXML(VFile(file), kRoot, outMapping) == VE_OK;
}

bool SaveDataFilePathMapping(const VQ7BuiltApplication& app, const VFilePath& executable, const VFilePath& dataFile) {
  if (!IsDataPathMappingActive(app)) return false;
  VString now;
  VTime::Now().GetRfc3339String(now, kRfc3339_Milliseconds);
  VValueBag mapping;
  if (!LoadDataPathMapping(app, mapping)) mapping.Destroy();
  VValueBag* entry = nullptr;
  if (const VBagArray* entries = mapping.GetElements(kEntry)) {
    for (VIndex i = entries->GetCount(); i >= 1 && !entry; --i) {
      VString stored;
      entries->GetNth(i)->GetString(kExecutablePath, stored);
      if (SamePath(stored, executable)) entry = entries->GetNth(i);
    }
  }
  if (!entry) entry = mapping.AddElement(kEntry);
  entry->SetString(kExecutablePath, executable.GetPath());
  entry->SetString(kDataFilePath, dataFile.GetPath());
  entry->SetString(kLastOpened, now);
  const VFilePath file = GetDataPathMappingFile(app, true);
  VString xml;
  StErrorContextInstaller silent(false, true);
  return file.IsFile() && WriteBagToXML(mapping, kRoot, xml) == VE_OK && VFile(file).SetContentAsString(xml) == VE_OK;
}

VFilePath LookUpDataPathMapping(const VValueBag& mapping, sLONG mode, const VFilePath& executable) {
  const VBagArray* entries = mapping.GetElements(kEntry);
  if (!entries) return {};
  VString data;
  if (mode == kLookupByAppPath) {
    for (VIndex i = entries->GetCount(); i >= 1; --i) {
      VString stored;
      entries->GetNth(i)->GetString(kExecutablePath, stored);
      if (SamePath(stored, executable)) {
        entries->GetNth(i)->GetString(kDataFilePath, data);
        break;
      }
    }
  } else if (mode == kLookupByAppName) {
    bool found = false;
    VTime latest;
    for (VIndex i = entries->GetCount(); i >= 1; --i) {
      VString text;
      VTime when;
      if (!entries->GetNth(i)->GetString(kLastOpened, text) || !when.FromRfc3339String(text)) continue;
      if (!found || when > latest) {
        found = true;
        latest = when;
        entries->GetNth(i)->GetString(kDataFilePath, data);
      }
    }
  }
  if (data.IsEmpty() || !data.Std().starts_with(u"/")) return {};
  VFilePath path(data);
  return path.IsFile() ? path : VFilePath();
}

}  // namespace q7
