#include "data/commands/ImportExportCommands.h"

#include <vector>

#include "data/commands/DataCommandContexts.h"
#include "importexport/ImportExportEngine.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/LanguagePaths.h"
#include "language/engine/arguments/TableArguments.h"
#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/values/VValueBag.h"
#include "platform/markup/VBagXML.h"

namespace q7 {

using namespace vkit;

namespace {

const VString kSettingsRoot("settings-import-export");

struct IEParams {
  VString fPath;
  VRefPtr<VValueBag> fSettings;
  bool fDialog = false;
  bool fWriteBack = false;
  sLONG fSettingsArgument = 0;
};

// The settings argument: XML text, or a BLOB holding it as UTF-8. Other forms give none.
VRefPtr<VValueBag> ReadSettings(runtimeq7Link* link, sLONG n) {
  VString xml;
  const uint8_t kind = GetParamKind(link, n);
  if (kind == kCV_Blob) {
    std::vector<uint8_t> bytes;
    if (GetBlobParam(link, n, bytes)) xml.FromUTF8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } else {
    GetStringParam(link, n, xml);
  }
  if (!xml.BeginsWithRaw(VString("<?xml"))) return VRefPtr<VValueBag>();
  VRefPtr<VValueBag> bag = AdoptRef(new VValueBag);
  if (LoadBagFromXML(xml, kSettingsRoot, *bag) != VE_OK) bag.Clear();
  return bag;
}

IEParams GetIEParams(runtimeq7Link* link) {
  IEParams p;
  GetStringParam(link, 1, p.fPath);
  switch (link->fArgumentCount) {
    case 1: p.fDialog = true; break;
    case 2:
      if (GetSymbolParam(link, 2) == kSymbolStar) {
        p.fDialog = true;
      } else {
        p.fSettingsArgument = 2;
      }
      break;
    case 3:
      p.fSettingsArgument = 2;
      p.fDialog = GetSymbolParam(link, 3) == kSymbolStar;
      p.fWriteBack = true;
      break;
    default: break;
  }
  if (p.fSettingsArgument) p.fSettings = ReadSettings(link, p.fSettingsArgument);
  if (p.fWriteBack && !p.fSettings) p.fSettings = AdoptRef(new VValueBag);
  return p;
}

// After a success, the settings go back into their argument as XML (text, or UTF-8 bytes
// in a BLOB).
void SetIEParams(runtimeq7Link* link, const IEParams& p) {
  if (!p.fWriteBack || !p.fSettings) return;
  VString xml;
  if (WriteBagToXML(*p.fSettings, kSettingsRoot, xml) != VE_OK) return;
  if (GetParamKind(link, p.fSettingsArgument) == kCV_Blob) {
    const std::string bytes = xml.ToUTF8();
    SetBlobParam(link, p.fSettingsArgument, bytes.data(), sLONG(bytes.size()));
  } else {
    SetStringParam(link, p.fSettingsArgument, xml);
  }
}

void ImportOrExport(runtimeq7Link* link, bool import) {
  IEParams p = GetIEParams(link);
  VRefPtr<VFile> file = AdoptRef(CreateVFileFromLanguagePath(CommandDatabase(link), p.fPath));
  const VError err = import ? DoImport(file.Get(), p.fSettings.Get(), p.fDialog, p.fPath)
                            : DoExport(file.Get(), p.fSettings.Get(), p.fDialog, p.fPath);
  SetOKVariable(link, err == VE_OK);
  SetDocumentVariable(link, p.fPath);
  if (err == VE_OK) SetIEParams(link, p);
}

void ODBC(runtimeq7Link* link, bool import) {
  IEParams p = GetIEParams(link);
  const VError err = import ? DoImportODBC(p.fPath, p.fSettings.Get(), p.fDialog)
                            : DoExportODBC(p.fPath, p.fSettings.Get(), p.fDialog);
  SetOKVariable(link, err == VE_OK);
  if (err == VE_OK) SetIEParams(link, p);
}

}  // namespace

void do_Import(runtimeq7Link* link) { ImportOrExport(link, true); }
void do_Export(runtimeq7Link* link) { ImportOrExport(link, false); }
void do_ImportODBC(runtimeq7Link* link) { ODBC(link, true); }
void do_ExportODBC(runtimeq7Link* link) { ODBC(link, false); }

void do_ImportExport(runtimeq7Link* link) {
  sWORD table = 0;
  const sLONG n = ParseFirstTableParam(link, &table, true);
  VString path;
  GetStringParam(link, n, path);
  bool ok = false;
  if (table != 0) {
    VRefPtr<VFile> file = AdoptRef(CreateVFileFromLanguagePath(CommandDatabase(link), path));
    ELegacyFormat format = ELegacyFormat::kText;
    if (link->fCommand == 84 || link->fCommand == 86) format = ELegacyFormat::kDIF;
    if (link->fCommand == 85 || link->fCommand == 87) format = ELegacyFormat::kSYLK;
    const bool import = link->fCommand == 86 || link->fCommand == 87 || link->fCommand == 168;
    ok = (import ? DoCmdImport(table, file.Get(), format, path) : DoCmdExport(table, file.Get(), format, path)) == VE_OK;
  }
  SetOKVariable(link, ok);
  SetDocumentVariable(link, path);
}

}  // namespace q7
