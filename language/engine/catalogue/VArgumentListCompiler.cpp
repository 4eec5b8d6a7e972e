#include "language/engine/catalogue/VArgumentListCompiler.h"

#include "language/engine/catalogue/VListSyntaxAnalyser.h"

namespace q7 {

namespace {

// Deeper nesting than a 255-byte prototype could mean is refused (the rest is not read).
constexpr int kMaxDepth = 128;
constexpr uint8_t kNoSeparatorMark = 161;

bool IsCloser(uint8_t c) { return c == ')' || c == '}'; }

}  // namespace

void VArgumentListCompiler::Compile(VListSyntaxAnalyser& reader) {
  fReader = &reader;
  fNodes.clear();
  fStopped = false;
  fRepetitionPending = false;
  Part all = _List(0);
  _Follow(all, kNone);
  fReader = nullptr;
}

void VArgumentListCompiler::_Follow(const Part& part, int node) {
  for (int n : part.fExits) fNodes[size_t(n) - 1].fNext = node;
  for (int n : part.fLoopExits) fNodes[size_t(n) - 1].fLoop = node;
}

VArgumentListCompiler::Part VArgumentListCompiler::_List(int depth) {
  Part result = _Choice(depth);
  while (!fStopped && fReader->peekchar() == ';') {
    fReader->nextchar();
    Part next = _Choice(depth);
    if (next.fEntry != kNone) {
      _Follow(result, next.fEntry);
      result.fExits = std::move(next.fExits);
      result.fLoopExits = std::move(next.fLoopExits);
      if (result.fEntry == kNone) result.fEntry = next.fEntry;
    }
    // The alternatives of later elements of the sequence end nowhere: their targets stay none.
  }
  return result;
}

VArgumentListCompiler::Part VArgumentListCompiler::_Choice(int depth) {
  Part result = _Term(depth);
  while (!fStopped && fReader->peekchar() == '|') {
    fReader->nextchar();
    Part next = _Term(depth);
    if (next.fEntry == kNone) continue;
    for (int n : result.fFirstReached) fNodes[size_t(n) - 1].fAlternative = next.fEntry;
    result.fFirstReached = std::move(next.fFirstReached);
    _Append(result.fExits, next.fExits);
    _Append(result.fLoopExits, next.fLoopExits);
    if (result.fEntry == kNone) result.fEntry = next.fEntry;
  }
  return result;
}

VArgumentListCompiler::Part VArgumentListCompiler::_Term(int depth) {
  Part part;
  const uint8_t c = fReader->peekchar();
  if (c == 0) {
    fStopped = true;
    return part;
  }
  if (c != '(' && c != '{') {
    if (!_Element(part)) fStopped = true;
    return part;
  }
  if (depth >= kMaxDepth) {
    fStopped = true;
    return part;
  }
  fReader->nextchar();
  const bool repetition = c == '{';
  const int first = int(fNodes.size()) + 1;
  if (repetition) fRepetitionPending = true;
  part = _List(depth + 1);
  if (repetition) fRepetitionPending = false;
  if (!fStopped && IsCloser(fReader->peekchar())) fReader->nextchar();
  else fStopped = true;  // closed by the end of the text, or by a character that cannot follow
  const int last = int(fNodes.size());
  if (repetition && last >= first) {
    fNodes[size_t(last) - 1].fLoop = first;
    if (last == first) {
      fNodes[size_t(first) - 1].fRole = 3;
    } else {
      fNodes[size_t(last) - 1].fRole = 2;
      part.fLoopExits.push_back(first);
    }
  }
  return part;
}

bool VArgumentListCompiler::_Element(Part& part) {
  if (int(fNodes.size()) >= kMaxNodes) return false;
  Node node;
  node.fChar = fReader->nextchar();
  const uint8_t after = fReader->peekchar();
  if ((node.fChar == '<' && after == '=') || (node.fChar == '>' && (after == '=' || after == '<')) ||
      (node.fChar == '+' && after == '-')) {
    node.fSecond = after;
    fReader->nextchar();
  }
  if (fReader->peekchar() == '\'') {
    fReader->nextchar();
    node.fOptional = true;
  }
  if (const uint8_t mark = fReader->peekchar(); mark == '"' || mark == kNoSeparatorMark) {
    fReader->nextchar();
    node.fExpression = false;
  }
  if (fRepetitionPending) {
    node.fRole = 1;
    node.fOpensRepetition = true;
    fRepetitionPending = false;
  }
  fNodes.push_back(node);
  const int n = int(fNodes.size());
  part.fEntry = n;
  part.fExits.push_back(n);
  part.fFirstReached.push_back(n);
  const uint8_t next = fReader->peekchar();
  // Only a separator, a closing bracket or the end may follow an element.
  if (next != 0 && next != ';' && next != '|' && !IsCloser(next)) fStopped = true;
  return true;
}

}  // namespace q7
