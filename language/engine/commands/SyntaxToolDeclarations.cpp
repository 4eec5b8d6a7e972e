#include "language/engine/catalogue/VLegacyLanguage.h"
#include "language/engine/commands/SyntaxToolCommands.h"
#include "language/engine/catalogue/VQ7LanguageCommand.h"

namespace q7 {

void DeclareSyntaxToolCommands(VLegacyLanguage* language) {
  struct Entry {
    sLONG fNumber;
    const char* fPrototype;
    LanguageHandler fHandler;
  };
  static const Entry kEntries[] = {
      {1490, "B <== _Q7_SYNTAX_PARSE_STRING : 0 : a", &do_ParseString},
      {1492, "a <== _Q7_SYNTAX_PREPROCESS_STRING : 0 : a", &do_TransformString},
      {1493, "B <== _Q7_SYNTAX_PARSE_ALL : 0", &do_SyntaxParseAll},
      {1494, "B <== _Q7_SYNTAX_PARSE_METHOD : 0 : a", &do_SyntaxParseMethod},
      {1499, "B <== _Q7_SYNTAX_PREPROCESS_METHOD : 0 : a", &do_SyntaxTransformMethod},
  };
  for (const Entry& entry : kEntries)
    language->DeclarePrivateCommand(entry.fNumber, vkit::VString(entry.fPrototype), entry.fHandler,
                                    kCommandThreadSafe);
}

}  // namespace q7
