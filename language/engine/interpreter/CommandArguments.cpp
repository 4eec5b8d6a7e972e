#include "language/engine/interpreter/CommandArguments.h"

#include <cstring>

#include "language/engine/context/VDBLanguageContext_interpreted.h"
#include "language/engine/interpreter/CellFree.h"

namespace q7 {

CommandArguments::~CommandArguments() {
  // By origin, not by the entries' marks: a handler may have written into its cells.
  for (int i = 0; i < fCount; ++i) {
    uint8_t* entry = fEntries[i];
    switch (fOrigins[i]) {
      case kCellInPlace: FreeCell(*reinterpret_cast<champvar*>(entry)); break;
      case kCellPooled: fPool->FreeChampvar(reinterpret_cast<champvar*>(entry)); break;
      case kCellHeap: {
        auto* cell = reinterpret_cast<champvar*>(entry);
        FreeCell(*cell);
        delete cell;
        break;
      }
      case kTokenHeap: delete reinterpret_cast<champoper_runtime*>(entry); break;
      case kTokenInPlace:  // tokens own nothing
      case kFormulaPart: break;
    }
  }
}

bool CommandArguments::_Reserve(int more) {
  if (fCount + more <= fCapacity) return true;
  if (fCount + more > kRoom) return false;
  // One step to the bound: a call rarely has more than the entries held in place.
  auto entries = std::make_unique<ArgumentEntry[]>(kRoom);
  auto origins = std::make_unique<Origin[]>(kRoom);
  std::memcpy(entries.get(), fEntries, sizeof(ArgumentEntry) * size_t(fCount));
  std::memcpy(origins.get(), fOrigins, sizeof(Origin) * size_t(fCount));
  fHeapEntries = std::move(entries);
  fHeapOrigins = std::move(origins);
  fEntries = fHeapEntries.get();
  fOrigins = fHeapOrigins.get();
  fCapacity = kRoom;
  return true;
}

void CommandArguments::_Add(uint8_t* entry, Origin origin) {
  fEntries[fCount] = entry;
  fOrigins[fCount] = origin;
  ++fCount;
}

champvar* CommandArguments::_NewCell(Origin* origin) {
  if (fCellsInUse < kInlineCells) {
    *origin = kCellInPlace;
    return &fCells[fCellsInUse++];
  }
  if (fPool) {
    *origin = kCellPooled;
    return fPool->AllocateChampvar();
  }
  *origin = kCellHeap;
  return new champvar;
}

bool CommandArguments::AddValue(champvar& value) {
  if (!_Reserve(1)) return false;
  Origin origin;
  champvar* cell = _NewCell(&origin);
  copy2cv(value, *cell);
  cell->fFlag = kArgumentValue;
  value.fKind = kCV_Undefined;
  value.fFlag = 0;
  _Add(reinterpret_cast<uint8_t*>(cell), origin);
  return true;
}

champoper_runtime* CommandArguments::NewOperand() {
  if (!_Reserve(1)) return nullptr;
  if (fTokensInUse < kInlineTokens) return new (&fTokens[fTokensInUse++].fToken) champoper_runtime();
  return new champoper_runtime();
}

void CommandArguments::AddOperand(champoper_runtime* token) {
  token->fBytes[1] = kArgumentOperand;
  const bool inPlace = _InPlace(token);
  _Add(token->fBytes, inPlace ? kTokenInPlace : kTokenHeap);
}

void CommandArguments::DropOperand(champoper_runtime* token) {
  if (!token) return;
  if (_InPlace(token)) {
    if (token == &fTokens[fTokensInUse - 1].fToken) --fTokensInUse;
  } else {
    delete token;
  }
}

bool CommandArguments::AddFormula(FormulaHandle formula, short position) {
  if (!_Reserve(3)) return false;
  _Add(reinterpret_cast<uint8_t*>(formula), kFormulaPart);
  _Add(reinterpret_cast<uint8_t*>(uintptr_t(uint16_t(position))), kFormulaPart);
  _Add(nullptr, kFormulaPart);
  return true;
}

}  // namespace q7
