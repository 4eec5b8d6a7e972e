#include "commands/TextCommands.h"

#include <unicode/brkiter.h>

#include <algorithm>
#include <memory>

#include "commands/CommandArguments.h"
#include "commands/ModeText.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/context/VDBLanguageRoot.h"
#include "language/values/arrays/ArrayStorage.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/arrays/TextChars.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/dates/DateFormat.h"
#include "language/values/dates/DurationFormat.h"
#include "language/values/numbers/ContextFormats.h"
#include "language/values/numbers/NumberParsing.h"
#include "language/values/numbers/NumberText.h"
#include "language/values/text/LegacyText.h"
#include "platform/bedrock/text/VCollator.h"
#include "platform/bedrock/text/VIntlMgr.h"
#include "platform/bedrock/time/VDuration.h"

namespace q7 {

namespace {

constexpr sLONG kAllOccurrences = 2147483647;

// The collator of the calling process (the database's comparison settings).
const vkit::VCollator* _Collator(runtimeq7Link* link) {
  VDBLanguageContext* context = GetLinkContext(link);
  if (const vkit::VCollator* collator = context ? context->GetCollator() : nullptr) return collator;
  return vkit::VIntlMgr::GetDefaultMgr()->GetCollator();
}

// The 0-based position of what in text from `from`, exact code units or collated, with the
// length matched in text; -1 when absent.
sLONG _Find(const vkit::VCollator* collator, const vkit::VString& text, sLONG from, const vkit::VString& what,
            bool exact, sLONG& outLength) {
  if (exact) {
    const std::u16string_view t(reinterpret_cast<const char16_t*>(text.GetCPointer()), size_t(text.GetLength()));
    const std::u16string_view w(reinterpret_cast<const char16_t*>(what.GetCPointer()), size_t(what.GetLength()));
    const size_t at = t.find(w, size_t(from));
    outLength = what.GetLength();
    return at == std::u16string_view::npos ? -1 : sLONG(at);
  }
  vkit::VIndex length = 0;
  const vkit::VIndex at = collator->FindString(text.GetCPointer() + from, text.GetLength() - from,
                                               what.GetCPointer(), what.GetLength(), false, &length);
  outLength = length;
  return at < 0 ? -1 : sLONG(at) + from;
}

}  // namespace

// Length: UTF-16 code units in the Unicode language mode, bytes of the legacy text
// otherwise.
void do_longueur(runtimeq7Link* link) {
  const bool unicode = IsUnicodeMode(link);
  sLONG length = 0;
  int err;
  if (const champvar* cell = GetValueArgument(link, 1)) {
    err = GetCVCharLength(*cell, length, unicode);  // read where it is: texts can be long
  } else {
    champvar value;
    value.fKind = kCV_Undefined;
    GetParamCV(link, 1, value);
    err = GetCVCharLength(value, length, unicode);
    effcv(value);
  }
  if (err != kDS_OK) {
    ReportDataSourceError(link, err, unicode ? kCV_Unicode : kCV_Text);
    length = 0;
  }
  returnLong(link, length);
}

// String: the text of a value by its kind, with an optional format.
void do_chaine(runtimeq7Link* link) {
  const uint8_t kind = GetParamKind(link, 1);
  vkit::VString text, format;
  const bool formatted = GetStringOptParam(link, 2, format) && !format.IsEmpty();
  switch (kind) {
    case kCV_String:
    case kCV_StrFix:
    case kCV_Text:
    case kCV_Unicode: GetStringParam(link, 1, text); break;
    case kCV_Real:
    case kCV_Short:
    case kCV_Long:
    case kCV_Long8: {
      const Real value = GetRealParam(link, 1);
      if (kind == kCV_Real) strreel(value, text);
      else text = vkit::VString(std::to_string(sLONG8(value)).c_str());
      if (formatted) TransUsing(GetLinkContext(link), text, format, kind == kCV_Real ? &value : nullptr);
      break;
    }
    case kCV_Date: {
      datum date;
      GetDateParam(link, 1, date);
      sLONG style = 1, seconds = 0;
      if (HasArgument(link, 2)) style = GetLongParam(link, 2);
      GetLongOptParam(link, 3, seconds);
      FormatQ7Date(date, int(seconds), int(style), text);
      break;
    }
    case kCV_Time: {
      sLONG style = 1;
      if (HasArgument(link, 2)) style = GetLongParam(link, 2);
      FormatVDuration(vkit::VDuration(sLONG8(GetTimeParam(link, 1)) * 1000), style, text);
      break;
    }
    case kCV_Boolean: text = vkit::VString(GetBoolParam(link, 1) ? "True" : "False"); break;
    case kCV_Null: text = vkit::VString("null"); break;
    default: zsyntax(54, link); return;
  }
  returnString(link, text);
}

// Num: a text parsed as a number (argument 2 names the decimal separator), a number as it
// is, a Boolean as 1 or 0.
void do_num(runtimeq7Link* link) {
  const uint8_t kind = GetParamKind(link, 1);
  Real value = 0;
  if (kind == kCV_Text || kind == kCV_Unicode || kind == kCV_String || kind == kCV_StrFix) {
    vkit::VString separator;
    GetStringOptParam(link, 2, separator);
    value = EvalReal(GetStringParamOrEmpty(link, 1), separator.IsEmpty() ? vkit::UniChar(0) : separator[0]);
  } else if (kind == kCV_Boolean) {
    value = GetBoolParam(link, 1) ? 1 : 0;
  } else {
    value = GetRealParam(link, 1);
  }
  returnReal(link, value);
}

// Substring: start below 1 counts from 1; the count is cut to the end of the text.
void do_sous_chaine(runtimeq7Link* link) {
  VModeText text(link, 1);
  if (!text.IsRead()) return;
  const sLONG n = text.GetLength();
  const sLONG start = std::max<sLONG>(GetLongParam(link, 2), 1);
  sLONG count = n;
  if (HasArgument(link, 3)) count = GetLongParam(link, 3);
  count = std::min(count, n + 1 - start);
  if (start > n || count <= 0) text.Return(vkit::VString());
  else text.Return(text.Get().GetSubString(start, count));
}

// Uppercase and Lowercase; with the star accented letters keep their accents.
void do_majminus(runtimeq7Link* link) {
  VModeText text(link, 1);
  if (!text.IsRead()) return;
  vkit::VString converted = text.Get();
  vkit::VIntlMgr::GetDefaultMgr()->ToUpperLowerCase(converted, link->fCommand == 13, IsStarArgument(link, 2));
  text.Return(converted);
}

// Position: collated (the matched length may differ from the searched text's) or, with
// the star, exact.
void do_position(runtimeq7Link* link) {
  const vkit::VString what = GetStringParamOrEmpty(link, 1);
  const vkit::VString text = GetStringParamOrEmpty(link, 2);
  bool exact = false;
  sLONG start = 1;
  sLONG lengthArgument = 0;
  for (sLONG n = 3; n <= link->fArgumentCount; ++n) {
    if (IsStarArgument(link, n)) exact = true;
    else if (n == 3) start = std::max<sLONG>(GetLongParam(link, 3), 1);
    else if (n == 4) lengthArgument = 4;
  }
  sLONG position = 0, found = 0;
  if (!what.IsEmpty() && !text.IsEmpty()) {
    if (text.GetLength() >= start) {
      const sLONG at = _Find(_Collator(link), text, start - 1, what, exact, found);
      if (at >= 0) position = at + 1;
      else found = 0;
    }
    if (lengthArgument) SetLongParam(link, lengthArgument, found);
  }
  returnLong(link, position);
}

// Char: one UTF-16 unit (none above 65533); in the legacy mode the byte of a code below 256.
void do_carac(runtimeq7Link* link) {
  const sLONG code = GetLongParam(link, 1);
  vkit::VString text;
  if (IsUnicodeMode(link)) {
    if (code >= 0 && code <= 65533) text.AppendUniChar(vkit::UniChar(code & 0xFFFF));
    returnString(link, text);
    return;
  }
  if (code >= 0 && code < 256) {
    const uint8_t byte = uint8_t(code);
    SetResultMacBytes(link, &byte, 1);
  } else {
    SetResultMacBytes(link, nullptr, 0);
  }
}

// Character code: the first UTF-16 unit, or the first legacy byte.
void do_ascii(runtimeq7Link* link) {
  VModeText text(link, 1);
  sLONG code = 0;
  if (text.IsRead() && text.GetLength() > 0) code = IsUnicodeMode(link) ? text.Get()[0] : text.GetFirstByte();
  returnLong(link, code);
}

void do_insertstring(runtimeq7Link* link) {
  VModeText text(link, 1);
  if (!text.IsRead()) return;
  const vkit::VString inserted = GetStringParamOrEmpty(link, 2);
  const sLONG position = GetLongParam(link, 3);
  vkit::VString result = text.Get();
  if (!inserted.IsEmpty()) {
    const sLONG n = result.GetLength();
    if (position > n) result += inserted;
    else result.Insert(inserted, std::max<sLONG>(position, 1));
    // A legacy text keeps at most 31999 bytes: a longer result leaves it as it was.
    if (!text.IsUnicode() && result.GetLength() > kMaxLegacyTextSize - 1) result = text.Get();
  }
  text.Return(result);
}

void do_deletestring(runtimeq7Link* link) {
  VModeText text(link, 1);
  if (!text.IsRead()) return;
  vkit::VString result = text.Get();
  const sLONG n = result.GetLength();
  sLONG start = GetLongParam(link, 2);
  if (start < 1) start = 1;
  if (start > n) start = n + 1;
  const sLONG count = std::min(std::max<sLONG>(GetLongParam(link, 3), 0), n + 1 - start);
  if (start <= n && count >= 1) result.Remove(start, count);
  text.Return(result);
}

// Replace string: the first count occurrences (all by default), collated or, with the
// star, exact.
void do_replacestring(runtimeq7Link* link) {
  VModeText text(link, 1);
  if (!text.IsRead()) return;
  const vkit::VString old = GetStringParamOrEmpty(link, 2);
  const vkit::VString replacement = GetStringParamOrEmpty(link, 3);
  sLONG count = kAllOccurrences;
  bool exact = IsStarArgument(link, 5);
  if (IsStarArgument(link, 4)) exact = true;
  else if (HasArgument(link, 4)) count = GetLongParam(link, 4);
  const vkit::VString& source = text.Get();
  if (source.GetLength() < old.GetLength() || old.IsEmpty() || count <= 0) {
    text.Return(source);
    return;
  }
  const vkit::VCollator* collator = _Collator(link);
  vkit::VString result;
  sLONG from = 0;
  for (sLONG done = 0; done < count; ++done) {
    sLONG matched = 0;
    const sLONG at = _Find(collator, source, from, old, exact, matched);
    if (at < 0 || matched <= 0) break;
    result.AppendUniChars(source.GetCPointer() + from, at - from);
    result += replacement;
    from = at + matched;
    if (from >= source.GetLength()) break;
  }
  result.AppendUniChars(source.GetCPointer() + from, source.GetLength() - from);
  text.Return(result);
}

// Change string: overwrites from the position on, never past the end.
void do_changechar(runtimeq7Link* link) {
  VModeText text(link, 1);
  if (!text.IsRead()) return;
  const vkit::VString replacement = GetStringParamOrEmpty(link, 2);
  const sLONG position = GetLongParam(link, 3);
  vkit::VString result = text.Get();
  const sLONG n = result.GetLength();
  if (position > 0 && position <= n) {
    const sLONG count = std::min(replacement.GetLength(), n - position + 1);
    for (sLONG i = 0; i < count; ++i) result.SetUniChar(position + i, replacement[i]);
  }
  text.Return(result);
}

// The legacy case conversion: Unicode texts are returned as they are, legacy ones empty.
void do_convertcase(runtimeq7Link* link) {
  const vkit::VString text = GetStringParamOrEmpty(link, 1);
  GetShortParam(link, 2);
  GetLongParam(link, 3);
  if (IsUnicodeMode(link)) returnString(link, text);
  else SetResultMacBytes(link, nullptr, 0);
}

// In-place concatenation: every value's text appended to the variable's text.
void do_ConcatString(runtimeq7Link* link) {
  vkit::VRefPtr<VDataSource> target = vkit::AdoptRef(CreateWritableDataSource(link, 1));
  if (!target) return;
  vkit::VString text;
  const uint8_t kind = target->GetValueKind();
  if (kind == kCV_Text || kind == kCV_Unicode || kind == kCV_String || kind == kCV_StrFix) target->GetString(text);
  for (sLONG n = 2; n <= link->fArgumentCount; ++n) {
    champvar value;
    GetParamCV(link, n, value);
    vkit::VString piece;
    switch (value.GetKind()) {
      case kCV_Boolean: piece = vkit::VString(value.GetBool() ? "true" : "false"); break;
      case kCV_Real:
      case kCV_Short:
      case kCV_Long:
      case kCV_Long8: {
        Real number = 0;
        CVToReal(value, &number, false);
        strreel(number, piece, true);  // the XML form: a dot, whatever the settings
        break;
      }
      default: CVToString(value, piece); break;
    }
    effcv(value);
    text += piece;
  }
  const int err = target->SetString(text);
  if (err != 0) ReportDataSourceError(link, err, IsUnicodeMode(link) ? kCV_Unicode : kCV_Text);
}

namespace {

// The words of the text (ICU word boundaries) into the text array of argument 2; with the
// star in argument 3 a word already there is not added again.
void _GetKeywords(runtimeq7Link* link, const vkit::VString& text) {
  const bool unicode = IsUnicodeMode(link);
  const bool unique = IsStarArgument(link, 3);
  champvar words;
  if (NewArray(words, unicode ? kCV_ArrayUnicode : kCV_ArrayText, 0, 0) != 0) {
    ReportNotEnoughMemory(link);
    return;
  }
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> breaker(icu::BreakIterator::createWordInstance(icu::Locale::getDefault(), status));
  if (breaker && U_SUCCESS(status)) {
    const icu::UnicodeString source(false, text.GetCPointer(), text.GetLength());
    breaker->setText(source);
    int32_t start = breaker->first();
    for (int32_t end = breaker->next(); end != icu::BreakIterator::DONE; start = end, end = breaker->next()) {
      if (breaker->getRuleStatus() == UBRK_WORD_NONE) continue;
      const vkit::VString word(text.GetCPointer() + start, end - start);
      if (unique) {
        bool present = false;
        for (sLONG i = 1; i <= words.GetCount() && !present; ++i) {
          vkit::VString existing;
          GetStringFromArray(words, i, existing);
          present = existing == word;
        }
        if (present) continue;
      }
      AddStringToArray(words, word);
    }
  }
  vkit::VRefPtr<VDataSource> target = vkit::AdoptRef(CreateWritableDataSource(link, 2));
  if (!target) {
    effcv(words);
    return;
  }
  const int err = target->SetValue(words);
  if (err != 0) ReportDataSourceError(link, err, unicode ? kCV_ArrayUnicode : kCV_ArrayText);
}

}  // namespace

void do_GetTextKeywords(runtimeq7Link* link) { _GetKeywords(link, GetStringParamOrEmpty(link, 1)); }

// A picture's keywords: pictures carry no keyword metadata yet, so the array is emptied.
void do_GetPictureKeywords(runtimeq7Link* link) { _GetKeywords(link, vkit::VString()); }

}  // namespace q7
