// What the interpreter asks of the layers around it: built-in commands by number, project
// methods by name, plug-in commands, named constants, fields, and the error method. The
// language context answers it (VContextInterpreterServices, the program's default); tests
// may install their own. Every operation has a neutral answer so that an implementation
// overrides only what it serves.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "language/code/tokens/VQ7Tokens.h"
#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

class VDBLanguageContext;
class IStatementTrace;
class VQ7Tokens;
struct VMethodCallSite;
struct runtimeq7Link;

// What a statement loop needs to do CheckTaskThingsToDo's common case inline: the check is
// called only when the request word is set or the statement count reaches a multiple of
// the clock period; otherwise the loop counts the statement itself. Good for the process
// that asked, for as long as it runs the loop.
struct VTaskCheck {
  bool fCallEveryStatement = true;                  // no cheaper form: the call each time
  const std::atomic<sLONG>* fRequests = nullptr;    // the process's request word, if any
  uint32_t* fStatements = nullptr;                  // the services' count, if counted
  uint32_t fClockMask = 0;                          // the clock period less one (a power of two)
  // Set by the statement loop, not the services: the statement trace of the run's context.
  // With one, every statement takes the slow way (fCallEveryStatement is set) and
  // fServicesEveryStatement keeps what the services said.
  IStatementTrace* fTrace = nullptr;
  bool fServicesEveryStatement = true;
};

// Sees every statement a statement loop runs, before it runs: every line that does
// something (a condition, a statement, a loop's line), in every method, whichever form
// runs it. Lines that do nothing (comments, empty lines, End if, End case, an Else or a
// branch reached after its block ran) are passed over.
class IStatementTrace {
 public:
  virtual ~IStatementTrace() = default;
  virtual void Statement(VDBLanguageContext* context, const VQ7Tokens* code, sLONG line) = 0;
};

class IInterpreterServices {
 public:
  virtual ~IInterpreterServices() = default;

  // Runs built-in command link.fCommand (the jump table's work); false when the number
  // names no command (the interpreter then raises 33).
  virtual bool ExecuteCommand(runtimeq7Link&) { return false; }
  // The compiled prototype (SYNT form) that says how command number's arguments are read;
  // null for none (nothing is read). By default the program's catalogue's.
  virtual const uint8_t* GetCommandPrototype(sLONG number);
  // A command's argument matched no node of its prototype: error number (59) with the
  // type codes of the nodes tried, the kinds expected. By default the plain error.
  virtual void ArgumentKindsError(VDBLanguageContext* context, sWORD number, const uint8_t* expectedKinds,
                                  size_t count);

  // Calls a project method by name with the parameter cells (cell 0 receives the
  // result, cells 1..count are $1..$n): 0 or the error that stopped it. By default the
  // method found by FindProjectMethod runs in the caller's context.
  virtual sWORD CallProjectMethod(VDBLanguageContext* context, const vkit::VString& name, sLONG count,
                                  champvar* params);
  // The same from a call site of compiled code, which may keep what the call found (see
  // VMethodCallSite). By default CallProjectMethod.
  virtual sWORD CallProjectMethodAt(VDBLanguageContext* context, VMethodCallSite& site, const vkit::VString& name,
                                    sLONG count, champvar* params) {
    return CallProjectMethod(context, name, count, params);
  }
  // The code of a project method by name (a reference for the caller), or none.
  virtual vkit::VRefPtr<VQ7Tokens> FindProjectMethod(VDBLanguageContext*, const vkit::VString&) { return {}; }

  // A plug-in command by name: 0 done, 21 unknown command, 40 no result where one is
  // asked. `result` is null when the call is a statement.
  virtual sWORD CallPluginCommand(VDBLanguageContext*, const vkit::VString&, champvar*, sLONG, champvar*) {
    return 21;
  }
  // Whether the plug-in command has a result (used to drop the operator before one that
  // has none, as a statement inside an expression).
  virtual bool PluginCommandHasResult(VDBLanguageContext*, const vkit::VString&) { return true; }

  // A named constant's value; false when unknown.
  virtual bool GetConstantValue(VDBLanguageContext*, const vkit::VString&, champvar&) { return false; }

  // Fields of the current record: reading (false: no such field, the value undefined)
  // and storing (0, or a record result: -2 kind refused, -7 index out of range).
  virtual bool ReadField(VDBLanguageContext*, sWORD /*table*/, sWORD /*field*/, champvar&) { return false; }
  virtual int WriteField(VDBLanguageContext*, sWORD /*table*/, sWORD /*field*/, champvar&) { return 0; }

  // A language error was raised (the error stack examination of the context).
  virtual void ErrorRaised(VDBLanguageContext*, sWORD /*number*/) {}

  // The error method: whether one is installed, and running it for an error raised at a
  // line; the interpreter clears the error afterwards.
  virtual bool IsOnErrorCallbackEnabled(VDBLanguageContext*) { return false; }
  virtual void ExecuteOnErrorCallback(VDBLanguageContext*, sWORD /*error*/, sLONG /*line*/) {}

  // Once per statement: the process's requests (abort, freeze) and the task switch.
  virtual void CheckTaskThingsToDo(VDBLanguageContext*) {}
  // How CheckTaskThingsToDo decides for the calling process (see VTaskCheck). By default
  // it is called every statement.
  virtual VTaskCheck DescribeTaskCheck(VDBLanguageContext*) { return {}; }
};

// The installed services (by default the language context's).
IInterpreterServices* GetInterpreterServices();
// Installs services for the program (null: the default ones again); returns the previous
// ones, null for the default. Not owned.
IInterpreterServices* SetInterpreterServices(IInterpreterServices* services);

}  // namespace q7
