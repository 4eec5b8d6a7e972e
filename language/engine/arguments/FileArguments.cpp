#include "language/engine/arguments/FileArguments.h"

#include "dialogs/IQ7FileDialogs.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/CallDatabase.h"
#include "language/engine/arguments/LanguagePaths.h"
#include "language/engine/arguments/MountedVolumes.h"
#include "language/engine/arguments/WindowArguments.h"
#include "language/engine/errors/LanguageErrors.h"
#include "platform/application/VFileKindManager.h"
#include "platform/bedrock/files/VURL.h"

namespace q7 {

namespace {

constexpr sWORD kActionFiles = 104;

template <class T>
void _Set(T** out, T* object) {
  if (out) *out = object;
  else if (object) object->Release();
}

bool _HasExtension(const vkit::VFile& file) {
  vkit::VString ext;
  return file.GetExtension(ext) && !ext.IsEmpty();
}

void _NotFound(runtimeq7Link* link, sWORD number, const vkit::VString& detail) {
  procerr5(GetLinkContext(link), kActionFiles, number, detail);
}

}  // namespace

bool RetainVFileParam(runtimeq7Link* link, sLONG n, bool mustExist, vkit::VFile** outFile) {
  _Set<vkit::VFile>(outFile, nullptr);
  vkit::VString text;
  if (!GetStringParam(link, n, text)) return false;
  const VQ7Database* database = GetLinkQ7Database(link);
  vkit::VFile* file = CreateVFileFromLanguagePath(database, text);
  if ((!file || !file->Exists()) && text.GetLength() > 1 && text.Std().back() == u'.') {
    // A name typed with a final period names the file without it.
    vkit::VString shorter = text;
    shorter.Truncate(text.GetLength() - 1);
    if (vkit::VFile* retry = CreateVFileFromLanguagePath(database, shorter)) {
      if (file) file->Release();
      file = retry;
    }
  }
  const bool exists = file && file->Exists();
  _Set(outFile, file);
  if (!mustExist) return file != nullptr;
  if (!exists) _NotFound(link, kErrQ7_FileNotFound, text);
  return exists;
}

bool RetainVFolderParam(runtimeq7Link* link, sLONG n, bool allowVolumeName, bool mustExist,
                        vkit::VFolder** outFolder) {
  _Set<vkit::VFolder>(outFolder, nullptr);
  vkit::VString text;
  if (!GetStringParam(link, n, text)) return false;
  vkit::VFolder* folder = nullptr;
  if (allowVolumeName && IsQ7LanguageRelativePath(text)) {
    vkit::VString name;
    vkit::VFilePath root;
    for (sLONG i = 1; GetMountedVolume(i, name, root); ++i) {
      if (name == text) {
        folder = new vkit::VFolder(root);
        break;
      }
    }
  }
  if (!folder) folder = CreateVFolderFromLanguagePath(GetLinkQ7Database(link), text, false);
  const bool exists = folder && folder->Exists();
  _Set(outFolder, folder);
  if (!mustExist) return folder != nullptr;
  if (!exists) {
    vkit::VString detail = text;
    if (folder) folder->GetPath(detail);
    _NotFound(link, kErrQ7_FolderNotFound, detail);
  }
  return exists;
}

bool RetainVFileParam_WithGetDialog(runtimeq7Link* link, sLONG n, const vkit::VString& fileKind, bool mustExist,
                                    vkit::VFile** outFile, bool optional, bool allowPackages) {
  _Set<vkit::VFile>(outFile, nullptr);
  vkit::VString text;
  if (optional) {
    GetStringOptParam(link, n, text);
  } else if (!GetStringParam(link, n, text)) {
    SetDocumentVariable(link, vkit::VString());
    return false;
  }
  return RetainVFileParam_WithGetDialog(link, text, fileKind, mustExist, outFile, allowPackages);
}

bool RetainVFileParam_WithGetDialog(runtimeq7Link* link, const vkit::VString& path, const vkit::VString& fileKind,
                                    bool mustExist, vkit::VFile** outFile, bool allowPackages) {
  _Set<vkit::VFile>(outFile, nullptr);
  vkit::VFile* file = nullptr;
  bool result = false;
  if (!path.IsNullOrEmpty()) {
    const VQ7Database* database = GetLinkQ7Database(link);
    file = CreateVFileFromLanguagePath(database, path);
    if (file && !file->Exists() && !_HasExtension(*file)) {
      vkit::VString extension;
      if (!fileKind.IsEmpty() && vkit::VFileKindManager::Get().GetPreferredExtension(fileKind, extension) &&
          !extension.IsEmpty()) {
        vkit::VString withExtension = path;
        withExtension.AppendUniChar(u'.').AppendString(extension);
        if (vkit::VFile* other = CreateVFileFromLanguagePath(database, withExtension)) {
          file->Release();
          file = other;
        }
      }
    }
    result = file != nullptr;
    if (mustExist) {
      result = file && file->Exists();
      if (!result) {
        vkit::VString detail = path;
        if (file) file->GetPath(detail);
        _NotFound(link, kErrQ7_FileNotFound, detail);
      }
    }
  } else {
    vkit::VFilePath chosen;
    IQ7FileDialogs* dialogs = IQ7FileDialogs::Get();
    const vkit::uLONG options = allowPackages ? IQ7FileDialogs::kOptionPackages : 0;
    if (dialogs && dialogs->ChooseFileToOpen(fileKind, options, GetParentWindowForSheetWindow(GetLinkContext(link)),
                                             chosen) &&
        chosen.IsFile()) {
      file = new vkit::VFile(chosen);
      result = true;
    }
  }
  SetDocumentVariable(link, file);
  _Set(outFile, file);
  return result;
}

bool RetainVFileParam_WithPutDialog(runtimeq7Link* link, sLONG n, const vkit::VString& fileKind, bool addExtension,
                                    vkit::VFile** outFile) {
  _Set<vkit::VFile>(outFile, nullptr);
  vkit::VString text;
  if (!GetStringParam(link, n, text)) {
    SetDocumentVariable(link, vkit::VString());
    return false;
  }
  vkit::VFile* file = nullptr;
  if (text.IsEmpty()) {
    vkit::VFilePath chosen;
    IQ7FileDialogs* dialogs = IQ7FileDialogs::Get();
    if (dialogs && dialogs->ChooseFileToSave(fileKind, GetParentWindowForSheetWindow(GetLinkContext(link)), chosen) &&
        chosen.IsFile()) {
      file = new vkit::VFile(chosen);
    }
  } else {
    vkit::VString path = text;
    if (addExtension) {
      vkit::VFilePath probe;
      GetVFilePathFromLanguagePath(GetLinkQ7Database(link), path, probe, false);
      vkit::VString extension, own;
      if (probe.IsFile() && !(probe.GetExtension(own) && !own.IsEmpty()) && !fileKind.IsEmpty() &&
          vkit::VFileKindManager::Get().GetPreferredExtension(fileKind, extension) && !extension.IsEmpty()) {
        path.AppendUniChar(u'.').AppendString(extension);
      }
    }
    file = CreateVFileFromLanguagePath(GetLinkQ7Database(link), path);
  }
  SetDocumentVariable(link, file);
  _Set(outFile, file);
  return file != nullptr;
}

bool RetainVFileOrURLParam(runtimeq7Link* link, sLONG n, vkit::VString& outURL, vkit::VFile** outFile) {
  _Set<vkit::VFile>(outFile, nullptr);
  outURL.Clear();
  vkit::VString text;
  if (!GetStringParam(link, n, text)) return false;
  vkit::VString path = text;
  static const vkit::VString kScheme("file://");
  if (text.GetLength() >= 7 && text.GetSubString(1, 7) == kScheme) {
    vkit::VString decoded;
    if (!vkit::VURL::Decode(text.GetSubString(8, text.GetLength() - 7), decoded)) decoded.Clear();
    path = decoded;
  }
  vkit::VFilePath full;
  if (!path.IsEmpty()) {
    if (path.Std().front() == u'/') full.FromFullPath(path, vkit::FPS_POSIX);
    else full.FromFullPath(path, vkit::FPS_SYSTEM);
  }
  if (full.IsFile()) {
    auto* file = new vkit::VFile(full);
    if (file->Exists()) {
      _Set(outFile, file);
      return true;
    }
    file->Release();
  }
  outURL = text;
  return false;
}

}  // namespace q7
