#include "language/engine/context/VDBLanguageContext.h"

#include <atomic>
#include <unordered_map>

#include "language/values/pointers/VQ7Pointer.h"

namespace q7 {

namespace {

// Owner identifiers: contexts and call frames draw from one counter, so that an
// identifier names exactly one of them.
std::atomic<uint32_t> gNextID{1};

std::mutex gContextsMutex;
std::unordered_map<uint32_t, VDBLanguageContext*> gContexts;  // by owner identifier
std::unordered_map<uint32_t, VDBLanguageContext*> gFrames;    // frame identifier -> its context

}  // namespace

VDBLanguageRoot::VDBLanguageRoot(bool unicode, const char* locale)
    : fUnicode(unicode), fCollator(vkit::AdoptRef(vkit::VCollator::Create(locale))),
      fInterprocess(vkit::AdoptRef(new VQ7Variables(unicode))) {}

VDBLanguageContext::VDBLanguageContext(VDBLanguageRoot* root, VDBLanguageContext* host)
    : fRoot(root), fHost(host), fOwnerID(gNextID++), fProcess(vkit::AdoptRef(new VQ7Variables(root->IsUnicode()))) {
  std::lock_guard lock(gContextsMutex);
  gContexts[fOwnerID] = this;
}

VDBLanguageContext::~VDBLanguageContext() {
  std::lock_guard lock(gContextsMutex);
  gContexts.erase(fOwnerID);
  for (auto& [id, table] : fFrames) gFrames.erase(id);
}

VDBLanguageContext* VDBLanguageContext::GetParentOwner() {
  VDBLanguageContext* c = this;
  for (int guard = 0; c->fHost && guard < 64; ++guard) c = c->fHost;
  return c;
}

void VDBLanguageContext::Abort(bool byUser) {
  VDBLanguageContext* owner = GetParentOwner();
  owner->fAborting = true;
  owner->fAbortedByUser |= byUser;
  if (owner->fError == 0) owner->fError = -1000;
}

bool VDBLanguageContext::IsLocalDates() const { return fHost ? fHost->IsLocalDates() : fLocalDates; }

uint32_t VDBLanguageContext::PushCallFrame() {
  uint32_t id = gNextID++;
  fFrames[id] = vkit::AdoptRef(new VQ7Variables(fRoot->IsUnicode()));
  std::lock_guard lock(gContextsMutex);
  gFrames[id] = this;
  return id;
}

void VDBLanguageContext::PopCallFrame() {
  if (fFrames.empty()) return;
  uint32_t id = fFrames.rbegin()->first;
  fFrames.erase(id);
  std::lock_guard lock(gContextsMutex);
  gFrames.erase(id);
}

VQ7Variables* VDBLanguageContext::GetVariables(uint8_t scope, uint32_t frameID) {
  switch (scope) {
    case kScopeLocal: {
      if (frameID == 0) frameID = GetCurrentFrameID();
      auto it = fFrames.find(frameID);
      return it == fFrames.end() ? nullptr : it->second.Get();
    }
    case kScopeProcess: return fProcess.Get();
    case kScopeInterprocess: return fRoot->GetInterprocessVariables();
    default: return nullptr;
  }
}

VDBLanguageContext* VDBLanguageContext::_Holder(uint8_t scope, uint32_t owner) {
  if (owner == 0 || owner == fOwnerID || scope == kScopeInterprocess) return this;
  std::lock_guard lock(gContextsMutex);
  auto& map = scope == kScopeLocal ? gFrames : gContexts;
  auto it = map.find(owner);
  return it == map.end() ? nullptr : it->second;
}

VQ7Variables* VDBLanguageContext::_Table(uint8_t scope, uint32_t owner) {
  VDBLanguageContext* holder = _Holder(scope, owner);
  if (!holder) return nullptr;
  return holder->GetVariables(scope, scope == kScopeLocal ? owner : 0);
}

bool VDBLanguageContext::GetVariable(uint8_t scope, const uint8_t* name, uint32_t owner, champvar& out) {
  VQ7Variables* table = _Table(scope, owner);
  if (!table) {
    out.fKind = kCV_Undefined;
    return false;
  }
  return table->GetValue(*GetCollator(), name, &out);
}

VQ7Pointer* VDBLanguageContext::CreateVariablePointer(uint8_t scope, const uint8_t* tokenName, sLONG index1,
                                                      sLONG index2) {
  uint32_t owner = scope == kScopeLocal ? GetCurrentFrameID() : fOwnerID;
  return VQ7Pointer::CreateVariablePointerWithStackFrame(scope, tokenName, index1, index2, owner);
}

bool VDBLanguageContext::ResolveVariableName(const uint8_t* tokenName, uint8_t, uint32_t, uint8_t* buffer,
                                             sLONG size) {
  if (!tokenName || size < 1) return false;
  uint8_t n = uint8_t(std::min<sLONG>(tokenName[0], size - 1));
  buffer[0] = n;
  std::memcpy(buffer + 1, tokenName + 1, n);
  return true;
}

bool VDBLanguageContext::FlattenVariableName(uint8_t scope, const uint8_t* tokenName, bool, uint8_t* buffer,
                                             sLONG size, sLONG* outLength) {
  sLONG length = sLONG(tokenName[0]) + 2;
  if (outLength) *outLength = length;
  if (length > size) return false;
  buffer[0] = scope;
  std::memcpy(buffer + 1, tokenName, size_t(tokenName[0]) + 1);
  return true;
}

bool VDBLanguageContext::UnflattenVariableName(const uint8_t* bytes, sLONG count, sLONG* outConsumed,
                                               uint8_t* outScope, uint8_t* outName, sLONG nameSize, bool) {
  bool ok = count >= 3 && bytes[0] < 4 && sLONG(bytes[1]) + 2 <= count && sLONG(bytes[1]) + 1 <= nameSize;
  if (outScope) *outScope = ok ? bytes[0] : kScopeProcess;
  if (outName && nameSize > 0) {
    outName[0] = 0;
    if (ok) std::memcpy(outName, bytes + 1, size_t(bytes[1]) + 1);
  }
  if (outConsumed) *outConsumed = ok ? sLONG(bytes[1]) + 2 : 0;
  return ok;
}

champvar* VDBLanguageContext::GetVariableValue(uint8_t scope, const uint8_t* tokenName, uint32_t owner) {
  VQ7Variables* table = _Table(scope, owner);
  if (!table) return nullptr;
  AttributedValue* r = table->GetVariableAttributedValue(*GetCollator(), tokenName);
  return r ? &r->fValue : nullptr;
}

ILanguageContext* VDBLanguageContext::GetVariableContext(uint8_t scope, const uint8_t* tokenName, uint32_t owner) {
  return _Holder(scope, owner);
}

int VDBLanguageContext::SetVariable(uint8_t scope, const uint8_t* tokenName, uint32_t owner, champvar& value,
                                    unsigned flags) {
  VQ7Variables* table = _Table(scope, owner);
  if (!table) return -1;
  return table->SetValue(*GetCollator(), tokenName, &value, flags);
}

}  // namespace q7
