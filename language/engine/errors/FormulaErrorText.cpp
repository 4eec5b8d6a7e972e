#include "language/engine/errors/IFormulaTokenTexts.h"

namespace q7 {

void BuildFormulaErrorText(IFormulaTokenTexts& tokens, vkit::sLONG position, vkit::VString& outText,
                           vkit::sLONG& outBegin, vkit::sLONG& outEnd) {
  outText.Clear();
  outBegin = outEnd = -1;
  vkit::sLONG offset = 0;
  bool isEnd = false;
  while (!isEnd) {
    vkit::VString piece;
    vkit::sLONG before = offset;
    if (!tokens.NextToken(offset, piece, isEnd)) break;
    if (position != -1 && outBegin == -1 && offset >= position) {
      outBegin = outText.GetLength();
      outEnd = outBegin + piece.GetLength();
    }
    outText.AppendString(piece);
    // A reader that does not move would never reach the end.
    if (offset <= before) break;
  }
}

}  // namespace q7
