#include "language/engine/interpreter/VContextInterpreterServices.h"

#include "app/processes/VQ7Scheduler.h"
#include "app/processes/VQ7TaskConcrete.h"
#include "app/processes/VQ7TaskManager.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/engine/interpreter/Interpreter.h"
#include "language/engine/interpreter/Runtimeq7.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/tasks/VTaskMgr.h"

namespace q7 {

namespace {
constexpr uint32_t kStatementsPerClockRead = 64;  // a power of two
// Statements run on this thread since the clock was last read (cooperative processes share
// the main thread, and the count with it).
thread_local uint32_t tStatements = 0;
}  // namespace

VContextInterpreterServices* VContextInterpreterServices::Get() {
  static VContextInterpreterServices sServices;
  return &sServices;
}

bool VContextInterpreterServices::ExecuteCommand(runtimeq7Link& link) {
  if (!link.fFrame && !link.fContext) return false;
  // The context raises 33 itself for a number without a command.
  runtimeq7(link);
  return true;
}

sWORD VContextInterpreterServices::CallProjectMethod(VDBLanguageContext* context, const vkit::VString& name,
                                                     sLONG count, champvar* params) {
  return context->ExamineCallError(context->ExecuteRunnableProjectMethod(name, count, params));
}

sWORD VContextInterpreterServices::CallProjectMethodAt(VDBLanguageContext* context, VMethodCallSite& site,
                                                       const vkit::VString& name, sLONG count, champvar* params) {
  return context->ExamineCallError(context->ExecuteRunnableProjectMethod(name, count, params, site));
}

void VContextInterpreterServices::ErrorRaised(VDBLanguageContext* context, sWORD number) {
  // The interpreter's errors go where the commands' go: the task's error stack, which the
  // context examines (the error method reads what it copied).
  SyntaxError(context, number, 0);
  context->CheckErrorStack(false);
}

void VContextInterpreterServices::ArgumentKindsError(VDBLanguageContext* context, sWORD number,
                                                     const uint8_t* expectedKinds, size_t count) {
  SyntaxError(context, number, expectedKinds, count);
  context->CheckErrorStack(false);
}

bool VContextInterpreterServices::IsOnErrorCallbackEnabled(VDBLanguageContext* context) {
  return context->IsOnErrorCallbackEnabled();
}

void VContextInterpreterServices::ExecuteOnErrorCallback(VDBLanguageContext* context, sWORD error, sLONG) {
  context->RunErrorMethod(error);
}

void VContextInterpreterServices::CheckTaskThingsToDo(VDBLanguageContext*) {
  // An abort request reaches the context through the process (the loop then stops). A
  // cooperative process then lets the others have their turn: the scheduler switches only
  // once the process's time slice is used up. The clock that decides it is read every
  // kStatementsPerClockRead statements only (a clock read costs more than a simple
  // statement): a batch of statements stays far below a millisecond, so a turn ends at
  // most that much after its slice. The request word is still read every statement.
  VQ7TaskConcrete* process = GetCurrentQ7Task();
  if (!process) return;
  process->CheckThingsToDo();
  if (process->IsPreemptive()) return;
  if (VQ7Scheduler::Get()) {
    if ((++tStatements & (kStatementsPerClockRead - 1)) != 0) return;
    if (!VQ7Scheduler::IsTurnOver()) return;
  }
  vkit::VTaskMgr::Get()->Yield();
}

VTaskCheck VContextInterpreterServices::DescribeTaskCheck(VDBLanguageContext*) {
  // What CheckTaskThingsToDo does when the request word is clear and no clock is due:
  // nothing without a process; nothing for a preemptive one; for a cooperative one under
  // the scheduler, the count. A cooperative process without a scheduler yields every
  // statement: the call each time.
  VTaskCheck check;
  VQ7TaskConcrete* process = GetCurrentQ7Task();
  check.fCallEveryStatement = false;
  if (!process) return check;
  check.fRequests = &process->GetRequestWord();
  if (process->IsPreemptive()) return check;
  if (!VQ7Scheduler::Get()) {
    check.fCallEveryStatement = true;
    return check;
  }
  check.fStatements = &tStatements;
  check.fClockMask = kStatementsPerClockRead - 1;
  return check;
}

}  // namespace q7
