#include "database/CPseudoResManager.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "app/processes/IQ7RequestChannel.h"
#include "app/processes/VQ7TaskConcrete.h"
#include "app/processes/VQ7TaskManager.h"
#include "clientserver/Q7RequestNumbers.h"
#include "database/resources/CPseudoResDBQ7.h"
#include "database/resources/CPseudoResFile.h"
#include "dialogs/VQ7DialogService.h"
#include "platform/bedrock/tasks/StLocker.h"
#include "platform/dbq7/CDBQ7Base.h"

namespace q7 {

using namespace vkit;

namespace {

// The process-wide file table: the container with file ID n sits at n - 1.
std::mutex sFilesLock;
std::vector<CPseudoResContainer*> sFiles;

struct Listener {
  uLONG fType;
  ResChangedProc fCallback;
  sLONG fProcess;
};
std::mutex sListenersLock;
std::vector<Listener> sListeners;

sLONG CurrentProcessNumber() {
  VQ7TaskConcrete* task = GetCurrentQ7Task();
  return task ? task->GetProcessNumber() : 0;
}

}  // namespace

CPseudoResManager& CPseudoResManager::Global() {
  static CPseudoResManager* sGlobal = new CPseudoResManager();  // lives for the whole run
  return *sGlobal;
}

CPseudoResContainer* CPseudoResManager::GetCurrentContainer() { return Global().GetCurFile(); }

void CPseudoResManager::SetCurrentContainer(CPseudoResContainer* container) {
  CPseudoResManager& m = Global();
  StLocker<VCriticalSection> lock(&m.fLock);
  m.fCurrent = container;
}

// --- chain -------------------------------------------------------------------------------

void CPseudoResManager::AddResFile(CPseudoResContainer* container) {
  if (!container) return;
  StLocker<VCriticalSection> lock(&fLock);
  container->SetNext(fHead);
  fHead = container;
  fCurrent = container;
}

void CPseudoResManager::SetCurFile(CPseudoResContainer* container) {
  StLocker<VCriticalSection> lock(&fLock);
  for (CPseudoResContainer* c = fHead; c; c = c->GetNext())
    if (c == container) {
      fCurrent = c;
      return;
    }
}

CPseudoResContainer* CPseudoResManager::GetCurFile() const {
  StLocker<VCriticalSection> lock(&fLock);
  return fCurrent;
}

void CPseudoResManager::SetDBResFalse(CPseudoResContainer* container) {
  StLocker<VCriticalSection> lock(&fLock);
  fStructure = container;
  if (container) container->SetKind(FourCC("BAS5"));
}

CPseudoResContainer* CPseudoResManager::GetStructureContainer() const {
  StLocker<VCriticalSection> lock(&fLock);
  return fStructure;
}

void CPseudoResManager::RemoveFile(CPseudoResContainer* container) {
  StLocker<VCriticalSection> lock(&fLock);
  CPseudoResContainer* previous = nullptr;
  for (CPseudoResContainer* c = fHead; c; previous = c, c = c->GetNext()) {
    if (c != container) continue;
    if (fCurrent == c) fCurrent = c->GetNext() ? c->GetNext() : previous;
    if (previous) previous->SetNext(c->GetNext());
    else fHead = c->GetNext();
    c->SetNext(nullptr);
    break;
  }
  if (fCurrent == container) fCurrent = nullptr;  // made current without being chained
  if (fStructure == container) fStructure = nullptr;
}

void CPseudoResManager::ResFileCreated(CPseudoResContainer* container) {
  StLocker<VCriticalSection> lock(&fLock);
  fCreated.push_back(container);
}

void CPseudoResManager::ResFileClosed(CPseudoResContainer* container) {
  StLocker<VCriticalSection> lock(&fLock);
  fCreated.erase(std::remove(fCreated.begin(), fCreated.end(), container), fCreated.end());
}

// --- file table --------------------------------------------------------------------------

CPseudoResContainer* CPseudoResManager::FindFileByID(sWORD fileID) {
  std::lock_guard<std::mutex> lock(sFilesLock);
  if (fileID < 1 || size_t(fileID) > sFiles.size()) return nullptr;
  return sFiles[size_t(fileID) - 1];
}

sWORD CPseudoResManager::RegisterResContainer(CPseudoResContainer* container) {
  std::lock_guard<std::mutex> lock(sFilesLock);
  for (size_t i = 0; i < sFiles.size(); ++i)
    if (!sFiles[i]) {
      sFiles[i] = container;
      return sWORD(i + 1);
    }
  sFiles.push_back(container);
  return sWORD(sFiles.size());
}

void CPseudoResManager::UnregisterResContainer(CPseudoResContainer* container) {
  std::lock_guard<std::mutex> lock(sFilesLock);
  sWORD id = container->GetFileID();
  if (id >= 1 && size_t(id) <= sFiles.size() && sFiles[size_t(id) - 1] == container) sFiles[size_t(id) - 1] = nullptr;
}

// --- searches ----------------------------------------------------------------------------

template <typename F>
void CPseudoResManager::_ForChain(F&& f) const {
  StLocker<VCriticalSection> lock(&fLock);
  for (CPseudoResContainer* c = fCurrent; c; c = c->GetNext())
    if (f(c)) return;
}

bool CPseudoResManager::GetResData(OsType type, sLONG id, std::vector<uint8_t>& outData, sWORD* outError) const {
  sWORD error = kRes_NotFound;
  bool found = false;
  _ForChain([&](CPseudoResContainer* c) {
    error = c->GetResBytes(type, id, outData);
    return found = (error == kRes_OK);
  });
  if (outError) *outError = error;
  return found;
}

sLONG CPseudoResManager::GetResID(OsType type, const VString& name) const {
  sLONG id = 0;
  _ForChain([&](CPseudoResContainer* c) { return (id = c->GetResID(type, name)) != 0; });
  return id;
}

sWORD CPseudoResManager::GetResName(OsType type, sLONG id, VString& outName) const {
  outName.Clear();
  sWORD result = kRes_NotFound;
  _ForChain([&](CPseudoResContainer* c) {
    if (c->GetResName(type, id, outName) == kRes_NotFound) return false;
    result = kRes_OK;
    return true;
  });
  return result;
}

sWORD CPseudoResManager::SetResName(OsType type, sLONG id, const VString& name) {
  sWORD result = kRes_NotFound;
  _ForChain([&](CPseudoResContainer* c) {
    if (!c->FindID(type, id)) return false;
    result = c->SetResName(type, id, name);
    return true;
  });
  return result;
}

sLONG CPseudoResManager::GetResSize(OsType type, sLONG id) const {
  sLONG size = -1;
  _ForChain([&](CPseudoResContainer* c) { return (size = c->GetResSize(type, id)) >= 0; });
  return size;
}

CPseudoResContainer* CPseudoResManager::FindID(OsType type, sLONG id) const {
  CPseudoResContainer* found = nullptr;
  _ForChain([&](CPseudoResContainer* c) { return c->FindID(type, id) ? (found = c, true) : false; });
  return found;
}

sWORD CPseudoResManager::GetResStamp(OsType type, sLONG id, uLONG& outStamp) const {
  outStamp = 0;
  CPseudoResContainer* c = FindID(type, id);
  return c ? c->GetResStamp(type, id, outStamp) : kRes_UnknownHandle;
}

bool CPseudoResManager::GetResModificationTime(OsType type, sLONG id, VTime& outTime) const {
  CPseudoResContainer* c = FindID(type, id);
  return c && c->GetResModificationTime(type, id, outTime);
}

sWORD CPseudoResManager::RemoveResource(OsType type, sLONG id) {
  CPseudoResContainer* c = FindID(type, id);
  return c ? c->RemoveResource(type, id) : kRes_NotFound;
}

sWORD CPseudoResManager::AddResData(OsType type, sLONG id, const void* data, VSize size) {
  CPseudoResContainer* c = GetCurFile();
  return c ? c->AddResource(type, id, data, size, nullptr, nullptr) : kRes_NoContainer;
}

sLONG CPseudoResManager::CountRes(OsType type) const {
  CPseudoResContainer* c = GetCurFile();
  return c ? c->CountRes(type) : 0;
}

bool CPseudoResManager::GetResIDList(OsType type, std::vector<sLONG>& outIDs) const {
  CPseudoResContainer* c = GetCurFile();
  return c && c->GetResIDList(type, outIDs) == kRes_OK;
}

// --- opening -----------------------------------------------------------------------------

std::unique_ptr<CPseudoResDBQ7> CPseudoResManager::OpenDBQ7(const std::string& path, CDBQ7Base* base, bool readOnly) {
  VRefPtr<CDBQ7Base> structure;
  if (base) {
    structure = AdoptRef(base->RetainStructure());
    if (!structure) return nullptr;
  }
  auto container = std::make_unique<CPseudoResDBQ7>(path, readOnly, this, structure.Get(), false);
  if (container->Init(true, true, true) != kRes_OK) return nullptr;
  return container;
}

std::unique_ptr<CPseudoResFile> CPseudoResManager::OpenLegacyFile(const std::string& path, sWORD* outError) {
  auto container = std::make_unique<CPseudoResFile>(path, true, this);
  sWORD error = container->Init(true, true);
  if (outError) *outError = error;
  if (error != kRes_OK) return nullptr;
  return container;
}

VError CPseudoResManager::OpenFileOnServer(IQ7RequestChannel* channel, sWORD& outStructureFileID,
                                           sWORD& outCustomFileID) {
  outStructureFileID = outCustomFileID = 0;
  if (!channel) return VE_CS_NO_CONNECTION;
  std::vector<uBYTE> reply;
  VError err = channel->SendRequest(kQ7Request_OpenStructureResources, {}, reply);
  if (err != VE_OK) return err;
  if (reply.size() < 4) return VE_CS_SHORT_REPLY;
  auto word = [&](size_t at) {
    uint16_t v = uint16_t(reply[at] | reply[at + 1] << 8);
    if (!kIsLittleEndian) v = ByteSwap(v);  // the reply bytes are in this machine's order...
    if (channel->PeerNeedsSwap()) v = ByteSwap(v);  // ...unless the server's differs
    return sWORD(v);
  };
  outStructureFileID = word(0);
  outCustomFileID = word(2);
  return VE_OK;
}

// --- copying -----------------------------------------------------------------------------

bool CPseudoResManager::Clone(CPseudoResContainer& destination, const CPseudoResContainer& source,
                              IResourceFilter* filter) {
  sLONG types = source.CompteTypes();
  destination.RemoveAll();
  if (types == 0) return true;
  bool goOn = true;
  for (sLONG t = 1; t <= types && goOn; ++t) {
    OsType type = source.GetIndTyp(sWORD(t));
    std::vector<sLONG> ids;
    source.GetResIDList(type, ids);
    for (size_t i = 0; i < ids.size() && goOn; ++i) {
      std::vector<uint8_t> data;
      if (source.GetResBytes(type, ids[i], data) != kRes_OK) {
        char text[64];
        auto ch = [&](int shift) { char c = char(type >> shift); return uint8_t(c) < 14 ? '?' : c; };
        snprintf(text, sizeof text, "Pseudo resource ('%c%c%c%c',%d) damaged.", ch(24), ch(16), ch(8), ch(0),
                 int(i + 1));
        if (IQ7DialogService* dialogs = IQ7DialogService::Get()) dialogs->Alert(VString(text), WindowRef());
        return false;
      }
      OsType typeToWrite = type;
      if (filter && !filter->Filter(type, ids[i], false, data, typeToWrite, goOn)) continue;
      VString name;
      source.GetResName(type, ids[i], name);
      VTime time;
      source.GetResModificationTime(type, ids[i], time);
      VResourceInfo info(name, time);
      if (destination.AddResource(typeToWrite, ids[i], data.data(), data.size(), &info, nullptr) != kRes_OK) break;
    }
  }
  return goOn;
}

// --- notifications -----------------------------------------------------------------------

void AddListener(OsType type, ResChangedProc callback) {
  sLONG process = CurrentProcessNumber();
  std::lock_guard<std::mutex> lock(sListenersLock);
  for (Listener& l : sListeners)
    if (l.fType == type && l.fCallback == callback) {
      l.fProcess = process;
      return;
    }
  sListeners.push_back({type, callback, process});
}

void DelListener(OsType type, ResChangedProc callback) {
  std::lock_guard<std::mutex> lock(sListenersLock);
  auto it = std::find_if(sListeners.begin(), sListeners.end(),
                         [&](const Listener& l) { return l.fType == type && l.fCallback == callback; });
  if (it != sListeners.end()) sListeners.erase(it);
}

void NotifyResChanged(OsType type, sLONG id, sWORD code) {
  std::lock_guard<std::mutex> lock(sListenersLock);
  for (const Listener& l : sListeners) {
    if (l.fType != type) continue;
    if (VRefPtr<VQ7TaskConcrete> task = GetQ7Task(l.fProcess)) task->PostResourceNotification(l.fCallback, type, id, code);
  }
}

void CheckResMessages() {
  if (VQ7TaskConcrete* task = GetCurrentQ7Task()) task->ExecuteResourceNotifications();
}

void DeinitResMessages(sLONG processNumber) {
  std::lock_guard<std::mutex> lock(sListenersLock);
  sListeners.erase(std::remove_if(sListeners.begin(), sListeners.end(),
                                  [&](const Listener& l) { return l.fProcess == processNumber; }),
                   sListeners.end());
}

}  // namespace q7
