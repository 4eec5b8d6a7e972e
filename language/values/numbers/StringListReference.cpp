#include "language/values/numbers/StringListReference.h"

#include "language/values/conversions/CellConversions.h"
#include "language/values/legacy/LocalizedTexts.h"
#include "language/values/pointers/ILanguageContext.h"
#include "language/values/variables/TokenNames.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr UniChar kLozenge = 0x25CA;

// A part of the reference: an interprocess variable's value or a number, as 16 bits.
sWORD _PartValue(ILanguageContext* context, const VString& part) {
  VIndex nameStart = 0;
  if (part.GetLength() > 2 && part[0] == '<' && part[1] == '>')
    nameStart = 2;
  else if (part.GetLength() > 1 && part[0] == kLozenge)
    nameStart = 1;
  if (nameStart == 0) return sWORD(part.GetLong());
  uint8_t name[256];
  if (!VStringToTokenName(part.GetSubString(nameStart + 1, part.GetLength() - nameStart), name)) return 0;
  const champvar* value = context->GetVariableValue(kScopeInterprocess, name, context->GetOwnerID());
  sWORD number = 0;
  if (value) CVToWord(*value, &number, false);
  return number;
}

}  // namespace

void getstrstr(ILanguageContext* context, VString& text) {
  if (!context || text.GetLength() < 3 || text[0] != ':') return;
  const std::u16string& s = text.Std();
  const size_t comma = s.find(u',', 1);
  if (comma == std::u16string::npos || comma + 1 >= s.size()) return;
  const sWORD list = _PartValue(context, text.GetSubString(2, VIndex(comma - 1)));
  const sWORD item = _PartValue(context, text.GetSubString(VIndex(comma + 2), VIndex(s.size() - comma - 1)));
  if (list == 0 || item == 0) return;
  gs(text, list, item);
}

}  // namespace q7
