#include "language/code/commands/TokenCommands.h"

#include "database/VQ7Database.h"
#include "language/code/parser/CParser.h"
#include "language/code/tokens/ICodeSymbols.h"
#include "language/code/tokens/TokenKinds.h"
#include "language/code/tokens/VQ7TokenIterator.h"
#include "language/code/tokens/VQ7Tokens.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

void do_GetMethodTokens(const VQ7Database* database, const vkit::VString& methodName, vkit::VString& outResult) {
  outResult.Clear();
  if (!database) return;
  sLONG id = database->GetMethodIDFromName(methodName);
  if (id <= 0) return;
  vkit::VRefPtr<VQ7Tokens> tokens = vkit::AdoptRef(LoadTokens(database, id, nullptr));
  if (!tokens) return;
  const vkit::VString space(" ");
  for (sLONG line = 1; line <= tokens->GetCount(); ++line) {
    for (VQ7TokenIterator it(tokens->GetLine(line)); it.IsValid(); ++it) {
      outResult += vkit::VString(tokenTypeName(it.GetToken().GetKind()));
      outResult += space;
    }
  }
}

void do_TokeniseLine(const vkit::VString& line, bool objectSyntax, vkit::VString& outResult) {
  outResult.Clear();
  CParser parser(false, GetCodeSymbols(), false, nullptr, objectSyntax ? CLex::kObjectSyntaxOn : CLex::kObjectSyntaxOff);
  parser.Parse(nullptr, line);
  for (const CToken& token : parser.GetTokenArray()) {
    outResult.AppendCString(tokenTypeName(token.fToken.GetKind()));
    outResult.AppendUniChar(u' ');
  }
}

void do_DisableTokens(VQ7Database* database) {
  VQ7Database* application = database ? database->GetHostDatabase_application() : nullptr;
  if (!application || application->IsRemote()) return;
  application->SetParamVersion(kParamVersionNoObjectTokens);
}

}  // namespace q7
