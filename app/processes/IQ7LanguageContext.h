// What the process layer asks of a process's language context (the language engine's
// per-process context). The engine implements it; the process layer holds one per process.
#pragma once

#include "platform/bedrock/kernel/VObject.h"

namespace q7 {

class IQ7Database;
class IQ7MethodInfo;
class IQ7ParameterList;
class VQ7SemaphoreList;

class IQ7LanguageContext : public vkit::VRefCountedObject {
 public:
  // Unwinds the running method (true) at its next statement.
  virtual void Abort(bool unwind) = 0;
  virtual bool IsAborting() const = 0;
  // Starts tracing so that the debugger stops at the next statement (reason 0 at start, 2
  // on request).
  virtual void Trace(vkit::sLONG reason) = 0;
  // Back to the idle state after a body (count 1).
  virtual void Reset(vkit::sLONG count) = 0;
  virtual void HideDebugWindow() = 0;
  // The database engine releases what the process's engine context holds.
  virtual void SyncThingsToForget() = 0;
  virtual void ReleaseComponentContexts() = 0;
  // Disposes of the context before its last release.
  virtual void Dispose() = 0;

  // Runs a project method with the list's parameters; errors go to the error stack.
  virtual void ExecuteProjectMethod(IQ7MethodInfo* method, IQ7ParameterList* parameters, void* formContext) = 0;
  // Handles the pending errors and answers the code of the last one, 0 for none.
  virtual vkit::sWORD CheckErrorStack(bool show) = 0;
  virtual bool IsOnErrorCallbackEnabled() const = 0;

  // The database of the context's language root (borrowed).
  virtual IQ7Database* GetRootDatabase() const = 0;
  // The named-semaphore list of the context's language root (none when it has none).
  virtual VQ7SemaphoreList* GetSemaphoreList() const = 0;
  // The root's host database is a remote client's database.
  virtual bool IsHostDatabaseRemote() const = 0;
};

}  // namespace q7
