#include "language/code/tokens/VQ7FormulaCache.h"

#include "language/code/tokens/ICodeStructure.h"

namespace q7 {

VQ7FormulaCache::VQ7FormulaCache(VQ7Database* database, size_t capacity, bool tokenizerOption, Tokenizer tokenizer)
    : fDatabase(database), fCapacity(capacity), fTokenizerOption(tokenizerOption), fTokenizer(std::move(tokenizer)) {}

vkit::VRefPtr<VQ7SharedFormula> VQ7FormulaCache::GetFormula(const VDBQ7TableProxy* table, const vkit::VString& text,
                                                            bool perCallOption) {
  if (fCapacity == 0 || !fTokenizer) return {};
  // The same text in two tables, or with and without the option, is two entries.
  vkit::VString key(text);
  if (table) {
    key.AppendUniChar(u'\r');
    if (const ICodeStructure* structure = GetCodeStructure()) {
      vkit::VString name;
      structure->GetDecoratedTableName(table, false, name);
      key.AppendString(name);
    }
  }
  if (perCallOption) key.StdForModify().append(u"\r*");

  if (auto found = fMap.find(key); found != fMap.end()) {
    fRecency.splice(fRecency.begin(), fRecency, found->second.fPosition);
    return found->second.fFormula;
  }
  FormulaHandle formula = fTokenizer(table, text, fDatabase, perCallOption, fTokenizerOption);
  if (!formula) return {};
  vkit::VRefPtr<VQ7SharedFormula> shared;
  shared.Adopt(new VQ7SharedFormula(formula));
  if (fMap.size() >= fCapacity) {
    fMap.erase(fRecency.back());
    fRecency.pop_back();
  }
  fRecency.push_front(key);
  fMap.emplace(std::move(key), Entry{shared, fRecency.begin()});
  return shared;
}

void VQ7FormulaCache::Resize(size_t capacity) {
  if (capacity == fCapacity) return;
  fMap.clear();
  fRecency.clear();
  fCapacity = capacity;
}

}  // namespace q7
