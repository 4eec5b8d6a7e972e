#include "commands/RegexCommands.h"

#include <unicode/regex.h>

#include <memory>

#include "commands/CommandArguments.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"

namespace q7 {

namespace {

// The compiled pattern of the last expression a process matched (its language context's
// regular-expression slot): a loop matching one pattern compiles it once.
class VRegexCache : public vkit::VRefCountedObject {
 public:
  // The pattern compiled for the text, or null when it is not a valid expression.
  const icu::RegexPattern* Get(const vkit::VString& text) {
    if (fPattern && fValid && fText == text) return fPattern.get();
    if (!fPattern || fText != text) {
      fText = text;
      UErrorCode status = U_ZERO_ERROR;
      UParseError parseError;
      const icu::UnicodeString source(false, text.GetCPointer(), text.GetLength());
      fPattern.reset(icu::RegexPattern::compile(source, 0, parseError, status));
      fValid = U_SUCCESS(status) && fPattern;
      if (!fValid) fPattern.reset();
    }
    return fValid ? fPattern.get() : nullptr;
  }

 private:
  vkit::VString fText;
  std::unique_ptr<icu::RegexPattern> fPattern;
  bool fValid = false;
};

const icu::RegexPattern* _CompiledPattern(runtimeq7Link* link, const vkit::VString& text,
                                          std::unique_ptr<VRegexCache>& local) {
  VDBLanguageContext* context = GetLinkContext(link);
  if (!context) {
    local = std::make_unique<VRegexCache>();
    return local->Get(text);
  }
  auto* cache = static_cast<VRegexCache*>(context->GetSlot(ESlot::RegexMatcher));
  if (!cache) {
    cache = new VRegexCache();
    context->SetSlot(ESlot::RegexMatcher, cache);
    cache->Release();  // the slot holds it
  }
  return cache->Get(text);
}

// Argument n receives the values: a scalar the whole match's, an array one per group
// (element 0 the whole match).
void _SetMatchArgument(runtimeq7Link* link, sLONG n, const std::vector<sLONG>& values) {
  if (!HasArgument(link, n) || IsStarArgument(link, n)) return;
  vkit::VRefPtr<VDataSource> target = vkit::AdoptRef(CreateWritableDataSource(link, n));
  if (!target) return;
  const uint8_t kind = target->GetValueKind();
  if (!IsArrayKind(kind)) {
    const int err = target->SetLong(values.empty() ? 0 : values[0]);
    if (err != 0) ReportDataSourceError(link, err, kCV_Long);
    return;
  }
  champvar array;
  if (NewLongArray(array, values.empty() ? 0 : sLONG(values.size()) - 1) != 0) {
    ReportNotEnoughMemory(link);
    return;
  }
  for (size_t i = 0; i < values.size(); ++i) {
    champvar element;
    BuildEmptyCV(kCV_Long, 0, element);
    element.SetLong(values[i]);
    SetArrayCVElem(array, sLONG(i), -1, element, kSetConvert);
  }
  const int err = target->SetValue(array);
  if (err != 0) ReportDataSourceError(link, err, kCV_ArrayLong);
}

}  // namespace

// Match regex: with two arguments the whole text must match; with more, the first match
// from the start position (only one beginning there with the star) and its groups'
// positions and lengths.
void do_MatchRegex(runtimeq7Link* link) {
  const vkit::VString pattern = GetStringParamOrEmpty(link, 1);
  const vkit::VString text = GetStringParamOrEmpty(link, 2);
  std::unique_ptr<VRegexCache> local;
  const icu::RegexPattern* compiled = _CompiledPattern(link, pattern, local);
  const icu::UnicodeString subject(false, text.GetCPointer(), text.GetLength());
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(compiled ? compiled->matcher(subject, status) : nullptr);
  if (matcher && U_FAILURE(status)) matcher.reset();

  if (link->fArgumentCount < 3) {
    returnBool(link, matcher && matcher->matches(status) && U_SUCCESS(status));
    return;
  }
  const bool anchored = IsStarArgument(link, 4) || IsStarArgument(link, 5) || IsStarArgument(link, 6);
  const sLONG start = GetLongParam(link, 3);
  bool found = false;
  std::vector<sLONG> positions, lengths;
  if (matcher && start >= 1 && start <= text.GetLength() + 1) {
    if (anchored) {
      matcher->region(start - 1, text.GetLength(), status);
      found = U_SUCCESS(status) && matcher->lookingAt(status);
    } else {
      found = matcher->find(start - 1, status);
    }
    found = found && U_SUCCESS(status);
    if (found) {
      for (int32_t g = 0; g <= matcher->groupCount(); ++g) {
        const int32_t from = matcher->start(g, status);
        const int32_t to = matcher->end(g, status);
        positions.push_back(from < 0 ? 0 : from + 1);
        lengths.push_back(from < 0 ? 0 : to - from);
      }
    }
  }
  _SetMatchArgument(link, 4, positions);
  _SetMatchArgument(link, 5, lengths);
  returnBool(link, found);
}

}  // namespace q7
