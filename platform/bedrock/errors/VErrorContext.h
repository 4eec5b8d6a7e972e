// The errors thrown in one scope, and the per-task stack of such scopes.
#pragma once

#include <vector>

#include "platform/bedrock/errors/VErrorBase.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace vkit {

class VErrorContext : public VRefCountedObject {
 public:
  VErrorContext(bool keepForParent, bool silent) : fKeep(keepForParent), fSilent(silent) {}

  void PushError(VErrorBase* error) { fErrors.emplace_back(error); }
  bool IsEmpty() const { return fErrors.empty(); }
  size_t GetErrorCount() const { return fErrors.size(); }
  const std::vector<VRefPtr<VErrorBase>>& GetErrors() const { return fErrors; }
  // The last error pushed, or none.
  VErrorBase* GetLastError() const { return fErrors.empty() ? nullptr : fErrors.back().Get(); }
  VError GetLastErrorCode() const { return fErrors.empty() ? VE_OK : fErrors.back()->GetError(); }
  bool Find(VError error) const;
  void Clear() { fErrors.clear(); }

  bool KeepsForParent() const { return fKeep; }
  bool IsSilent() const { return fSilent; }

 private:
  std::vector<VRefPtr<VErrorBase>> fErrors;
  bool fKeep;
  bool fSilent;
};

// The error stack of a task: nested error contexts, the outermost always there.
// GetCurrent follows the running task (fibers sharing a thread each have their own stack);
// a thread that runs no task yet has a stack of its own, which its task takes over.
class VErrorTaskContext {
 public:
  VErrorTaskContext();
  static VErrorTaskContext* GetCurrent();
  // Called by the task manager whenever the running task changes on this thread;
  // nullptr falls back to the thread's own stack.
  static void SetCurrent(VErrorTaskContext* context);

  VErrorContext* GetLastContext() const { return fContexts.back().Get(); }
  void PushContext(VErrorContext* context) { fContexts.emplace_back(context); }
  // Pops the innermost context (never the outermost) and, when it keeps its errors
  // for its parent, hands them over.
  void PopContext();
  size_t GetDepth() const { return fContexts.size(); }
  // True when an enclosing context asked to silence the errors thrown in it.
  bool IsSilent() const;

 private:
  std::vector<VRefPtr<VErrorContext>> fContexts;
};

// Pushes an error on the current task's error stack and releases the caller's reference;
// returns its code.
VError PushErrorAndRelease(VErrorBase* error);

// Throws an error with its code and up to three named parameters "p1", "p2", "p3"
// (legacy callers) and returns the code, so that functions can `return vkit::ThrowError(...)`.
VError _ThrowError(VError error);
VError ThrowError(VError error, const VString& p1 = VString(), const VString& p2 = VString(),
                  const VString& p3 = VString());

// The code of the last error of the current scope, VE_OK when none.
VError GetLastError();

// Installs a fresh error context for a scope. keepForParent: the scope's errors are handed
// to the enclosing scope when it ends; silent: they are not shown to the user.
class StErrorContextInstaller {
 public:
  explicit StErrorContextInstaller(bool keepForParent = true, bool silent = false);
  // Keeps the scope's errors except those whose codes are listed.
  StErrorContextInstaller(VError filtered1, VError filtered2 = VE_OK, bool silent = false);
  ~StErrorContextInstaller();
  StErrorContextInstaller(const StErrorContextInstaller&) = delete;
  StErrorContextInstaller& operator=(const StErrorContextInstaller&) = delete;

  VErrorContext* GetContext() const { return fContext.Get(); }
  VError GetLastError() const { return fContext->GetLastErrorCode(); }
  // Forgets the scope's errors.
  void Flush() { fContext->Clear(); }

 private:
  VRefPtr<VErrorContext> fContext;
  VError fFiltered[2] = {VE_OK, VE_OK};
};

}  // namespace vkit
