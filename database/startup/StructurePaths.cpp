#include "database/startup/StructurePaths.h"

#include "app/settings/Q7FileNames.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/dbq7/CDBQ7Manager.h"
#include "platform/dbq7/DBQ7BagKeys.h"

namespace q7 {

using namespace vkit;

namespace {
constexpr VError kNoDataPath = MAKE_VERROR(kCOMPONENT_VKIT, 401);
}

VError GetStructPathToData(const VFilePath& structure, VString& outPath, int* outKind, ECompilerLastOpeningMode* outMode) {
  outPath.Clear();
  if (outKind) *outKind = 3;
  VRefPtr<CDBQ7Manager> manager = AdoptRef(CDBQ7Manager::RetainManager());
  if (!manager) return MAKE_VERROR(kCOMPONENT_VKIT, 1);
  VError err = VE_OK;
  VRefPtr<VValueBag> properties;
  {
    StErrorContextInstaller silent(false, true);
    properties = AdoptRef(manager->RetainExtraProperties(VFile(structure), &err));
  }
  if (!properties) {
    if (outKind) *outKind = structure.MatchExtension(kQ7CompiledStructureFileExtension) ? 1 : 0;
    // A structure without properties reads fine: it records nothing.
    return err != VE_OK ? err : kNoDataPath;
  }
  const int kind = VQ7StructureDatabase::GetDatabaseTypeFromBag(properties.Get(), outMode);
  if (outKind) *outKind = kind;
  if (!properties->GetString(DBQ7BagKeys::data_file_path, outPath) || outPath.IsEmpty()) {
    outPath.Clear();
    return kNoDataPath;
  }
  return VE_OK;
}

bool ResolveStoredRelativPath(const VFilePath& base, const VString& stored, VFilePath& outFile) {
  outFile.Clear();
  if (stored.IsEmpty()) return false;
  std::u16string text = stored.Std();
  if (text.front() == u'\\')
    for (char16_t& c : text)
      if (c == u'\\') c = u':';
  VFilePath folder;
  if (text.front() == u'/') outFile.FromFullPath(VString(text));
  else if (!base.GetParent(folder)) return false;
  else if (text.front() == u':') outFile.FromRelativePath(folder, VString(text.substr(1)), FPS_SYSTEM);
  else outFile.FromRelativePath(folder, VString(text), FPS_POSIX);
  if (!outFile.IsFile()) outFile.Clear();
  return outFile.IsFile();
}

VFilePath GetDefaultReadOnlyDataFilePath(const VFilePath& structure) {
  VFilePath path;
  if (!structure.GetParent(path)) return {};
  path.ToSubFolder(kQ7DefaultDataFolderName).ToSubFile(kQ7DefaultDataFileName + VString(".") + kQ7DataFileExtension);
  return path;
}

VFilePath GetDefaultDataFilePath(const VFilePath& structure) {
  VFilePath path = structure;
  if (path.IsFile()) path.SetExtension(kQ7DataFileExtension);
  return path;
}

bool IsStructureFilePath(const VFilePath& file) {
  return file.IsFile() &&
         (file.MatchExtension(kQ7StructureFileExtension) || file.MatchExtension(kQ7CompiledStructureFileExtension));
}
bool IsDataFilePath(const VFilePath& file) { return file.IsFile() && file.MatchExtension(kQ7DataFileExtension); }
bool IsShortcutFilePath(const VFilePath& file) { return file.IsFile() && file.MatchExtension(kQ7LinkFileExtension); }

}  // namespace q7
