#include "language/code/naming/NewCode.h"

#include "language/code/naming/VStructureCodeSymbols.h"
#include "language/code/tokens/TokenKinds.h"
#include "language/code/tokens/VQ7TokenIterator.h"
#include "language/code/tokens/VQ7Tokens.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

int32_t CreateNewCalc(VQ7Database* database, const VQ7Tokens* tokens) {
  if (!database || !tokens) return 0;
  sLONG id = 0;
  return tokens->AddResource(database, &id) == 0 ? id : 0;
}

bool IsValidMethodName(const VQ7StructureDatabase* database, const ILanguageCatalogue* catalogue,
                       const vkit::VString& name) {
  if (name.GetLength() < 1 || name.GetLength() > 31) return false;
  const VStructureCodeSymbols symbols(database);
  vkit::VRefPtr<VQ7Tokens> code = vkit::AdoptRef(VQ7Tokens::CreateTokens(&symbols, catalogue, false, nullptr, name));
  if (!code || code->GetCount() != 1) return false;
  VQ7TokenIterator it(code->GetLine(1));
  if (!it.IsValid() || (it.GetToken().GetKind() != variab && it.GetToken().GetKind() != xproc)) return false;
  ++it;
  return !it.IsValid();
}

}  // namespace q7
