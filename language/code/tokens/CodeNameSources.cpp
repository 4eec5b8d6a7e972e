// The process-wide slots of the name sources token code reads.
#include <atomic>

#include "language/code/tokens/ICodeStructure.h"
#include "language/code/tokens/ICodeSymbols.h"
#include "language/code/tokens/ILanguageCatalogue.h"

namespace q7 {

namespace {
std::atomic<ILanguageCatalogue*> gLanguageCatalogue{nullptr};
std::atomic<ICodeStructure*> gCodeStructure{nullptr};
std::atomic<ICodeSymbols*> gCodeSymbols{nullptr};
}  // namespace

ILanguageCatalogue* GetLanguageCatalogue() { return gLanguageCatalogue.load(std::memory_order_acquire); }
void SetLanguageCatalogue(ILanguageCatalogue* catalogue) { gLanguageCatalogue.store(catalogue, std::memory_order_release); }
ICodeStructure* GetCodeStructure() { return gCodeStructure.load(std::memory_order_acquire); }
void SetCodeStructure(ICodeStructure* structure) { gCodeStructure.store(structure, std::memory_order_release); }
ICodeSymbols* GetCodeSymbols() { return gCodeSymbols.load(std::memory_order_acquire); }
void SetCodeSymbols(ICodeSymbols* symbols) { gCodeSymbols.store(symbols, std::memory_order_release); }

}  // namespace q7
