// Reading the text of a variable reference ("$lines{3}", "<>list{2}{5}", "count") needs
// the tokenizer of the method code layer, which is built above this library: that layer
// installs its reader once at start-up (before other threads read it).
#pragma once

#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

struct VariableReferenceText {
  uint8_t fScope = 0;       // 0 local, 1 process, 2 interprocess
  uint8_t fName[256] = {};  // token name (length byte and bytes)
  sLONG fIndex1 = -1;
  sLONG fIndex2 = -1;
};

// 0 with the reference read; 0 with an empty name for an empty text; 77 when the text is
// no variable reference (a field, an expression, garbage); -108 when it cannot be
// tokenized.
using VariableReferenceReader = sWORD (*)(const vkit::VString& text, VariableReferenceText& out);
VariableReferenceReader GetVariableReferenceReader();
void SetVariableReferenceReader(VariableReferenceReader reader);

}  // namespace q7
