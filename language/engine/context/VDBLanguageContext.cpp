#include "language/engine/context/VDBLanguageContext.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "app/processes/IQ7Database.h"
#include "language/engine/catalogue/VLegacyLanguage.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/engine/context/ContextHooks.h"
#include "language/engine/context/ILanguageDatabase.h"
#include "language/engine/context/VDBLanguageContext_interpreted.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "language/values/variables/TokenNames.h"
#include "platform/bedrock/tasks/VTask.h"
#include "platform/bedrock/tasks/VTaskMgr.h"

namespace q7 {

namespace {

std::atomic<uint32_t> gNextFrameID{1};
constexpr uint32_t kFrameIDBlock = 256;

// Frame ID -> its context, sorted by ID, for the frames whose ID was handed out (see
// GetCurrentFrameID). Frames come and go last in, first out on each thread and IDs
// rise, so entries are nearly always added and removed at the end: a sorted vector does
// that without an allocation.
class FrameDirectory {
 public:
  void Add(uint32_t id, VDBLanguageContext* context) {
    if (fEntries.empty() || fEntries.back().first < id) {
      fEntries.emplace_back(id, context);
      return;
    }
    auto it = _Find(id);
    if (it != fEntries.end() && it->first == id) it->second = context;
    else fEntries.insert(it, {id, context});
  }
  void Remove(uint32_t id) {
    if (!fEntries.empty() && fEntries.back().first == id) {
      fEntries.pop_back();
      return;
    }
    auto it = _Find(id);
    if (it != fEntries.end() && it->first == id) fEntries.erase(it);
  }
  VDBLanguageContext* Find(uint32_t id) {
    auto it = _Find(id);
    return it != fEntries.end() && it->first == id ? it->second : nullptr;
  }

 private:
  using Entry = std::pair<uint32_t, VDBLanguageContext*>;
  std::vector<Entry>::iterator _Find(uint32_t id) {
    return std::lower_bound(fEntries.begin(), fEntries.end(), id,
                            [](const Entry& e, uint32_t key) { return e.first < key; });
  }
  std::vector<Entry> fEntries;
};

// The directory's lock: held for a few instructions at every call and return, so a spin
// lock costs less than a mutex; a waiter gives up its time slice.
class FramesLock {
 public:
  void lock() {
    while (fLocked.exchange(true, std::memory_order_acquire))
      while (fLocked.load(std::memory_order_relaxed)) std::this_thread::yield();
  }
  void unlock() { fLocked.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> fLocked{false};
};

FramesLock gFramesMutex;
FrameDirectory gFrames;

// Spare locals tables kept by a context for its next calls.
constexpr size_t kSpareLocals = 16;

bool CurrentTaskIsPreemptive() {
  vkit::VTask* task = vkit::VTask::GetCurrent();
  return task && task->IsPreemptive() && !task->IsMain();
}

struct TokenName {
  uint8_t fBytes[256];
  explicit TokenName(const char* text) { VStringToTokenName(vkit::VString(text), fBytes); }
};

}  // namespace

VDBLanguageContext::VDBLanguageContext(VDBLanguageRoot* root, VDBLanguageContext* parent, void* baseContext)
    : fRoot(root),
      fBaseContext(baseContext),
      fParent(parent),
      fPreemptive(CurrentTaskIsPreemptive()),
      fAssertEnabled(root->IsAssertEnabled()),
      fProcess(vkit::AdoptRef(new VQ7Variables(root->IsUnicode()))) {
  fParentOwner = _FindParentOwner();
  VLegacyLanguage::Get()->GetJumpTable(fPreemptive, &fJumpTable, &fJumpTableLength);
  root->RegisterLanguageContext(this, &fContextID);
}

VDBLanguageContext::~VDBLanguageContext() {
  CloseOpenedFile();
  fRoot->UnregisterLanguageContext(this);
  while (!fSelf.empty()) PopSelfPointer();
  fSlots.ReleaseAll();
  delete fFormulaCache;
  std::lock_guard lock(gFramesMutex);
  for (Frame& frame : fFrames)
    if (frame.fPublished) gFrames.Remove(frame.fID);
}

VDBLanguageContext* VDBLanguageContext::GetOutermostOwner() const {
  const VDBLanguageContext* c = this;
  while (c->fOwner) c = c->fOwner;
  return const_cast<VDBLanguageContext*>(c);
}

VDBLanguageContext* VDBLanguageContext::_ErrorHolder() const {
  VDBLanguageContext* c = const_cast<VDBLanguageContext*>(this);
  for (VDBLanguageContext* next = c->GetParentOwner(); next != c; next = next->GetParentOwner()) c = next;
  return c;
}

const vkit::VCollator* VDBLanguageContext::GetCollator() const {
  const VDBLanguageContext* master = GetParentOwner();
  return master->fCollator ? master->fCollator.Get() : fRoot->GetCollator();
}

const NamedFormats* VDBLanguageContext::GetNamedFormats() const {
  ILanguageDatabase* database = fRoot ? fRoot->GetLanguageDatabase() : nullptr;
  return database ? database->GetNamedFormats() : nullptr;
}

// --- Commands ---------------------------------------------------------------------

sWORD VDBLanguageContext::ExecuteCommand(runtimeq7Link* link) {
  link->fContext = this;
  sLONG number = link->fCommand;
  if (number >= 1 && static_cast<unsigned long>(number) <= fJumpTableLength)
    fJumpTable[number - 1](link);
  else
    SyntaxError(this, kErrQ7_UnknownCommand, 0);
  return CheckErrorStack(false);
}

// --- Errors -------------------------------------------------------------------------

sWORD VDBLanguageContext::CheckErrorStack(bool handleNow) {
  vkit::VTask* task = vkit::VTask::GetCurrent();
  VDBLanguageContext* outer = GetOutermostOwner();
  VDBLanguageContext* master = GetParentOwner();
  bool showDialog = !outer->fErrorMethodInstalled && !(task && task->IsDying());
  sWORD code = 0;
  vkit::VErrorContext* errors = vkit::VErrorTaskContext::GetCurrent()->GetLastContext();
  if (!errors->IsEmpty()) {
    IErrorPresenter* presenter = GetErrorPresenter();
    if (showDialog) showDialog = presenter != nullptr;
    if (showDialog) {
      presenter->DisplayErrors(this);
      code = master->fAborting ? kErrQ7_Aborted : 0;
    } else {
      code = CopyTaskErrorContext();
    }
    errors->Clear();
  }
  if (code != 0 || showDialog) master->fError = code;
  if (code == 0 || !handleNow) return code;
  if (outer->fErrorMethodInstalled && !master->fAborting) {
    RunErrorMethod(code);
    return 0;
  }
  Abort(false);
  return kErrQ7_Aborted;
}

sWORD VDBLanguageContext::CopyTaskErrorContext() {
  VDBLanguageContext* holder = _ErrorHolder();
  vkit::VErrorContext* current = vkit::VErrorTaskContext::GetCurrent()->GetLastContext();
  if (current->IsEmpty()) {
    holder->fCopiedErrors.Clear();
    return 0;
  }
  auto copy = vkit::AdoptRef(new vkit::VErrorContext(true, false));
  for (const auto& error : current->GetErrors()) copy->PushError(error.Get());
  sWORD code = GetErrorQ7FromErrorContext(copy.Get());
  holder->fCopiedErrors = copy;
  return code;
}

vkit::VErrorContext* VDBLanguageContext::GetCopiedErrors() const { return _ErrorHolder()->fCopiedErrors.Get(); }

void VDBLanguageContext::SetOnErrorCallback(const vkit::VString& name) {
  VDBLanguageContext* outer = GetOutermostOwner();
  outer->fErrorMethod = name;
  outer->fErrorMethodInstalled = !name.IsEmpty();
}

void VDBLanguageContext::RunErrorMethod(sWORD code) {
  IQ7Database* database = fRoot->GetDatabase();
  if (!database) return;
  // While the error method runs its own errors do not re-enter it and pending errors
  // wait.
  VDBLanguageContext* outer = GetOutermostOwner();
  bool installed = outer->fErrorMethodInstalled;
  outer->fErrorMethodInstalled = false;
  SetExecutingOnErrorCallback(true);
  database->ExecuteOnErrorCallback(this, code);
  SetExecutingOnErrorCallback(false);
  outer->fErrorMethodInstalled = installed && !outer->fErrorMethod.IsEmpty();
}

void VDBLanguageContext::ExecuteOnErrorCallbackMethod() {
  vkit::VString name;
  GetOnErrorCallback(name);
  champvar result[1];
  BuildEmptyCV(kCV_Undefined, 0, result[0]);
  ExecuteRunnableProjectMethod(name, 0, result);
  effcv(result[0]);
}

void VDBLanguageContext::AddPendingError(vkit::VErrorBase* error) {
  if (error) GetParentOwner()->fPendingErrors.emplace_back(error);
}

bool VDBLanguageContext::ThrowPendingErrorsIfNecessary() {
  VDBLanguageContext* master = GetParentOwner();
  if (master->fPendingErrors.empty() || IsExecutingOnErrorCallback()) return false;
  {
    vkit::StErrorContextInstaller scope(true, true);
    for (auto& error : master->fPendingErrors) scope.GetContext()->PushError(error.Get());
    master->fPendingErrors.clear();
  }
  return true;
}

void VDBLanguageContext::Abort(bool final) {
  VDBLanguageContext* master = GetParentOwner();
  master->fAborting = true;
  master->fAbortIsFinal = master->fAbortIsFinal || final;
  if (master->fError == 0) master->fError = kErrQ7_Aborted;
  if (master->fComponents.empty()) master->AbortContext();
  for (auto& context : master->fComponents)
    if (context) context->AbortContext();
}

void VDBLanguageContext::CancelAbort() {
  VDBLanguageContext* master = GetParentOwner();
  if (master->fError == kErrQ7_Aborted) master->fError = 0;
  if (master->fAbortIsFinal) return;
  master->fAborting = false;
  if (master->fComponents.empty()) master->CancelAbortContext();
  for (auto& context : master->fComponents)
    if (context) context->CancelAbortContext();
}

// --- Self, system variables, temporary names -----------------------------------------

void VDBLanguageContext::PushSelfPointer(VQ7Pointer* pointer, void* object) {
  if (pointer) pointer->Retain();
  GetParentOwner()->fSelf.push_back({pointer, object});
}

void VDBLanguageContext::PopSelfPointer() {
  auto& stack = GetParentOwner()->fSelf;
  if (stack.empty()) return;
  if (stack.back().fPointer) stack.back().fPointer->Release();
  stack.pop_back();
}

VQ7Pointer* VDBLanguageContext::GetSelfPointer() const {
  auto& stack = GetParentOwner()->fSelf;
  return stack.empty() ? nullptr : stack.back().fPointer;
}

void* VDBLanguageContext::GetSelfObject() const {
  auto& stack = GetParentOwner()->fSelf;
  return stack.empty() ? nullptr : stack.back().fObject;
}

void VDBLanguageContext::InitSystemVariables() {
  auto setFrozen = [this](const char* name, champvar& value) {
    TokenName token(name);
    SetVariable(kScopeProcess, token.fBytes, 0, value, 6);
    FreezeVariableDataType(kScopeProcess, token.fBytes);
  };
  champvar v;
  BuildEmptyCV(kCV_Long, 0, v);
  v.SetLong(0);
  setFrozen("OK", v);
  BuildEmptyCV(kCV_Long, 0, v);
  v.SetLong(9);
  setFrozen("FldDelimit", v);
  BuildEmptyCV(kCV_Long, 0, v);
  v.SetLong(13);
  setFrozen("RecDelimit", v);
  BuildEmptyCV(kCV_Long, 0, v);
  v.SetLong(0);
  setFrozen("Error", v);
  SetDocumentVariable(vkit::VString());
  FreezeVariableDataType(kScopeProcess, TokenName("Document").fBytes);
}

void VDBLanguageContext::SetOKVariable(bool ok) {
  champvar v;
  BuildEmptyCV(kCV_Long, 0, v);
  v.SetLong(ok ? 1 : 0);
  SetVariable(kScopeProcess, TokenName("OK").fBytes, 0, v, 6);
}

bool VDBLanguageContext::GetOKVariable() {
  champvar* cell = GetVariableValue(kScopeProcess, TokenName("OK").fBytes, 0);
  return cell && cell->GetKind() == kCV_Long && cell->GetLong() > 0;
}

void VDBLanguageContext::SetDocumentVariable(const vkit::VString& path) {
  champvar v;
  VStringToCV(path, v);
  // Copied (not handed over): the cell is freed here either way.
  SetVariable(kScopeProcess, TokenName("Document").fBytes, 0, v, kAssignConvert);
  effcv(v);
}

void VDBLanguageContext::GetImportDelimiters(uint16_t* field, uint16_t* record) {
  auto read = [this](const char* name, sLONG fallback) {
    champvar* cell = GetVariableValue(kScopeProcess, TokenName(name).fBytes, 0);
    return uint16_t(uint8_t(cell && cell->GetKind() == kCV_Long ? cell->GetLong() : fallback));
  };
  if (field) *field = read("FLDdelimit", 9);
  if (record) *record = read("RECdelimit", 13);
}

void VDBLanguageContext::GetTemporaryVariableNamePrefix(uint32_t id, vkit::VString& out) {
  char text[32];
  std::snprintf(text, sizeof text, "$form_%x_", id);
  out = vkit::VString(text);
}

void VDBLanguageContext::GetTemporaryVariableName(uint32_t id, vkit::VString& out) {
  uint32_t n = ++GetParentOwner()->fTemporaryCounter;
  GetTemporaryVariableNamePrefix(id, out);
  char text[16];
  std::snprintf(text, sizeof text, "%x", n);
  out.AppendCString(text);
}

void VDBLanguageContext::RemoveTemporaryVariables(uint32_t id) {
  vkit::VString prefix;
  GetTemporaryVariableNamePrefix(id, prefix);
  VDBLanguageContext* master = GetParentOwner();
  VDBLanguageContext* holder = master->GetContext_interpreted();
  if (!holder) holder = master;
  if (VQ7Variables* process = holder->GetVariables(kScopeProcess, 0))
    process->RemoveVariablesWithPrefix(*GetCollator(), prefix);
}

// --- Slots ------------------------------------------------------------------------------

VDBLanguageContext* VDBLanguageContext::_SlotHolder(ESlot slot) const {
  switch (GetSlotRule(slot).fHolder) {
    case ESlotHolder::HostMaster: return GetParentOwner();
    case ESlotHolder::OutermostOwner: return GetOutermostOwner();
    case ESlotHolder::Self: break;
  }
  return const_cast<VDBLanguageContext*>(this);
}

vkit::VRefCountedObject* VDBLanguageContext::GetSlot(ESlot slot, bool create) {
  VServiceSlots& slots = _SlotHolder(slot)->fSlots;
  return create && GetSlotRule(slot).fCreateOnFirstUse ? slots.GetOrCreate(slot) : slots.Get(slot);
}

vkit::VRefCountedObject* VDBLanguageContext::RetainSlot(ESlot slot) const { return _SlotHolder(slot)->fSlots.Retain(slot); }

void VDBLanguageContext::SetSlot(ESlot slot, vkit::VRefCountedObject* object) { _SlotHolder(slot)->fSlots.Set(slot, object); }

vkit::VRefCountedObject* VDBLanguageContext::GetQ7FileManager() {
  if (!fPreemptive) return fRoot->GetQ7FileManager();
  return GetParentOwner()->fSlots.GetOrCreate(ESlot::FileManager, true);
}

vkit::VRefCountedObject* VDBLanguageContext::GetXMLManager() {
  if (!fPreemptive) return fRoot->GetXMLManager();
  return GetParentOwner()->fSlots.GetOrCreate(ESlot::XMLManager, true);
}

bool VDBLanguageContext::GetWebSessionID(vkit::VString& out) const {
  out = GetParentOwner()->fWebSessionID;
  return !out.IsNullOrEmpty();
}

void VDBLanguageContext::CloseOpenedFile() {
  VDBLanguageContext* master = GetParentOwner();
  if (master->fOpenedFile == 0) return;
  if (OpenedFileCloser closer = GetOpenedFileCloser()) {
    vkit::VRefCountedObject* manager = master->fSlots.Get(ESlot::FileManager);
    if (!manager) manager = fRoot->GetQ7FileManager();
    if (manager) closer(manager, master->fOpenedFile);
  }
  master->fOpenedFile = 0;
}

uint32_t VDBLanguageContext::GetLastSelectedMenu(uint8_t* outFlag) const {
  auto& menus = GetParentOwner()->fMenus;
  if (menus.empty()) return 0;
  if (outFlag) *outFlag = menus.back().second;
  return menus.back().first;
}

void VDBLanguageContext::SetMethodAccessMode(sLONG mode) {
  if (mode >= 0 && mode <= 2) GetParentOwner()->fMethodAccessMode = mode;
}

// --- Process life -------------------------------------------------------------------------

void VDBLanguageContext::_Reinit() {
  // A combining context's half keeps per-context slots of its own.
  VDBLanguageContext* half = GetContext_interpreted();
  if (half && half != this) half->_Reinit();
  fSlots.Reinit();
  fCopiedErrors.Clear();
  fError = 0;
  fPendingErrors.clear();
}

void VDBLanguageContext::Reinitialize() {
  HideDebugWindow();
  _Reinit();
  VDBLanguageContext* master = GetParentOwner();
  if (master != this) master->_Reinit();
  for (auto& context : master->fComponents)
    if (context && context.Get() != this && context.Get() != master) context->_Reinit();
}

void VDBLanguageContext::Reset(sLONG) {
  HideDebugWindow();
  CancelAbort();
}

void VDBLanguageContext::ReleaseComponentContexts() {
  auto& list = GetParentOwner()->fComponents;
  while (!list.empty()) {
    vkit::VRefPtr<VDBLanguageContext> last = std::move(list.back());
    list.pop_back();
  }
}

// --- Variables --------------------------------------------------------------------------

uint32_t VDBLanguageContext::_NewFrameIDBlock() {
  uint32_t next = gNextFrameID.fetch_add(kFrameIDBlock, std::memory_order_relaxed);
  if (next == 0) next = gNextFrameID.fetch_add(kFrameIDBlock, std::memory_order_relaxed);  // 0 names none
  tNextFrameID = next + 1;
  tFrameIDEnd = FrameIDBlockEnd(next, kFrameIDBlock);
  return next;
}

VQ7Variables* VDBLanguageContext::_Locals(Frame& frame) {
  if (frame.fLocals) return frame.fLocals.Get();
  // A call's locals start as an unused table: one kept from an earlier call is as good.
  if (!fSpareLocals.empty()) {
    frame.fLocals = std::move(fSpareLocals.back());
    fSpareLocals.pop_back();
  } else {
    frame.fLocals = vkit::AdoptRef(new VQ7Variables(fRoot->IsUnicode()));
  }
  return frame.fLocals.Get();
}

void VDBLanguageContext::_PopCallFrameWithLocals() {
  Frame& frame = fFrames.back();
  const uint32_t id = frame.fID;
  const bool published = frame.fPublished;
  // Kept for the next call only when nothing else holds it and no variable ever lived in it.
  if (frame.fLocals && frame.fLocals->GetRefCount() == 1 && frame.fLocals->IsUnused() &&
      fSpareLocals.size() < kSpareLocals)
    fSpareLocals.push_back(std::move(frame.fLocals));
  fFrames.pop_back();
  if (!published) return;
  std::lock_guard lock(gFramesMutex);
  gFrames.Remove(id);
}

uint32_t VDBLanguageContext::GetCurrentFrameID() {
  if (fFrames.empty()) return 0;
  Frame& frame = fFrames.back();
  // Most frames never hand out their ID: the directory learns of one only when it does.
  if (!frame.fPublished) {
    frame.fPublished = true;
    std::lock_guard lock(gFramesMutex);
    gFrames.Add(frame.fID, this);
  }
  return frame.fID;
}

VQ7Variables* VDBLanguageContext::GetVariables(uint8_t scope, uint32_t frameID) {
  switch (scope) {
    case kScopeLocal: {
      if (fFrames.empty()) return nullptr;
      if (frameID == 0) return _Locals(fFrames.back());
      for (auto it = fFrames.rbegin(); it != fFrames.rend(); ++it)
        if (it->fID == frameID) return _Locals(*it);
      return nullptr;
    }
    case kScopeProcess: return fProcess.Get();
    case kScopeInterprocess: return fPreemptive ? nullptr : fRoot->GetInterprocessVariables();
    default: return nullptr;
  }
}

VDBLanguageContext* VDBLanguageContext::GetVariableContextOf(uint8_t scope, const uint8_t*, uint32_t owner) {
  if (scope == kScopeLocal) {
    if (owner == 0) return this;
    // Locals of a frame: reachable only within the same process.
    VDBLanguageContext* holder = nullptr;
    {
      std::lock_guard lock(gFramesMutex);
      holder = gFrames.Find(owner);
    }
    return holder && holder->GetParentOwner() == GetParentOwner() ? holder : nullptr;
  }
  if (owner == fContextID || owner == 0) return fOwner ? fOwner : this;
  return fRoot->GetLanguageContextByID(this, owner, scope == kScopeInterprocess);
}

bool VDBLanguageContext::GetContextVariable(uint8_t scope, const uint8_t* name, uint32_t stamp, champvar& out,
                                            bool* outFrozen) {
  VQ7Variables* table = GetVariables(scope, stamp);
  if (!table) {
    out.fKind = kCV_Undefined;
    if (outFrozen) *outFrozen = true;
    return false;
  }
  return table->GetValue(*GetCollator(), name, &out, outFrozen);
}

int VDBLanguageContext::SetContextVariable(uint8_t scope, const uint8_t* name, uint32_t stamp, champvar& value,
                                           unsigned flags) {
  VQ7Variables* table = GetVariables(scope, stamp);
  return table ? table->SetValue(*GetCollator(), name, &value, flags) : -1;
}

int VDBLanguageContext::ReplaceContextVariable(uint8_t scope, const uint8_t* name, uint32_t stamp,
                                               const champvar& value) {
  VQ7Variables* table = GetVariables(scope, stamp);
  champvar copy = value;
  return table ? table->ReplaceValue(*GetCollator(), name, &copy) : -1;
}

champvar* VDBLanguageContext::GetContextVariableValue(uint8_t scope, const uint8_t* name, uint32_t stamp) {
  VQ7Variables* table = GetVariables(scope, stamp);
  AttributedValue* record = table ? table->GetVariableAttributedValue(*GetCollator(), name) : nullptr;
  return record ? &record->fValue : nullptr;
}

bool VDBLanguageContext::FreezeVariableDataType(uint8_t scope, const uint8_t* name) {
  VQ7Variables* table = GetVariables(scope, 0);
  AttributedValue* record = table ? table->GetVariableAttributedValue(*GetCollator(), name) : nullptr;
  if (!record) return false;
  record->fAttributes |= kAttrFrozen;
  return true;
}

static uint32_t StampFor(uint8_t scope, uint32_t owner) { return scope == kScopeLocal ? owner : 0; }

bool VDBLanguageContext::GetVariable(uint8_t scope, const uint8_t* name, uint32_t owner, champvar& out) {
  VDBLanguageContext* holder = GetVariableContextOf(scope, name, owner);
  if (!holder) {
    out.fKind = kCV_Undefined;
    return false;
  }
  return holder->GetContextVariable(scope, name, StampFor(scope, owner), out);
}

int VDBLanguageContext::ReplaceVariable(uint8_t scope, const uint8_t* name, uint32_t owner, const champvar& value) {
  VDBLanguageContext* holder = GetVariableContextOf(scope, name, owner);
  return holder ? holder->ReplaceContextVariable(scope, name, StampFor(scope, owner), value) : -1;
}

champvar* VDBLanguageContext::GetVariableValue(uint8_t scope, const uint8_t* tokenName, uint32_t owner) {
  VDBLanguageContext* holder = GetVariableContextOf(scope, tokenName, owner);
  return holder ? holder->GetContextVariableValue(scope, tokenName, StampFor(scope, owner)) : nullptr;
}

ILanguageContext* VDBLanguageContext::GetVariableContext(uint8_t scope, const uint8_t* tokenName, uint32_t owner) {
  return GetVariableContextOf(scope, tokenName, owner);
}

int VDBLanguageContext::SetVariable(uint8_t scope, const uint8_t* tokenName, uint32_t owner, champvar& value,
                                    unsigned flags) {
  VDBLanguageContext* holder = GetVariableContextOf(scope, tokenName, owner);
  return holder ? holder->SetContextVariable(scope, tokenName, StampFor(scope, owner), value, flags) : -1;
}

VQ7Pointer* VDBLanguageContext::CreateVariablePointer(uint8_t scope, const uint8_t* tokenName, sLONG index1,
                                                      sLONG index2) {
  if (!tokenName || tokenName[0] == 0) return nullptr;
  uint32_t owner = scope == kScopeLocal ? GetCurrentFrameID() : fContextID;
  return VQ7Pointer::CreateVariablePointerWithStackFrame(scope, tokenName, index1, index2, owner);
}

bool VDBLanguageContext::ResolveVariableName(const uint8_t* tokenName, uint8_t, uint32_t, uint8_t* buffer,
                                             sLONG size) {
  if (!tokenName || !buffer || size < 1) return false;
  uint8_t n = uint8_t(std::min<sLONG>(tokenName[0], size - 1));
  buffer[0] = n;
  std::memcpy(buffer + 1, tokenName + 1, n);
  return true;
}

bool VDBLanguageContext::FlattenVariableName(uint8_t scope, const uint8_t* tokenName, bool, uint8_t* buffer,
                                             sLONG size, sLONG* outLength) {
  sLONG length = sLONG(tokenName[0]) + 2;
  if (outLength) *outLength = length;
  if (length > size) {
    if (outLength) *outLength = 0;
    return false;
  }
  buffer[0] = scope;
  std::memcpy(buffer + 1, tokenName, size_t(tokenName[0]) + 1);
  return true;
}

bool VDBLanguageContext::UnflattenVariableName(const uint8_t* bytes, sLONG count, sLONG* outConsumed,
                                               uint8_t* outScope, uint8_t* outName, sLONG nameSize, bool) {
  bool ok = bytes && count >= 3 && bytes[0] < 4 && sLONG(bytes[1]) + 2 <= count && sLONG(bytes[1]) + 1 <= nameSize;
  if (outScope) *outScope = ok ? bytes[0] : kScopeProcess;
  if (outName && nameSize > 0) {
    outName[0] = 0;
    if (ok) std::memcpy(outName, bytes + 1, size_t(bytes[1]) + 1);
  }
  if (outConsumed) *outConsumed = ok ? sLONG(bytes[1]) + 2 : 0;
  return ok;
}

}  // namespace q7
