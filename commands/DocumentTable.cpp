#include "commands/DocumentTable.h"

#include <atomic>

#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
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
  const vkit::sLONG reference = fNext++;
  fFiles.emplace(reference, std::move(file));
  return reference;
}

vkit::VFileDesc* VQ7FileManager::GetFileByID(vkit::sLONG reference) const {
  auto it = fFiles.find(reference);
  return it == fFiles.end() ? nullptr : it->second.get();
}

bool VQ7FileManager::RemoveFileByID(vkit::sLONG reference) { return fFiles.erase(reference) != 0; }

void InstallDocumentTable() {
  SetSlotFactory(ESlot::FileManager, []() -> vkit::VRefCountedObject* { return new VQ7FileManager(); });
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
