// The argument entries of one built-in command call as the call record hands them to the
// handler: value cells (second byte 0) and operand tokens (second byte 1), and the three
// entries of an unevaluated formula. The storage lives on the caller's stack for the
// common case: the first entries, cells and tokens are held in place; more come from the
// interpreted context's cell pool or the heap, up to the bound of entries a call can have.
// Everything is freed with the object.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

#include "language/code/tokens/TokenFormula.h"
#include "language/engine/context/RuntimeLink.h"
#include "language/values/arrays/VarDef.h"
#include "language/values/cell/ChampVar.h"

namespace q7 {

class VDBLanguageContext_interpreted;

class CommandArguments {
 public:
  // Once this many entries are held, no further argument is taken.
  static constexpr int kMaxEntries = 128;

  // pool: where cells beyond the ones held in place come from (the heap without one).
  explicit CommandArguments(VDBLanguageContext_interpreted* pool) : fPool(pool) {}
  ~CommandArguments();
  CommandArguments(const CommandArguments&) = delete;
  CommandArguments& operator=(const CommandArguments&) = delete;

  int GetCount() const { return fCount; }
  ArgumentEntry* GetEntries() { return fEntries; }
  bool IsFull() const { return fCount >= kMaxEntries; }

  // A value cell entry that takes the value (left undefined); false when no room.
  bool AddValue(champvar& value);
  // A cleared operand token to fill; it becomes an entry with AddOperand (marked as an
  // operand then) or is given back with DropOperand. Null when no room.
  champoper_runtime* NewOperand();
  void AddOperand(champoper_runtime* token);
  void DropOperand(champoper_runtime* token);
  // The three entries of a formula: the token list, the read position of its first token
  // (held in the entry itself) and a null entry.
  bool AddFormula(FormulaHandle formula, short position);

 private:
  enum Origin : uint8_t { kCellInPlace, kCellPooled, kCellHeap, kTokenInPlace, kTokenHeap, kFormulaPart };
  static constexpr int kRoom = kMaxEntries + 2;  // a formula takes three at once
  static constexpr int kInlineEntries = 16;
  static constexpr int kInlineCells = 4;
  static constexpr int kInlineTokens = 2;

  bool _Reserve(int more);
  void _Add(uint8_t* entry, Origin origin);
  champvar* _NewCell(Origin* origin);
  bool _InPlace(const champoper_runtime* token) const {
    for (const TokenSlot& slot : fTokens)
      if (token == &slot.fToken) return true;
    return false;
  }

  VDBLanguageContext_interpreted* fPool;
  int fCount = 0;
  int fCapacity = kInlineEntries;
  ArgumentEntry* fEntries = fInlineEntries;
  Origin* fOrigins = fInlineOrigins;
  std::unique_ptr<ArgumentEntry[]> fHeapEntries;
  std::unique_ptr<Origin[]> fHeapOrigins;
  int fCellsInUse = 0;
  int fTokensInUse = 0;
  ArgumentEntry fInlineEntries[kInlineEntries];
  Origin fInlineOrigins[kInlineEntries];
  champvar fCells[kInlineCells];
  // Tokens are cleared when taken, not when the object is made.
  union TokenSlot {
    TokenSlot() {}
    champoper_runtime fToken;
  };
  TokenSlot fTokens[kInlineTokens];
};

}  // namespace q7
