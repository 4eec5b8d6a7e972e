#include "language/code/parsetree/VQ7ParserConfig.h"

#include "language/code/parsetree/Q7Grammar.hpp"
#include "language/code/tokens/VQ7TokenIterator.h"
#include "language/code/tokens/VQ7Tokens.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

namespace {

constexpr sWORD kCommandNot = 34;
constexpr sWORD kCommandTrue = 214;
constexpr sWORD kCommandFalse = 215;

// Terminals of operator codes 0 to 24.
constexpr int kOperatorTerminals[] = {
    Q7T_PLUS,           Q7T_MOINS,         Q7T_DIVISE,       Q7T_MULTIPLIE,      Q7T_INFBOOL,
    Q7T_SUPBOOL,        Q7T_EGALBOOL,      Q7T_DIFBOOL,      Q7T_ETBOOL,         Q7T_OUBOOL,
    Q7T_PUISSANCE,      Q7T_INFEGAL,       Q7T_SUPEGAL,      Q7T_FOURCHBOOL,     Q7T_HOMOTHORIZ,
    Q7T_HOMOTVERTI,     Q7T_DIVENT,        Q7T_XMODULO,      Q7T_XORBOOL,        Q7T_NOTBOOL,
    Q7T_SHIFTRIGHTBOOL, Q7T_SHIFTLEFTBOOL, Q7T_BITSETBOOL,   Q7T_BITCLEARBOOL,   Q7T_BITTESTBOOL,
};
static_assert(sizeof kOperatorTerminals / sizeof kOperatorTerminals[0] == kLastOperatorCode + 1);

// Terminals of token kinds 0 to 44; 0 where the kind needs more than its kind byte.
constexpr int kKindTerminals[45] = {
    0,                 0,                 Q7T_CONSTANTE,     Q7T_XCRITERE,      Q7T_PARENG,
    Q7T_PAREND,        Q7T_VIRGULE,       Q7T_ASSIGNE,       Q7T_EOL,           Q7T_VARIAB,
    Q7T_NONE,          Q7T_XPROC,         Q7T_NONE,          Q7T_PARAMETRE,     Q7T_TANTQUE,
    Q7T_FINTANT,       Q7T_SI,            Q7T_SINON,         Q7T_FINSI,         Q7T_CASEOF,
    Q7T_DEUXPOINT,     Q7T_ENDCASE,       Q7T_EXTERNQ7,      Q7T_NONE,          Q7T_LEFTBRACKET,
    Q7T_RIGHTBRACKET,  Q7T_LOCALVAR,      Q7T_ERRCHAR,       Q7T_POINTEUR,      Q7T_POUR,
    Q7T_FINPOUR,       Q7T_REPETER,       Q7T_JUSQUA,        Q7T_LEFTSTRING,    Q7T_RIGHTSTRING,
    Q7T_GLOBGLOBVAR,   Q7T_XCONSTANT,     Q7T_BEGINSQL,      Q7T_ENDSQL,        Q7T_CODESQL,
    Q7T_NONE,          Q7T_TOKENMEMBER,   Q7T_TOKENVARIABLE, Q7T_LEFT_SUBSCRIPT, Q7T_RIGHT_SUBSCRIPT,
};

}  // namespace

VQ7ParserConfig::VQ7ParserConfig(int methodNumber, const VQ7Database* database, int start) : fDatabase(database) {
  vkit::VRefPtr<VQ7Tokens> code = vkit::AdoptRef(LoadTokens(database, methodNumber, nullptr));
  CopyTokens(code.Get());
  fPending.push_back(start);
}

VQ7ParserConfig::VQ7ParserConfig(const VQ7Tokens* tokens, const VQ7Database* database, int start)
    : fDatabase(database) {
  CopyTokens(tokens);
  fPending.push_back(start);
}

VQ7ParserConfig::VQ7ParserConfig(FormulaHandle line, const VQ7Database* database, int start) : fDatabase(database) {
  _CopyLine(line);
  _AppendKind(lastTokenConst);
  fPending.push_back(start);
}

void VQ7ParserConfig::_AppendKind(uint8_t kind) {
  champoper token;
  std::memset(token.fBytes, 0, sizeof token.fBytes);
  token.SetKind(kind);
  fTokens.push_back(token);
}

void VQ7ParserConfig::CopyTokens(const VQ7Tokens* tokens) {
  if (tokens) {
    for (sLONG line = 1; line <= tokens->GetCount(); ++line) _CopyLine(tokens->GetLine(line));
    _AppendKind(lastTokenConst);
  }
  if (fTokens.empty()) {
    _AppendKind(plusrien);
    _AppendKind(lastTokenConst);
  }
}

// The line's tokens without empty tokens and comments, then an end of line when any
// was copied: empty lines and comment lines leave no trace.
void VQ7ParserConfig::_CopyLine(FormulaHandle line) {
  bool any = false;
  for (VQ7TokenIterator it(line); it.IsValid(); ++it) {
    uint8_t kind = it.GetToken().GetKind();
    if (kind == plusrien || kind == comment) continue;
    fTokens.push_back(it.GetToken());
    any = true;
  }
  if (any) _AppendKind(plusrien);
}

int VQ7ParserConfig::_Terminal(const champoper& token) const {
  uint8_t kind = token.GetKind();
  if (kind == operation) {
    uint8_t op = token.fBytes[2];
    return op <= kLastOperatorCode ? kOperatorTerminals[op] : Q7T_NONE;
  }
  if (kind == fonction) {
    switch (token.Get<sWORD>(2)) {
      case kCommandNot: return Q7T_NOTBOOL;
      case kCommandTrue: return Q7T__TRUE;
      case kCommandFalse: return Q7T__FALSE;
      default: return Q7T_FONCTION;
    }
  }
  return kind < 45 ? kKindTerminals[kind] : Q7T_NONE;
}

int VQ7ParserConfig::Lex(VQ7ParseTreeNode** value) {
  *value = nullptr;
  if (!fPending.empty() && fPending.back() >= Q7T_EOL) {
    int start = fPending.back();
    fPending.pop_back();
    return start;
  }
  // The arrays always end with an end token; stay on it.
  if (fPosition >= fTokens.size()) return 0;
  const champoper& token = fTokens[fPosition];
  if (token.GetKind() == lastTokenConst) return 0;
  int terminal;
  if (token.GetKind() == tokenMember) {
    // A member token is two terminals: DOT without a node, then the member itself.
    if (fPending.empty()) {
      fPending.push_back(Q7T_TOKENMEMBER);
      return Q7T_DOT;
    }
    terminal = fPending.back();
    fPending.pop_back();
  } else {
    terminal = _Terminal(token);
  }
  if (fPosition < fTokens.size()) ++fPosition;
  *value = new VQ7ParseTreeNode(token);
  return terminal;
}

int yylex(VQ7ParseTreeNode** value, VQ7ParserConfig* config) { return config->Lex(value); }

}  // namespace q7
