// Token lines for the parse tree tests, written in a small notation: tokens separated by
// spaces, lines by "\n". Names: "a" a process variable, "$a" a local variable, "$1" a
// parameter, "<>a" an interprocess variable, ".a" a member, "@Proc" a project method,
// "#12" command 12, "%3.4" field 4 of table 3, "1" a real constant, "'t" a text
// constant, "sql:t" an SQL line, "err:t" an error token, "//t" a comment; the symbols
// ( ) ; := { } [[ ]] [ ] -> and the operators; keywords If Else EndIf While EndWhile For
// EndFor Repeat Until CaseOf : EndCase BeginSQL EndSQL; True False Not (command forms).
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "language/code/parsetree/VQ7ParseTreeNode.h"
#include "language/code/tests/CodeTestSupport.h"
#include "language/code/tokens/VQ7TokenIterator.h"
#include "language/code/tokens/VQ7Tokens.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7test {

inline champoper ParseToken(const std::string& w) {
  static const std::map<std::string, uint8_t> kKinds = {
      {"(", pareng},       {")", parend},          {";", virgule},        {":=", assigne},
      {"{", leftbracket},  {"}", rightbracket},    {"[[", leftstring},    {"]]", rightstring},
      {"[", tokenLeftSubscript}, {"]", tokenRightSubscript}, {"->", pointeur}, {"If", si},
      {"Else", sinon},     {"EndIf", finsi},       {"While", tantque},    {"EndWhile", fintant},
      {"For", pour},       {"EndFor", finpour},    {"Repeat", repeter},   {"Until", jusqua},
      {"CaseOf", caseof},  {":", deuxpoint},       {"EndCase", endcase},  {"BeginSQL", beginSQL},
      {"EndSQL", endSQL},  {"EOL", plusrien}};
  static const std::map<std::string, uint8_t> kOperators = {
      {"+", kOpPlus},     {"-", kOpMinus},      {"/", kOpDivide},      {"*", kOpTimes},
      {"<", kOpLess},     {">", kOpGreater},    {"=", kOpEqual},       {"#", kOpNotEqual},
      {"&", kOpAnd},      {"|", kOpOr},         {"^", kOpPower},       {"<=", kOpLessEqual},
      {">=", kOpGreaterEqual}, {"+/-", kOpPlusMinus}, {"*+", kOpStarPlus}, {"*/", kOpStarSlash},
      {"\\", kOpIntDivide}, {"%", kOpModulo},   {"^|", kOpBitOr},      {"!", kOpBitNot},
      {">>", kOpShiftRight}, {"<<", kOpShiftLeft}, {"?+", kOpBitSet},  {"?-", kOpBitClear},
      {"??", kOpBitTest}, {"op99", 99}};
  if (auto k = kKinds.find(w); k != kKinds.end()) return Token(k->second);
  if (auto o = kOperators.find(w); o != kOperators.end()) {
    champoper t = Token(operation);
    t.fBytes[2] = o->second;
    return t;
  }
  auto command = [](sWORD n) {
    champoper t = Token(fonction);
    t.Set<sWORD>(2, n);
    return t;
  };
  if (w == "True") return command(214);
  if (w == "False") return command(215);
  if (w == "Not") return command(34);
  if (w[0] == '#') return command(sWORD(std::stoi(w.substr(1))));
  if (w[0] == '%') {
    champoper t = Token(xcritere);
    size_t dot = w.find('.');
    t.Set<sWORD>(4, sWORD(std::stoi(w.substr(1, dot - 1))));
    t.Set<sWORD>(2, sWORD(std::stoi(w.substr(dot + 1))));
    return t;
  }
  if (w.rfind("sql:", 0) == 0) return StringToken(codeSQL, w.c_str() + 4, 4);
  if (w.rfind("err:", 0) == 0) return StringToken(errchar, w.c_str() + 4, 4);
  if (w.rfind("//", 0) == 0) return StringToken(comment, w.c_str() + 2, 4);
  if (w[0] == '\'') {
    champoper t = ConstantToken(kCV_String);
    VStringToTokenString(vkit::VString(w.c_str() + 1), t.StringAt(4), 256);
    return t;
  }
  if (isdigit(uint8_t(w[0]))) {
    champoper t = ConstantToken(kCV_Real);
    t.Set<double>(4, std::stod(w));
    return t;
  }
  if (w[0] == '$' && isdigit(uint8_t(w[1]))) {
    champoper t = Token(parametre);
    t.Set<sWORD>(2, sWORD(std::stoi(w.substr(1))));
    return t;
  }
  if (w[0] == '$') return StringToken(localvar, w.c_str() + 1);
  if (w.rfind("<>", 0) == 0 && w.size() > 2) return StringToken(globglobvar, w.c_str() + 2);
  if (w[0] == '.') return StringToken(tokenMember, w.c_str() + 1);
  if (w[0] == '@') return StringToken(xproc, w.c_str() + 1);
  return StringToken(variab, w.c_str());
}

// One token line.
inline FormulaHandle MakeLine(const std::string& line) {
  VQ7FormulaBuilder builder;
  std::istringstream words(line);
  for (std::string w; words >> w;) builder.Put(ParseToken(w));
  return builder.Create();
}

// Method code of one line per "\n".
inline vkit::VRefPtr<VQ7Tokens> MakeCode(const std::string& text) {
  vkit::VRefPtr<VQ7Tokens> code = vkit::AdoptRef(VQ7Tokens::Create());
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) code->AddLine(MakeLine(line));
  return code;
}

// The token area of a line, for comparisons.
inline std::vector<uint8_t> LineBytes(FormulaHandle line) {
  if (!line) return {};
  const uint8_t* b = GetFormulaBytes(line) + kFormulaHeaderSize;
  return std::vector<uint8_t>(b, b + GetFormulaLength(line));
}

inline std::vector<std::vector<uint8_t>> CodeBytes(const VQ7Tokens* code) {
  std::vector<std::vector<uint8_t>> out;
  for (sLONG i = 1; code && i <= code->GetCount(); ++i) out.push_back(LineBytes(code->GetLine(i)));
  return out;
}

// A tree in a compact form: kind, then the children in parentheses; a command node
// shows its number ("1#34"), a string-holding leaf its text ("9:a").
inline std::string Shape(const VQ7ParseTreeNode* node) {
  if (!node) return "null";
  std::string s = std::to_string(node->GetKind());
  switch (node->GetKind()) {
    case fonction: s += "#" + std::to_string(node->GetCommand()); break;
    case operation: s += "op" + std::to_string(node->fToken.fBytes[2]); break;
    case variab:
    case localvar:
    case xproc:
    case tokenMember:
      if (node->fToken.fBytes[2]) {
        vkit::VString name;
        TokenStringToVString(node->fToken.StringAt(2), name);
        s += ":" + name.ToUTF8();
      }
      break;
    case constante:
      if (node->fToken.GetSubtype() == kCV_String) {
        vkit::VString text;
        TokenStringToVString(node->fToken.StringAt(4), text);
        s += ":'" + text.ToUTF8();
      }
      break;
    default: break;
  }
  if (node->IsStatementEnd()) s += "!";
  if (node->GetChildCount()) {
    s += "(";
    for (size_t i = 0; i < node->GetChildCount(); ++i) s += (i ? " " : "") + Shape(node->GetChild(i));
    s += ")";
  }
  return s;
}

// Owns a tree for the length of a test.
struct Tree {
  explicit Tree(VQ7ParseTreeNode* n = nullptr) : fNode(n) {}
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;
  ~Tree() {
    if (fNode) VQ7ParseTreeNode::RecursiveClean(fNode);
  }
  VQ7ParseTreeNode* fNode;
};

}  // namespace q7test
