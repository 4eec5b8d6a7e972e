#include "language/engine/catalogue/VMakeSYNT.h"

#include <cstring>

#include "language/engine/catalogue/VArgumentListCompiler.h"
#include "language/engine/catalogue/VListSyntaxAnalyser.h"

namespace q7 {

namespace {

void Put16(uint8_t* at, uint16_t v) { std::memcpy(at, &v, 2); }

uint16_t Link(int n) { return n < 0 ? synt::kNone : uint16_t(n); }

}  // namespace

uint8_t VMakeSYNT::GetTypeCode(uint8_t c, uint8_t second) {
  switch (c) {
    case 'X': return synt::kNoArgument;
    case 'L': case 'l': return 1;
    case 'R': return 2;
    case 'a': return 3;
    case 'A': return 4;
    case 'B': return 6;
    case 'T': return 7;
    case 'o': return 8;
    case 'U': return 9;
    case 'e': return 10;
    case 'E': return 11;
    case 'j': return 12;
    case 'p': return 13;
    case 'V': return synt::kVariable;
    case 'C': return synt::kField;
    case 'Y': return synt::kVariableOrField;
    case 'F': return synt::kTableOfField;
    case 'f': return synt::kTable;
    case '$': return synt::kParameter;
    case 'W': return synt::kFieldOrTable;
    case 'y': return synt::kVariableFieldOrParameter;
    case 'v': return synt::kVariableOrParameter;
    case '*': return synt::kFirstOperator;
    case '>': return second == '=' ? 26 : second == '<' ? 33 : 24;
    case '<': return second == '=' ? 27 : 25;
    case 179: return 26;
    case 178: return 27;
    case '#': return 28;
    case '&': return 29;
    case '!': return 30;
    case '=': return 31;
    case '+': case 177: return 32;
    case 199: return synt::kLastOperator;
    case 'Z': return synt::kFormula;
    case '%': case 164: return synt::kModuloOperator;
    default: return 5;  // "D", "S" and every other character: a date
  }
}

namespace {

// The name and theme at the start of a prototype; the reader is left at its argument part.
void ReadHeader(VListSyntaxAnalyser& reader, vkit::VString& name, uint64_t* theme) {
  reader.ExtractCommandName(name);
  uint64_t number = 0;
  const int colon = reader.Find(':', 1);
  if (colon == 0) {
    reader.SetPos(reader.GetLength() + 1);
  } else {
    reader.SetPos(colon + 1);
    if (!reader.readint(&number)) number = 0;
    const int second = reader.Find(':', reader.GetPos());
    reader.SetPos(second == 0 ? reader.GetLength() + 1 : second + 1);
    if (second != 0) {
      if (const int third = reader.Find(':', second + 1); third != 0) reader.CutAt(third);
    }
  }
  if (theme) *theme = number;
}

}  // namespace

void VMakeSYNT::ReadNameAndTheme(const vkit::VString& prototype, vkit::VString& name, uint64_t* theme) {
  VListSyntaxAnalyser reader(prototype);
  ReadHeader(reader, name, theme);
}

void VMakeSYNT::CompilePrototype(const vkit::VString& prototype, std::vector<uint8_t>& syntax, vkit::VString& name,
                                 uint64_t* theme) {
  VListSyntaxAnalyser reader(prototype);
  ReadHeader(reader, name, theme);
  VArgumentListCompiler compiler;
  compiler.Compile(reader);
  const auto& nodes = compiler.GetNodes();
  syntax.assign(size_t(synt::kHeaderSize) + nodes.size() * synt::kNodeSize, 0);
  Put16(syntax.data(), uint16_t(nodes.size()));
  uint8_t* at = syntax.data() + synt::kHeaderSize;
  for (const auto& node : nodes) {
    at[synt::kType] = GetTypeCode(node.fChar, node.fSecond);
    Put16(at + synt::kAlternative, Link(node.fAlternative));
    at[synt::kOptional] = node.fOptional ? 1 : 0;
    at[synt::kRole] = node.fRole;
    at[synt::kExpression] = node.fExpression ? 1 : 0;
    Put16(at + synt::kNext, Link(node.fNext));
    Put16(at + synt::kLoop, node.fLoop == VArgumentListCompiler::kNoLoop ? synt::kNoLoop : Link(node.fLoop));
    at += synt::kNodeSize;
  }
}

}  // namespace q7
