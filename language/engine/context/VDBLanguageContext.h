// The language context of a process for one database: the language's per-process state.
// It knows its root, its base context of tables and records, its owner (the combining
// context of which it is a half) and its parent (for a component's context, the host
// database's context in the same process). Process-wide state lives on the host master
// (owner-or-self of parent-or-self of owner-or-self), so that the host context, its
// halves and the contexts of all components in one process share it. The context
// dispatches built-in commands through the catalogue's jump table, checks the error stack
// after each command (error dialog, error method, abort with -1000), keeps the Self
// stack, the default table, the system variables OK and Document, and the per-process
// service slots.
//
// This class also keeps the variable tables of the interpreted kind (process variables,
// locals per call frame, the root's interprocess variables), so that a bare context
// serves the value layer; the interpreted and combining kinds build on it.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "app/processes/IQ7LanguageContext.h"
#include "language/code/tokens/TokenFormula.h"
#include "language/engine/context/ILanguageDatabase.h"
#include "language/engine/context/RuntimeLink.h"
#include "language/engine/context/VMethodCallSite.h"
#include "language/engine/context/VDBLanguageRoot.h"
#include "language/engine/context/VServiceSlots.h"
#include "language/values/pointers/ILanguageContext.h"
#include "platform/bedrock/errors/VErrorContext.h"

namespace q7 {

class VDBLanguageContext_interpreted;
class VDBQ7TableProxy;
class IFormulaCache;
class VQ7Pointer;
class VQ7Tokens;
struct VQ7MethodRun;
struct VMethodCallSite;
class ILanguageDatabase;
class IStatementTrace;

// Language error numbers of this layer.
constexpr sWORD kErrQ7_Aborted = -1000;
constexpr sWORD kErrQ7_UnknownCommand = 33;
constexpr sWORD kErrQ7_NotThreadSafe = -10530;
constexpr sWORD kErrQ7_CompiledNotThreadSafe = -10529;
constexpr sWORD kErrQ7_MethodNotFound = -10508;
constexpr sWORD kErrQ7_NoRight = -9991;
constexpr sWORD kErrQ7_StackFull = -9996;

class VDBLanguageContext : public IQ7LanguageContext, public ILanguageContext {
 public:
  // Contexts are made by their root's CreateContext; built directly they have no system
  // variables and compare names with the root's collator. parent: the host database's
  // context of the same process, for a component's context.
  explicit VDBLanguageContext(VDBLanguageRoot* root, VDBLanguageContext* parent = nullptr,
                              void* baseContext = nullptr);
  ~VDBLanguageContext() override;

  // Identity and chains.
  VDBLanguageRoot* GetRoot() const { return fRoot.Get(); }
  void* GetBaseContext() const { return fBaseContext; }
  uint32_t GetContextID() const { return fContextID; }
  VDBLanguageContext* GetOwner() const { return fOwner; }
  void SetOwner(VDBLanguageContext* owner) {
    fOwner = owner;
    fParentOwner = _FindParentOwner();
  }
  VDBLanguageContext* GetParent() const { return fParent; }
  // The host master: where process-wide state lives. Inline: the error check of every
  // statement and operand goes through it.
  // Found once: a context's owner is set when it is made (SetOwner) and its parent, made
  // before it, has its own owner by then.
  VDBLanguageContext* GetParentOwner() const { return fParentOwner; }
  VDBLanguageContext* GetOutermostOwner() const;
  VDBLanguageContext* GetOwnerOrSelf() const { return fOwner ? fOwner : const_cast<VDBLanguageContext*>(this); }
  bool IsPreemptive() const { return fPreemptive; }
  virtual VDBLanguageContext_interpreted* GetContext_interpreted() { return nullptr; }
  virtual VDBLanguageContext* GetContext_compiled() { return nullptr; }

  // Commands: dispatch by number through the jump table, then the error check.
  sWORD ExecuteCommand(runtimeq7Link* link);

  // Errors and abort.
  sWORD CheckErrorStack(bool handleNow) override;
  sWORD CopyTaskErrorContext();
  sWORD GetError() const { return GetParentOwner()->fError; }
  // Where GetError reads, for a loop that checks the error after every step (the host
  // master of a context does not change).
  const sWORD* GetErrorAddress() const { return &GetParentOwner()->fError; }
  void SetError(sWORD error) { GetParentOwner()->fError = error; }
  vkit::VErrorContext* GetCopiedErrors() const;
  void AddPendingError(vkit::VErrorBase* error);
  bool ThrowPendingErrorsIfNecessary();
  bool IsOnErrorCallbackEnabled() const override { return GetOutermostOwner()->fErrorMethodInstalled; }
  void SetOnErrorCallbackEnabled(bool enabled) { GetOutermostOwner()->fErrorMethodInstalled = enabled; }
  void SetOnErrorCallback(const vkit::VString& name);
  void GetOnErrorCallback(vkit::VString& out) const { out = GetOutermostOwner()->fErrorMethod; }
  void SetExecutingOnErrorCallback(bool executing) { GetOwnerOrSelf()->fErrorMethodDepth += executing ? 1 : -1; }
  bool IsExecutingOnErrorCallback() const { return GetOwnerOrSelf()->fErrorMethodDepth > 0; }
  // What sees every statement the process's methods run, before it runs (null: nothing):
  // where tracing and the debugger hook in. Runs that start after it is set see it.
  void SetStatementTrace(IStatementTrace* trace) { GetOutermostOwner()->fStatementTrace = trace; }
  IStatementTrace* GetStatementTrace() const { return GetOutermostOwner()->fStatementTrace; }
  // Runs the error method for the code (the database's, or the installed handler).
  void RunErrorMethod(sWORD code);
  // Runs the installed error method (a project method, by name) without parameters, its
  // result discarded: what a database does when asked to call its error method.
  void ExecuteOnErrorCallbackMethod();
  void Abort(bool final) override;
  void CancelAbort();
  bool IsAborting() const override { return GetParentOwner()->fAborting; }
  // Where IsAborting reads, for a loop that looks after every statement.
  const bool* GetAbortingAddress() const { return &GetParentOwner()->fAborting; }
  virtual void AbortContext() {}
  virtual void CancelAbortContext() {}

  // Self stack (on the host master): the pointer is retained, the object is not.
  void PushSelfPointer(VQ7Pointer* pointer = nullptr, void* object = nullptr);
  void PopSelfPointer();
  VQ7Pointer* GetSelfPointer() const;
  void* GetSelfObject() const;
  sWORD GetDefaultTable() const { return GetOutermostOwner()->fDefaultTable; }
  void SetDefaultTable(sWORD table) { GetOutermostOwner()->fDefaultTable = table; }
  // Formulas the database engine is applying to records through this process (on the
  // host master): no modal dialog may open while one runs.
  sLONG GetEngineFormulaExecutionCount() const { return GetParentOwner()->fEngineFormulas; }
  void AddEngineFormulaExecution(sLONG delta) { GetParentOwner()->fEngineFormulas += delta; }
  sLONG GetRecordByRecordCount() const { return GetParentOwner()->fRecordByRecord; }
  void AddRecordByRecord(sLONG delta) { GetParentOwner()->fRecordByRecord += delta; }

  // System variables OK, Document, FldDelimit, RecDelimit and Error.
  void InitSystemVariables();
  void SetOKVariable(bool ok);
  bool GetOKVariable();
  void SetDocumentVariable(const vkit::VString& path);
  void GetImportDelimiters(uint16_t* field, uint16_t* record);

  // Temporary variables of forms: "$form_<id>_<n>", n counted per process.
  static void GetTemporaryVariableNamePrefix(uint32_t id, vkit::VString& out);
  void GetTemporaryVariableName(uint32_t id, vkit::VString& out);
  virtual void RemoveTemporaryVariables(uint32_t id);

  // Methods, formulas and code (see the interpreted kind for the running itself).
  sWORD ExecuteProjectMethod(IQ7MethodInfo* method, sLONG count, champvar* params, VDBQ7TableProxy* table,
                             void* form, sWORD tableNumber, sLONG event);
  sWORD ExecuteRunnableProjectMethod(const vkit::VString& name, sLONG count, champvar* params,
                                     VDBQ7TableProxy* table = nullptr, void* form = nullptr, sWORD tableNumber = 0,
                                     sLONG event = 0);
  // The same for a call site of compiled code, which keeps the method found and its code
  // while the database's method stamp holds (a call then skips the lookup and the checks).
  sWORD ExecuteRunnableProjectMethod(const vkit::VString& name, sLONG count, champvar* params,
                                     VMethodCallSite& site);
  // Whether the site keeps the method its name finds here now (its code can be run without
  // lookup or check).
  // Inline: every call from compiled code asks.
  bool IsCallSiteReady(const VMethodCallSite& site) const {
    ILanguageDatabase* language = fRoot->GetLanguageDatabase();
    return IsCallSiteReady(site, fRoot->GetRootNumber(), language ? language->GetMethodsStampCell() : nullptr);
  }
  // The same for a context of root `rootNumber` whose database's language view keeps its
  // methods' stamp in `stamp` (ILanguageDatabase::GetMethodsStampCell; what a run keeps of
  // its context).
  static bool IsCallSiteReady(const VMethodCallSite& site, uint32_t rootNumber, const uint64_t* stamp) {
    return site.fStamp != 0 && site.fRoot == rootNumber && stamp && *stamp == site.fStamp;
  }
  // After a call by name from code: a call refused before the method ran (unknown, no
  // right) left its error on the stack, which is examined as a command's, and the caller
  // goes on as the examination says (an error dialog may let it continue); errors of the
  // method's own run were examined when raised. The error the caller raises, or 0.
  sWORD ExamineCallError(sWORD error);
  // Errors raised where nothing could throw them are thrown at the end of each method run.
  void ThrowPendingErrorsAfterRun() {
    if (HasPendingErrors()) ThrowPendingErrorsIfNecessary();
  }
  bool HasPendingErrors() const { return !GetParentOwner()->fPendingErrors.empty(); }
  // Loads a method's code and runs it.
  sWORD Execute(VDBQ7TableProxy* table, void* form, sWORD tableNumber, sLONG event, sLONG count, champvar* params,
                sLONG methodID);
  sWORD ExecuteFormula(FormulaHandle formula, VDBQ7TableProxy* table, void* form, sLONG event, champvar* result,
                       sLONG count = 0, champvar* params = nullptr);
  // The formula of a text from the process's cache, or null; outKeeper keeps it alive.
  FormulaHandle GetCachedFormula(VDBQ7TableProxy* table, const vkit::VString& text,
                                 vkit::VRefPtr<vkit::VRefCountedObject>& outKeeper);
  // The frame being evaluated (the interpreter's), swapped in and out around runs.
  // Inline: every method call swaps twice.
  calcblock* SwapCalcBlock(calcblock* frame) {
    VDBLanguageContext* master = GetParentOwner();
    calcblock* previous = master->fCurrentFrame;
    master->fCurrentFrame = frame;
    return previous;
  }
  calcblock* GetCurrentCalcBlock() const { return GetParentOwner()->fCurrentFrame; }
  VDBLanguageContext* GetLanguageContextForDatabase(IQ7Database* database);
  bool CreateComponentsLanguageContexts();
  VDBLanguageContext* GetComponentContext(sLONG n) const;
  virtual bool LinkComponents(IQ7Database*, const std::vector<VDBLanguageContext*>&) { return true; }

  // Variables by scope (0 local, 1 process, 2 interprocess) and owner identifier.
  VDBLanguageContext* GetVariableContextOf(uint8_t scope, const uint8_t* name, uint32_t owner);
  bool GetVariable(uint8_t scope, const uint8_t* name, uint32_t owner, champvar& out);
  int ReplaceVariable(uint8_t scope, const uint8_t* name, uint32_t owner, const champvar& value);
  virtual bool GetContextVariable(uint8_t scope, const uint8_t* name, uint32_t stamp, champvar& out,
                                  bool* outFrozen = nullptr);
  virtual int SetContextVariable(uint8_t scope, const uint8_t* name, uint32_t stamp, champvar& value, unsigned flags);
  virtual int ReplaceContextVariable(uint8_t scope, const uint8_t* name, uint32_t stamp, const champvar& value);
  virtual champvar* GetContextVariableValue(uint8_t scope, const uint8_t* name, uint32_t stamp);
  virtual bool FreezeVariableDataType(uint8_t scope, const uint8_t* name);
  // The table of a scope: locals of a call frame (0 = the current one), process, interprocess.
  virtual VQ7Variables* GetVariables(uint8_t scope, uint32_t frameID);

  // Call frames of running methods, each with its locals; frame IDs are program-wide.
  // Where a thread's block of `size` frame IDs from `first` ends (the first ID not in it):
  // a block that reaches the counter's end stops before 0, which names no frame.
  static constexpr uint32_t FrameIDBlockEnd(uint32_t first, uint32_t size) {
    return first + size < first ? 0 : first + size;
  }
  // Inline: every method call pushes and pops a frame.
  [[gnu::always_inline]] uint32_t PushCallFrame() {
    // The frame's locals table is made when a local is first asked for: many calls have none.
    const uint32_t id = tNextFrameID != tFrameIDEnd ? tNextFrameID++ : _NewFrameIDBlock();
    fFrames.emplace_back(id);
    return id;
  }
  [[gnu::always_inline]] void PopCallFrame() {
    if (fFrames.empty()) return;
    const Frame& frame = fFrames.back();
    if (frame.fLocals || frame.fPublished) {
      _PopCallFrameWithLocals();
      return;
    }
    fFrames.pop_back();
  }
  // The current frame's ID (0 outside a method), entered in the program's directory so
  // that a reference made with it (a pointer, a command's argument) finds the frame.
  uint32_t GetCurrentFrameID();
  size_t GetCallDepth() const { return fFrames.size(); }

  // Dates in JSON forms; the assertion switch.
  void SetLocalDates(bool local) { GetOwnerOrSelf()->fLocalDates = local; }
  virtual void SetAssertEnabled(bool enabled) { GetOwnerOrSelf()->fAssertEnabled = enabled; }
  bool IsAssertEnabled() const { return GetOwnerOrSelf()->fAssertEnabled; }
  // The collator of variable names of the process (set by the root on the host master).
  void SetCollator(const vkit::VCollator* collator) { fCollator.Set(const_cast<vkit::VCollator*>(collator)); }
  bool HasCollator() const { return bool(fCollator); }

  // Service slots (see VServiceSlots): getters borrow, Retain adds a reference.
  vkit::VRefCountedObject* GetSlot(ESlot slot, bool create = false);
  vkit::VRefCountedObject* RetainSlot(ESlot slot) const;
  void SetSlot(ESlot slot, vkit::VRefCountedObject* object);
  vkit::VRefCountedObject* GetNamedSetList(bool create) { return GetSlot(ESlot::NamedSets, create); }
  vkit::VRefCountedObject* GetNamedSelectionList(bool create) { return GetSlot(ESlot::NamedSelections, create); }
  vkit::VRefCountedObject* GetWindowStack() { return GetSlot(ESlot::WindowStack, true); }
  // Cooperative processes share the root's managers; a preemptive one has its own.
  vkit::VRefCountedObject* GetQ7FileManager();
  vkit::VRefCountedObject* GetXMLManager();
  bool GetWebSessionID(vkit::VString& out) const;
  void SetWebSessionID(const vkit::VString& id) { GetParentOwner()->fWebSessionID = id; }
  void SetOpenedFile(uint32_t fileID) { GetParentOwner()->fOpenedFile = fileID; }
  uint32_t GetOpenedFile() const { return GetParentOwner()->fOpenedFile; }
  void CloseOpenedFile();
  void SetCommunicationTimeOut(sLONG seconds) { GetParentOwner()->fTimeOut = seconds < 0 ? 0 : uint32_t(seconds) * 60; }
  uint32_t GetCommunicationTimeOut() const { return GetParentOwner()->fTimeOut; }
  // The character sets of text packets sent and received on the channel (UTF-8 at first).
  void SetChannelCharSet(bool input, sLONG charSet) { (input ? GetParentOwner()->fInputCharSet : GetParentOwner()->fOutputCharSet) = charSet; }
  sLONG GetChannelCharSet(bool input) const { return input ? GetParentOwner()->fInputCharSet : GetParentOwner()->fOutputCharSet; }
  void PushSelectedMenu(uint32_t item, uint8_t flag) { GetParentOwner()->fMenus.emplace_back(item, flag); }
  uint32_t GetLastSelectedMenu(uint8_t* outFlag = nullptr) const;
  void SetMethodAccessMode(sLONG mode);
  sLONG GetMethodAccessMode() const { return GetParentOwner()->fMethodAccessMode; }

  // Process life.
  void Reinitialize();
  void Reset(sLONG keep) override;

  // IQ7LanguageContext
  void Trace(sLONG reason) override {}
  void HideDebugWindow() override {}
  void SyncThingsToForget() override {}
  void ReleaseComponentContexts() override;
  void Dispose() override { ReleaseComponentContexts(); }
  void ExecuteProjectMethod(IQ7MethodInfo* method, IQ7ParameterList* parameters, void* formContext) override;
  IQ7Database* GetRootDatabase() const override { return fRoot->GetDatabase(); }
  VQ7SemaphoreList* GetSemaphoreList() const override { return fRoot->GetSemaphoreList(); }
  bool IsHostDatabaseRemote() const override { return fRoot->IsHostDatabaseRemote(); }

  // ILanguageContext
  uint32_t GetOwnerID() const override { return fContextID; }
  bool IsLocalDates() const override { return GetOwnerOrSelf()->fLocalDates; }
  const vkit::VCollator* GetCollator() const override;
  // Those of the root database, when it is a language database that has some.
  const NamedFormats* GetNamedFormats() const override;
  VQ7Pointer* CreateVariablePointer(uint8_t scope, const uint8_t* tokenName, sLONG index1, sLONG index2) override;
  bool ResolveVariableName(const uint8_t* tokenName, uint8_t scope, uint32_t owner, uint8_t* buffer,
                           sLONG size) override;
  bool FlattenVariableName(uint8_t scope, const uint8_t* tokenName, bool swap, uint8_t* buffer, sLONG size,
                           sLONG* outLength) override;
  bool UnflattenVariableName(const uint8_t* bytes, sLONG count, sLONG* outConsumed, uint8_t* outScope,
                             uint8_t* outName, sLONG nameSize, bool swap) override;
  champvar* GetVariableValue(uint8_t scope, const uint8_t* tokenName, uint32_t owner) override;
  ILanguageContext* GetVariableContext(uint8_t scope, const uint8_t* tokenName, uint32_t owner) override;
  int SetVariable(uint8_t scope, const uint8_t* tokenName, uint32_t owner, champvar& value, unsigned flags) override;

  // Runs the code of the run (run.fCode) through the interpreter in a new call-stack frame
  // of locals: -9996 without running when the thread's stack is short (deep recursion).
  sWORD RunMethodCode(VQ7MethodRun& run);

  // The kinds run the code: the interpreted one through the installed interpreter.
  virtual sWORD DoExecute(VQ7MethodRun& run) { return -1; }
  // Runs a method whose code is loaded already (run.fCode); by default loads it again.
  virtual sWORD DoExecuteLoaded(VQ7MethodRun& run) { return DoExecute(run); }
  virtual sWORD DoExecuteFormulaInContext(VQ7MethodRun& run, FormulaHandle formula, champvar* result) { return -1; }

 private:
  struct Frame {
    explicit Frame(uint32_t id) : fID(id) {}
    uint32_t fID;
    vkit::VRefPtr<VQ7Variables> fLocals;  // made on first use (_Locals)
    bool fPublished = false;  // in the frame directory
  };
  VQ7Variables* _Locals(Frame& frame);
  void _PopCallFrameWithLocals();
  // Frame IDs of all processes come from one counter, so that a frame ID names one frame;
  // each thread takes them in blocks (a call then costs no atomic operation).
  static uint32_t _NewFrameIDBlock();
  static inline thread_local uint32_t tNextFrameID = 0;
  static inline thread_local uint32_t tFrameIDEnd = 0;
  struct SelfEntry {
    VQ7Pointer* fPointer;
    void* fObject;
  };
  VDBLanguageContext* _ErrorHolder() const;
  VDBLanguageContext* _FindParentOwner() const {
    const VDBLanguageContext* c = fOwner ? fOwner : this;
    c = c->fParent ? c->fParent : c;
    c = c->fOwner ? c->fOwner : c;
    return const_cast<VDBLanguageContext*>(c);
  }
  // The site ready for the name: as it is, or found again when it can be kept.
  bool _PrepareCallSite(const vkit::VString& name, VMethodCallSite& site);
  bool _ResolveCallSite(ILanguageDatabase* language, const vkit::VString& name, uint64_t stamp,
                        VMethodCallSite& site);
  VDBLanguageContext* _SlotHolder(ESlot slot) const;
  void _Reinit();

  // Identity.
  vkit::VRefPtr<VDBLanguageRoot> fRoot;
  void* fBaseContext;
  VDBLanguageContext* fOwner = nullptr;
  VDBLanguageContext* fParentOwner = this;  // GetParentOwner
  VDBLanguageContext* fParent;
  uint32_t fContextID = 0;
  bool fPreemptive;
  LanguageHandler* fJumpTable = nullptr;
  unsigned long fJumpTableLength = 0;
  std::vector<vkit::VRefPtr<VDBLanguageContext>> fComponents;

  // Errors and abort.
  vkit::VString fErrorMethod;
  bool fErrorMethodInstalled = false;
  IStatementTrace* fStatementTrace = nullptr;
  vkit::VRefPtr<vkit::VErrorContext> fCopiedErrors;
  sWORD fError = 0;
  sLONG fErrorMethodDepth = 0;
  std::vector<vkit::VRefPtr<vkit::VErrorBase>> fPendingErrors;
  bool fAborting = false;
  bool fAbortIsFinal = false;
  sLONG fRecordByRecord = 0;
  sLONG fEngineFormulas = 0;
  std::deque<SelfEntry> fSelf;
  sWORD fDefaultTable = 0;
  vkit::VRefPtr<vkit::VCollator> fCollator;
  uint32_t fTemporaryCounter = 0;
  bool fAssertEnabled;
  bool fLocalDates = true;

  // Code running.
  calcblock* fCurrentFrame = nullptr;
  IFormulaCache* fFormulaCache = nullptr;

  // Variables of the interpreted kind.
  vkit::VRefPtr<VQ7Variables> fProcess;
  std::vector<Frame> fFrames;
  std::vector<vkit::VRefPtr<VQ7Variables>> fSpareLocals;  // unused locals tables for the next calls

  // Service slots and the value ones.
  VServiceSlots fSlots;
  vkit::VString fWebSessionID;
  uint32_t fOpenedFile = 0;
  uint32_t fTimeOut = 0;
  sLONG fInputCharSet = 7;
  sLONG fOutputCharSet = 7;
  std::deque<std::pair<uint32_t, uint8_t>> fMenus;
  sLONG fMethodAccessMode = 0;
};

}  // namespace q7
