// Keeps the token formulas of texts evaluated again and again (per database), tokenizing
// a text only the first time it is met and dropping the least recently used formula when
// full. Formulas are shared: one dropped while a caller still holds it stays valid.
// Not locked: callers sharing a cache serialise their calls.
#pragma once

#include <functional>
#include <list>
#include <unordered_map>

#include "language/code/tokens/VQ7SharedFormula.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VDBQ7TableProxy;
class VQ7Database;

class VQ7FormulaCache : public vkit::VObject {
 public:
  // Tokenizes a text (table or null, text, database, per-call option, tokenizer option);
  // null when the text does not tokenize.
  using Tokenizer = std::function<FormulaHandle(const VDBQ7TableProxy*, const vkit::VString&, VQ7Database*,
                                                bool, bool)>;

  VQ7FormulaCache(VQ7Database* database, size_t capacity, bool tokenizerOption, Tokenizer tokenizer);

  // The formula of the text, tokenized on first use; null when it does not tokenize or
  // the capacity is 0.
  vkit::VRefPtr<VQ7SharedFormula> GetFormula(const VDBQ7TableProxy* table, const vkit::VString& text,
                                             bool perCallOption);
  // A new capacity empties the cache.
  void Resize(size_t capacity);
  size_t GetCount() const { return fMap.size(); }

 private:
  struct Hash {
    size_t operator()(const vkit::VString& s) const { return s.Hash(); }
  };
  struct Equal {
    bool operator()(const vkit::VString& a, const vkit::VString& b) const { return a.Std() == b.Std(); }
  };
  struct Entry {
    vkit::VRefPtr<VQ7SharedFormula> fFormula;
    std::list<vkit::VString>::iterator fPosition;
  };

  VQ7Database* fDatabase;
  size_t fCapacity;
  bool fTokenizerOption;
  Tokenizer fTokenizer;
  std::list<vkit::VString> fRecency;  // most recently used first
  std::unordered_map<vkit::VString, Entry, Hash, Equal> fMap;
};

}  // namespace q7
