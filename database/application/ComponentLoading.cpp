// The components of the application database: the structure files found directly in each
// components folder, and the structure inside each database package there.
#include <algorithm>
#include <filesystem>

#include "app/settings/Q7Folders.h"
#include "database/application/ApplicationErrors.h"
#include "database/application/VQ7Database_application_impl.h"
#include "database/application/VQ7Database_component.h"
#include "language/engine/context/VDBLanguageRoot.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFolder.h"

namespace q7 {

using namespace vkit;

namespace {

namespace fs = std::filesystem;

bool HasExtension(const fs::path& path, const char* extension) {
  std::string e = path.extension().string();
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return e == extension;
}
bool IsStructureFile(const fs::path& path) { return HasExtension(path, ".q7b") || HasExtension(path, ".q7c"); }

VFilePath ToFilePath(const fs::path& path) { return VFilePath(VString(path.string().c_str())); }

// The entries of a folder sorted by name, so that the first of two namesakes is always
// the same one.
std::vector<fs::directory_entry> Entries(const fs::path& folder) {
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) entries.push_back(e);
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.path() < b.path(); });
  return entries;
}

}  // namespace

bool VQ7Database_application_impl::_Init_Components() {
  _LoadComponents(kQ7Folder_InternalUserComponents);
  _LoadComponents(kQ7Folder_DatabaseComponents);
  // The host's language root, then each component's, link the components; the first that
  // fails stops the step.
  VDBLanguageRoot* root = GetLanguageRoot();
  if (!root || !root->LinkComponents(this)) return false;
  for (const auto& component : fLoadedComponents) {
    VDBLanguageRoot* own = component->GetLanguageRoot();
    if (!own || !own->LinkComponents(this)) return false;
  }
  return true;
}

void VQ7Database_application_impl::_LoadComponents(sLONG kind) {
  VRefPtr<VFolder> folder = AdoptRef(RetainQ7Folder(kind, false, GetShellView()));
  if (!folder || !folder->Exists()) return;
  const fs::path root(folder->GetPath().GetNativeUTF8());
  for (const fs::directory_entry& entry : Entries(root)) {
    std::error_code ec;
    if (entry.is_regular_file(ec) && IsStructureFile(entry.path())) {
      _LoadOneComponent(kind, ToFilePath(entry.path()));
    } else if (entry.is_directory(ec) && HasExtension(entry.path(), ".q7base")) {
      // A package: its interpreted structure first (the compiled one until compiled mode exists).
      fs::path found;
      for (const char* wanted : {".q7b", ".q7c"}) {
        for (const fs::directory_entry& inner : Entries(entry.path()))
          if (found.empty() && inner.is_regular_file(ec) && HasExtension(inner.path(), wanted)) found = inner.path();
      }
      if (!found.empty()) _LoadOneComponent(kind, ToFilePath(found));
    }
  }
}

bool VQ7Database_application_impl::_LoadOneComponent(sLONG kind, const VFilePath& file) {
  VString name;
  file.GetFileName(name, false);
  if (file == fStructureFile) return true;
  for (const auto& loaded : fLoadedComponents)
    if (loaded->GetStructureFile() == file) return true;
  for (const auto& loaded : fLoadedComponents) {
    VString other;
    loaded->GetStructureFile().GetFileName(other, false);
    if (!other.EqualToString(name, false)) continue;
    // The first folder wins; two namesakes in one folder are an error.
    if (loaded->GetFolderKind() == kind) {
      VErrorBase* error = new VErrorBase(VE_COMPONENT_SAME_NAME);
      error->SetParameter(VString("db_name"), name);
      PushErrorAndRelease(error);
    }
    return false;
  }
  vkit::VRefPtr<VQ7Database_component> component =
      VQ7Database_component::Open(this, kind, file, sLONG(fLoadedComponents.size()) + 1);
  if (!component) {
    VString fileName;
    file.GetFileName(fileName, true);
    VErrorBase* error = new VErrorBase(VE_DB_COMPONENT_NOT_OPENED);
    error->SetParameter(VString("component_name"), fileName);
    PushErrorAndRelease(error);
    return false;
  }
  AddComponent(component.Get());
  fLoadedComponents.push_back(component);
  return true;
}

void VQ7Database_application_impl::_UnloadComponents() {
  ForgetComponents();
  while (!fLoadedComponents.empty()) fLoadedComponents.pop_back();
}

}  // namespace q7
