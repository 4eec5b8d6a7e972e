// The language's operator and separator strings and its control-flow keywords. The
// strings are program-wide Pascal strings in the Mac code page (a length byte and at most
// three characters), read by the tokenizer and the parser once LoadOperators has run.
#pragma once

#include <cstdint>

#include "platform/bedrock/text/VString.h"

namespace q7 {

using OperatorString = uint8_t[4];

extern OperatorString stseparateur, stfileleft, stfileright, stdate, stguill, stsousfile, stleftpar, strightpar,
    starrayleft, starrayright, stcomment, stlocalvar, sterror, starray, stassigne, stplus, stmoins, stmultiplie,
    stdivise, stpower, stinf, stsup, stegal, stfourche, stdif, stet, stou, stinfegal, stsupegal, sthomothoriz,
    sthomotverti, stpointeur, ststringleft, ststringright, stdivent, stmodulo, sttime, sttokenext, stglobglob, stxor,
    stnot, stshiftright, stshiftleft, stbitset, stbitclear, stbittest;

// Fills the strings above and installs "<>" as the prefix of interprocess variables.
void LoadOperators();

// The twelve keywords: English texts and their tokens, in catalogue order.
constexpr int kKeywordCount = 12;
struct KeywordEntry {
  const char* fEnglish;
  uint8_t fToken;
};
extern const KeywordEntry kKeywords[kKeywordCount];

}  // namespace q7
