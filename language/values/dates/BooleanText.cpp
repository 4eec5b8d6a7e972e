#include "language/values/dates/BooleanText.h"

#include "language/values/runtime/CommandNames.h"
#include "language/values/text/LegacyText.h"

namespace q7 {

using vkit::VString;

bool EvalBool(const VString& text) {
  VString word;
  GetLanguageCommandName(kCommandTrue, word);
  // Without a catalogue the word is empty, and an empty text must not read as true.
  return !word.IsEmpty() && text.EqualToString(word);
}

void evalbool(const unsigned char* pascalText, short* outValue) {
  if (!outValue) return;
  *outValue = pascalText && EvalBool(MacPStringToVString(pascalText)) ? 1 : 0;
}

void strbool(short value, unsigned char* pascalText) {
  if (!pascalText) return;
  VString word;
  GetLanguageCommandName(value ? kCommandTrue : kCommandFalse, word);
  VStringToMacPString(word, pascalText, 81);
}

}  // namespace q7
