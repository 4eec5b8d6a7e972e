#include "database/CPseudoResContainer.h"

#include <atomic>

#include "database/CPseudoResManager.h"
#include "database/resources/ResourceByteSwap.h"

namespace q7 {

using namespace vkit;

namespace {
std::atomic<ResSwapProc> sDefaultSwap{&SwapResourceByType};
}

void CPseudoResContainer::SetDefaultSwapProc(ResSwapProc proc) { sDefaultSwap.store(proc ? proc : &SwapResourceByType); }
ResSwapProc CPseudoResContainer::GetDefaultSwapProc() { return sDefaultSwap.load(); }

CPseudoResContainer::CPseudoResContainer() : CPseudoResContainer(std::string(), false, nullptr) {}

CPseudoResContainer::CPseudoResContainer(const std::string& path, bool readOnly, CPseudoResManager* manager)
    : fPath(path), fManager(manager), fReadOnly(readOnly), fSwapProc(GetDefaultSwapProc()) {
  fFileID = CPseudoResManager::RegisterResContainer(this);
  if (fManager) fManager->ResFileCreated(this);
}

CPseudoResContainer::~CPseudoResContainer() {
  delete fCompanion;
  CPseudoResManager::UnregisterResContainer(this);
  if (fManager) {
    fManager->RemoveFile(this);
    fManager->ResFileClosed(this);
  }
  // A container made current without a manager of its own (tests, in-memory stores).
  if (CPseudoResManager::GetCurrentContainer() == this) CPseudoResManager::SetCurrentContainer(nullptr);
}

void CPseudoResContainer::SetCompanion(CPseudoResContainer* companion) {
  if (companion == fCompanion) return;
  delete fCompanion;
  fCompanion = companion;
}

void CPseudoResContainer::Close(bool save) {
  if (fCompanion) {
    fCompanion->Close(true);
    delete fCompanion;
    fCompanion = nullptr;
  }
}

sLONG CPseudoResContainer::UniqueID32(OsType type, sWORD* outError) {
  std::vector<uint8_t> data;
  for (sLONG id = 1; id <= std::numeric_limits<sWORD>::max(); ++id) {
    if (!GetResData(type, id, data)) {
      if (outError) *outError = 0;
      return id;
    }
  }
  if (outError) *outError = kRes_NoUnusedID;
  return 0;
}

}  // namespace q7
