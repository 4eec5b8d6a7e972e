// The text input of the parser configuration, kept apart: it needs the text lexer.
#include "language/code/parsetree/ParserTextInput.h"
#include "language/code/parsetree/VQ7ParserConfig.h"
#include "language/code/tokens/VQ7TokenIterator.h"
#include "language/code/tokens/VQ7Tokens.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

VQ7ParserConfig::VQ7ParserConfig(const vkit::VString& text, const VQ7Database* database, int start)
    : fDatabase(database) {
  // The text's tokens in order, without empty tokens and comments, then one end of line
  // and the end token; text that cannot be tokenized leaves just those two.
  vkit::VRefPtr<VQ7Tokens> code = vkit::AdoptRef(VQ7Tokens::Create());
  if (code && TokenizeMethodText(text, *code)) {
    for (sLONG line = 1; line <= code->GetCount(); ++line) {
      for (VQ7TokenIterator it(code->GetLine(line)); it.IsValid(); ++it) {
        uint8_t kind = it.GetToken().GetKind();
        if (kind != plusrien && kind != comment) fTokens.push_back(it.GetToken());
      }
    }
  }
  _AppendKind(plusrien);
  _AppendKind(lastTokenConst);
  fPending.push_back(start);
}

}  // namespace q7
