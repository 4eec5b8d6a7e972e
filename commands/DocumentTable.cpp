#include "commands/DocumentTable.h"

#include <atomic>

#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/context/ContextHooks.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/context/VServiceSlots.h"

namespace q7 {

namespace {
std::atomic<DocumentCloseListener> gCloseListener{nullptr};
}  // namespace

VQ7FileManager* VQ7FileManager::Get(runtimeq7Link* link) {
  VDBLanguageContext* context = link ? GetLinkContext(link) : nullptr;
  return context ? static_cast<VQ7FileManager*>(context->GetQ7FileManager()) : nullptr;
}

vkit::sLONG VQ7FileManager::AddFile(std::unique_ptr<vkit::VFileDesc> file) {
  vkit::sLONG reference = 1;
  for (auto& [number, held] : fFiles) {
    if (held == file) {
      file.release();  // the table already owns it
      return number;
    }
  }
  for (const auto& entry : fFiles) {  // in increasing order: the first gap
    if (entry.first != reference) break;
    ++reference;
  }
  fFiles.emplace(reference, std::move(file));
  return reference;
}

vkit::VFileDesc* VQ7FileManager::GetFileByID(vkit::sLONG reference) const {
  auto it = fFiles.find(reference);
  return it == fFiles.end() ? nullptr : it->second.get();
}

bool VQ7FileManager::RemoveFileByID(vkit::sLONG reference) { return fFiles.erase(reference) != 0; }

void VQ7FileManager::UpdatePath(vkit::sLONG number, const vkit::VFilePath& path) { fFolders[number] = path; }

vkit::VFolder* VQ7FileManager::RetainFolderByID(vkit::sLONG number) const {
  auto it = fFolders.find(number);
  if (it == fFolders.end() || !it->second.IsFolder()) return nullptr;
  return new vkit::VFolder(it->second);
}

void InstallDocumentTable() {
  SetSlotFactory(ESlot::FileManager, []() -> vkit::VRefCountedObject* { return new VQ7FileManager(); });
  // The channel document is closed through the table that holds it.
  SetOpenedFileCloser([](vkit::VRefCountedObject* manager, uint32_t reference) {
    static_cast<VQ7FileManager*>(manager)->RemoveFileByID(vkit::sLONG(reference));
  });
}

void SetDocumentCloseListener(DocumentCloseListener listener) { gCloseListener.store(listener); }

vkit::sLONG GetDocumentRefParam(runtimeq7Link* link, vkit::sLONG n) {
  return GetParamKind(link, n) == kCV_Time ? GetTimeParam(link, n) : GetLongParam(link, n);
}

void do_closedocument(runtimeq7Link* link) {
  const vkit::sLONG reference = GetDocumentRefParam(link, 1);
  if (DocumentCloseListener listener = gCloseListener.load()) listener(link, reference);
  if (VQ7FileManager* table = VQ7FileManager::Get(link)) table->RemoveFileByID(reference);
}

}  // namespace q7
