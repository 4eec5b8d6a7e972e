#include "language/code/parsetree/VQ7Parser.h"

#include "language/code/parsetree/VQ7ParseRun.h"
#include "language/code/parsetree/VQ7ParserConfig.h"
#include "language/code/tokens/CTokens2Text.h"
#include "language/code/tokens/TokenStrings.h"
#include "language/code/tokens/VQ7FormulaBuilder.h"
#include "language/code/tokens/VQ7TokenIterator.h"
#include "language/code/tokens/VQ7Tokens.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

namespace {

// A size above this is taken as this: no method needs more tokens.
constexpr unsigned long kMaxBufferUnits = 1024;

// Writes one subtree; stops at the buffer's limit.
class TokenWriter {
 public:
  TokenWriter(std::vector<champoper>& buffer, size_t& count, size_t limit)
      : fBuffer(buffer), fCount(count), fLimit(limit) {}

  bool Write(const VQ7ParseTreeNode* node, bool singleLine);

 private:
  bool _Put(const champoper& token) {
    if (fCount >= fLimit) return false;
    if (fCount < fBuffer.size())
      fBuffer[fCount] = token;
    else
      fBuffer.push_back(token);
    ++fCount;
    return true;
  }
  bool _Kind(uint8_t kind) {
    champoper token;
    std::memset(token.fBytes, 0, sizeof token.fBytes);
    token.SetKind(kind);
    return _Put(token);
  }
  bool _Copy(const VQ7ParseTreeNode* node) { return _Put(node->fToken); }
  bool _Child(const VQ7ParseTreeNode* node, size_t i, bool singleLine) {
    return i < node->GetChildCount() ? Write(node->GetChild(i), singleLine) : true;
  }
  // "(" child ")" and an end of line: the condition of a block header. A condition that
  // keeps its own parentheses (a parenthesised operator expression or variable) is not
  // wrapped again, so that "If (a = 1)" comes back as it was read.
  bool _Condition(const VQ7ParseTreeNode* node, size_t i, bool singleLine) {
    if (i < node->GetChildCount() && node->GetChild(i)->GetKind() == pareng && !node->GetChild(i)->IsStatementEnd())
      return Write(node->GetChild(i), singleLine) && _Kind(plusrien);
    return _Kind(pareng) && _Child(node, i, singleLine) && _Kind(parend) && _Kind(plusrien);
  }
  bool _Node(const VQ7ParseTreeNode* node, bool singleLine);

  std::vector<champoper>& fBuffer;
  size_t& fCount;
  size_t fLimit;
};

bool TokenWriter::Write(const VQ7ParseTreeNode* node, bool singleLine) {
  if (!node) return true;
  if (!_Node(node, singleLine)) return false;
  return !node->IsStatementEnd() || _Kind(plusrien);
}

bool TokenWriter::_Node(const VQ7ParseTreeNode* n, bool singleLine) {
  const size_t count = n->GetChildCount();
  switch (n->GetKind()) {
    case fonction:
    case xproc:
    case externq7:
      if (!_Copy(n)) return false;
      if (count == 1 && n->GetChild(0)->GetChildCount() > 0)
        return _Kind(pareng) && Write(n->GetChild(0), singleLine) && _Kind(parend);
      return true;
    case pareng: return _Kind(pareng) && _Child(n, 0, singleLine) && _Kind(parend);
    case tantque:
      if (!(_Kind(tantque) && _Condition(n, 0, singleLine))) return false;
      if (singleLine) return true;
      return _Child(n, 1, false) && _Kind(fintant) && _Kind(plusrien);
    case si:
      if (!(_Kind(si) && _Condition(n, 0, singleLine))) return false;
      if (count >= 3)
        return _Child(n, 1, singleLine) && _Kind(sinon) && _Kind(plusrien) && _Child(n, 2, singleLine) &&
               _Kind(finsi) && _Kind(plusrien);
      if (count == 2) return _Child(n, 1, singleLine) && _Kind(finsi) && _Kind(plusrien);
      return true;
    case caseof:
      if (!(_Kind(caseof) && _Kind(plusrien))) return false;
      if (count >= 2)
        return _Child(n, 0, singleLine) && _Kind(sinon) && _Kind(plusrien) && _Child(n, 1, singleLine) &&
               _Kind(endcase) && _Kind(plusrien);
      if (count == 1) return _Child(n, 0, singleLine) && _Kind(endcase) && _Kind(plusrien);
      // An empty Case of in a method keeps its End case; a lone header line has none.
      return singleLine || (_Kind(endcase) && _Kind(plusrien));
    case deuxpoint:
      // The first case of a list also holds the later cases: they follow its block.
      if (count == 0) return true;
      if (!(_Kind(deuxpoint) && _Condition(n, 0, singleLine))) return false;
      for (size_t i = 1; i < count; ++i)
        if (!Write(n->GetChild(i), singleLine)) return false;
      return true;
    case pour: {
      if (!(_Kind(pour) && _Kind(pareng) && _Child(n, 0, singleLine) && _Kind(virgule) && _Child(n, 1, singleLine)))
        return false;
      if ((count >= 4 || (count == 3 && singleLine)) && !(_Kind(virgule) && _Child(n, 2, singleLine))) return false;
      if ((count >= 5 || (count == 4 && singleLine)) && !(_Kind(virgule) && _Child(n, 3, singleLine))) return false;
      if (!(_Kind(parend) && _Kind(plusrien))) return false;
      if (singleLine) return true;
      return (count == 0 || Write(n->GetChild(count - 1), false)) && _Kind(finpour) && _Kind(plusrien);
    }
    case repeter:
      if (count == 2)
        return _Kind(repeter) && _Kind(plusrien) && _Child(n, 0, singleLine) && _Kind(jusqua) &&
               _Condition(n, 1, singleLine);
      if (count == 0) return _Kind(repeter) && _Kind(plusrien);
      return true;
    case jusqua: return _Kind(jusqua) && _Condition(n, 0, singleLine);
    case fintant:
    case sinon:
    case finsi:
    case endcase:
    case finpour: return _Copy(n);
    case beginSQL:
      // A Begin SQL block in a method: its lines, each on its own line, then End SQL.
      if (count == 0) return _Copy(n);
      if (!(_Copy(n) && _Kind(plusrien))) return false;
      for (const VQ7ParseTreeNode* sqlLine : n->GetChild(0)->fChildren)
        if (!(Write(sqlLine, singleLine) && _Kind(plusrien))) return false;
      return _Kind(endSQL) && _Kind(plusrien);
    case unused:
      for (const VQ7ParseTreeNode* child : n->fChildren)
        if (!Write(child, singleLine)) return false;
      return true;
    case lastTokenConst:
      for (size_t i = 0; i < count; ++i) {
        if (i > 0 && !_Kind(virgule)) return false;
        if (!Write(n->GetChild(i), singleLine)) return false;
      }
      return true;
    case tokenMember:
      if (!n->IsMemberAccess()) return _Copy(n);
      return _Child(n, 0, singleLine) && _Child(n, 1, singleLine);
    case kNodeObjectCall: return _Child(n, 0, singleLine) && _Kind(pareng) && _Child(n, 1, singleLine) && _Kind(parend);
    case kNodeSequence:
      for (size_t i = 0; i < count; ++i) {
        if (!Write(n->GetChild(i), singleLine)) return false;
        if (!_Kind(i + 1 < count ? kNodeSequence : uint8_t(plusrien))) return false;
      }
      return true;
    default:
      break;
  }
  if (count >= 2) {
    if (!(_Child(n, 0, singleLine) && _Copy(n) && _Child(n, 1, singleLine))) return false;
  } else if (count == 1) {
    if (!(_Copy(n) && _Child(n, 0, singleLine))) return false;
  } else {
    return _Copy(n);
  }
  switch (n->GetKind()) {
    case leftbracket: return _Kind(rightbracket);
    case leftstring: return _Kind(rightstring);
    case tokenLeftSubscript: return _Kind(tokenRightSubscript);
    default: return true;
  }
}

// The tokens of a tree; false when they do not fit.
bool _WriteTree(const VQ7ParseTreeNode* tree, unsigned long size, std::vector<champoper>& buffer, size_t& count) {
  count = 0;
  if (!tree) return true;
  const unsigned long units = size == 0 ? 1 : (size > kMaxBufferUnits ? kMaxBufferUnits : size);
  return VQ7Parser::ToTokenList(tree, buffer, count, size == 1, units * VQ7Parser::kTokenBufferLength);
}

// Puts one written token into a builder: a statement separator of a rewritten sequence
// becomes an empty error token.
bool _PutToken(VQ7FormulaBuilder& builder, const champoper& token) {
  if (token.GetKind() != kNodeSequence) return builder.Put(token);
  champoper separator;
  std::memset(separator.fBytes, 0, sizeof separator.fBytes);
  separator.SetKind(errchar);
  return builder.Put(separator);
}

}  // namespace

VQ7ParseTreeNode* VQ7Parser::Parse(int methodNumber) const {
  VQ7ParserConfig config(methodNumber, fDatabase, kStartMethod);
  return RunParse(config);
}

VQ7ParseTreeNode* VQ7Parser::Parse(FormulaHandle formula) const {
  VQ7ParserConfig config(formula, fDatabase, kStartLine);
  return RunParse(config);
}

VQ7ParseTreeNode* VQ7Parser::Parse(const VQ7Tokens* tokens, int start) const {
  VQ7ParserConfig config(tokens, fDatabase, start);
  return RunParse(config);
}

bool VQ7Parser::ToTokenList(const VQ7ParseTreeNode* node, std::vector<champoper>& buffer, size_t& count,
                            bool singleLine, size_t limit) {
  TokenWriter writer(buffer, count, limit);
  return writer.Write(node, singleLine);
}

VQ7Tokens* VQ7Parser::CreateTokens(const VQ7ParseTreeNode* tree, unsigned long size) {
  std::vector<champoper> buffer;
  size_t count = 0;
  if (!_WriteTree(tree, size, buffer, count)) return nullptr;
  vkit::VRefPtr<VQ7Tokens> lines = vkit::AdoptRef(VQ7Tokens::Create());
  if (!lines) return nullptr;
  VQ7FormulaBuilder builder;
  for (size_t i = 0; i < count; ++i) {
    const champoper& token = buffer[i];
    if (token.GetKind() == plusrien) {
      if (!lines->AddLine(builder.Create())) return nullptr;
      builder.Clear();
    } else if (!_PutToken(builder, token)) {
      return nullptr;
    }
  }
  if (builder.GetByteCount() > 0 && !lines->AddLine(builder.Create())) return nullptr;
  lines->Retain();
  return lines.Get();
}

FormulaHandle VQ7Parser::CreateFirstCalcHandle(const VQ7ParseTreeNode* tree) {
  std::vector<champoper> buffer;
  size_t count = 0;
  if (!_WriteTree(tree, 1, buffer, count)) return nullptr;
  VQ7FormulaBuilder builder;
  for (size_t i = 0; i < count && buffer[i].GetKind() != plusrien; ++i)
    if (!_PutToken(builder, buffer[i])) return nullptr;
  return builder.Create();
}

void VQ7Parser::ToString(const VQ7ParseTreeNode* tree, vkit::VString& text, unsigned long size) {
  vkit::VRefPtr<VQ7Tokens> lines = vkit::AdoptRef(CreateTokens(tree, size));
  if (!lines) return;
  for (sLONG line = 1; line <= lines->GetCount(); ++line) {
    for (VQ7TokenIterator it(lines->GetLine(line)); it.IsValid(); ++it) {
      const champoper& token = it.GetToken();
      if (token.GetKind() == tokenMember) {
        vkit::VString name;
        TokenStringToVString(token.StringAt(2), name);
        text.AppendString(name);
      } else {
        CTokens2Text::ChampOperToString(nullptr, token, text, 0, nullptr);
      }
    }
    if (size > 1) text.AppendUniChar(u'\n');
  }
}

}  // namespace q7
