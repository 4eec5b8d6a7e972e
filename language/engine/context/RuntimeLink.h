// The call record of one built-in command call, filled by the expression evaluator (or by
// compiled code) and handed to the language context, which dispatches it by number
// through its jump table. Handlers read their arguments and write their result through it.
#pragma once

#include "language/values/cell/ChampVar.h"

namespace vkit {
class VRefCountedObject;
}

namespace q7 {

struct calcblock;  // the calling method's frame (the interpreter's)
struct champoper_runtime;  // an operand token of the calling formula, copied for the call
class VDBLanguageContext;
class VDBQ7TableProxy;
class VDBTableContext;  // a process's context of one table (the database layer's)
class VQ7Database;

// An argument entry points either at a value cell or at an operand token of the calling
// formula; its second byte tells which. A formula argument (passed unevaluated) takes
// three entries instead: the calling formula's token list (FormulaHandle), the read
// position of the formula's first token held in the entry itself (uint16_t of the
// pointer's value), and a null entry.
using ArgumentEntry = uint8_t*;
constexpr uint8_t kArgumentValue = 0;     // an evaluated cell, to be read only
constexpr uint8_t kArgumentOperand = 1;   // an operand the command resolves itself
constexpr uint8_t kArgumentWritable = 4;  // an evaluated cell the command may overwrite

struct runtimeq7Link {
  champvar* fResult = nullptr;   // receives the result; undefined until set
  calcblock* fFrame = nullptr;   // the calling frame, or none
  ArgumentEntry* fArguments = nullptr;  // argument N is element N-1
  sLONG fArgumentCount = 0;
  sLONG fCommand = 0;            // catalogue number of the command
  sWORD fPosition = 0;           // read position in the calling formula after the name
  // The context that runs the command (filled by the context's dispatch).
  VDBLanguageContext* fContext = nullptr;

  // Argument n counted from 0: its entry's mark, and its cell (null for an operand).
  uint8_t GetArgumentMark(sLONG n) const { return fArguments[n][1]; }
  champvar* GetArgumentCell(sLONG n) const {
    return GetArgumentMark(n) == kArgumentOperand ? nullptr : reinterpret_cast<champvar*>(fArguments[n]);
  }
  champoper_runtime* GetArgumentOperand(sLONG n) const {
    return GetArgumentMark(n) == kArgumentOperand ? reinterpret_cast<champoper_runtime*>(fArguments[n]) : nullptr;
  }

  // What the call sees of its process and database, read-only. The language context is
  // the frame's, else the dispatching one; everything answers none without one.
  VDBLanguageContext* GetLanguageContext() const;
  // The table context of that table in the frame's base context, created on first use;
  // null without a base context or a table.
  VDBTableContext* GetTableContext(VDBQ7TableProxy* table) const;
  VDBTableContext* GetTableContext(sWORD tableNumber) const;
  // The database the calling method belongs to, and the one that hosts it (itself unless
  // it is a component's).
  VQ7Database* GetDatabase() const;
  VQ7Database* GetHostDatabase() const;
  // The frame's database is opened remotely (the program is a client).
  bool IsHostDatabaseRemote() const;
  // The host application database's server differs in byte order; false without one.
  bool HostDatabaseClientNeedsByteSwap() const;
  // The hierarchical-list command set of the frame's language context.
  vkit::VRefCountedObject* GetTreeCommands() const;
  // The frame's host database is the built-in dialogs database.
  bool IsDialQ7() const;
};

// A built-in command's implementation.
using LanguageHandler = void (*)(runtimeq7Link*);

// Finds (creating it when missing) the table context of a table in a process's base
// context; installed by the database layer. Without one there are no table contexts.
using TableContextFinder = VDBTableContext* (*)(void* baseContext, VDBQ7TableProxy* table);
void SetTableContextFinder(TableContextFinder finder);

}  // namespace q7
