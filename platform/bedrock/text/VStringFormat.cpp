// VString::Format: fills "{name}" placeholders from a value bag's attributes.
#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/values/VValueBag.h"

namespace vkit {

void VString::Format(const VValueBag& values) {
  // One pass into a new text: inserted values are never scanned again, so a value that
  // itself holds "{...}" stays as it is.
  std::u16string out;
  out.reserve(fString.size());
  size_t i = 0;
  VString name, value;
  while (i < fString.size()) {
    size_t open = fString.find(u'{', i);
    if (open == std::u16string::npos) break;
    size_t close = fString.find_first_of(u"{}", open + 1);
    if (close == std::u16string::npos) break;
    if (fString[close] == u'{') {  // "{{name}": the inner brace starts the placeholder
      out.append(fString, i, close - i);
      i = close;
      continue;
    }
    out.append(fString, i, open - i);
    name.StdForModify().assign(fString, open + 1, close - open - 1);
    if (const VValueSingle* v = values.GetAttribute(name)) {
      v->GetString(value);
      out.append(value.Std());
    } else {
      out.append(fString, open, close - open + 1);  // unknown names stay as they are
    }
    i = close + 1;
  }
  out.append(fString, i, std::u16string::npos);
  fString.swap(out);
}

}  // namespace vkit
