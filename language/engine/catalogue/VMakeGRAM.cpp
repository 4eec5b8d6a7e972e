#include "language/engine/catalogue/VMakeGRAM.h"

#include <cstring>

#include "language/engine/catalogue/VArgumentListCompiler.h"
#include "language/engine/catalogue/VListSyntaxAnalyser.h"

namespace q7 {

namespace {

void Put16(uint8_t* at, uint16_t v) { std::memcpy(at, &v, 2); }
uint16_t Get16(const uint8_t* at) {
  uint16_t v;
  std::memcpy(&v, at, 2);
  return v;
}

uint8_t Link(int n) { return n < 0 ? gram::kNone : uint8_t(n); }

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// The way-out search follows forward links only; a graph deeper than this is treated as
// having no way out. Answers are kept per node, so that chains of alternatives of
// optional arguments are not searched again and again.
constexpr int kMaxSearchDepth = 512;

// The result type of the prototype's first characters.
void ReadResultType(VListSyntaxAnalyser& reader, uint16_t* type, uint16_t* length) {
  *type = gram::kNoResult;
  *length = 0;
  const uint8_t first = reader.nextchar();
  const uint8_t second = reader.nextchar();
  if (second == '<') {
    *type = first == 'L' ? 4 : VMakeGRAM::GetTypeCode(first, 0);
  } else if (first == 'a' && IsDigit(second)) {
    uint16_t n = uint16_t(second - '0');
    if (IsDigit(reader.peekchar())) n = uint16_t(n * 10 + (reader.nextchar() - '0'));
    if (reader.peekchar() == '<') {
      *type = gram::kFixedString;
      *length = n;
    }
  }
}

}  // namespace

uint16_t VMakeGRAM::GetTypeCode(uint8_t c, uint8_t second) {
  switch (c) {
    case 'X': return 34;
    case 'L': return 6;
    case 'l': return 4;
    case 'R': return 3;
    case 'a': return 14;
    case 'A': return 11;
    case 'B': return 10;
    case 'T': return 8;
    case 'o': return 56;
    case 'U': return 17;
    case 'e': case 'E': return 36;
    case 'j': return 57;
    case 'p': return 16;
    case 'V': case '$': case 'v': return 37;
    case 'C': return 21;
    case 'Y': case 'y': return 38;
    case 'F': case 'f': return 23;
    case 'W': return 32;
    case '*': return 39;
    case '>': return second == '=' ? 42 : second == '<' ? 49 : 40;
    case '<': return second == '=' ? 43 : 41;
    case '#': return 44;
    case '&': return 45;
    case '!': return 46;
    case '=': return 47;
    case '+': return second == '-' ? 48 : 0;
    case 'Z': return 50;
    case '%': return 54;
    case 'D': return 15;
    case 'S': return 14;
    case 'u': return 33;
    default: return 0;  // including the legacy characters 164, 177, 178, 179 and 199
  }
}

void VMakeGRAM::CompilePrototype(const vkit::VString& prototype, std::vector<uint8_t>& grammar) {
  VListSyntaxAnalyser reader(prototype);
  uint16_t result = gram::kNoResult, length = 0;
  ReadResultType(reader, &result, &length);
  const int colon = reader.FindLast(':');
  reader.SetPos(colon == 0 ? reader.GetLength() + 1 : colon + 1);
  if (IsDigit(reader.peekchar())) reader.SetPos(reader.GetLength() + 1);

  VArgumentListCompiler compiler;
  compiler.Compile(reader);
  const auto& nodes = compiler.GetNodes();
  grammar.assign(size_t(gram::kHeaderSize) + nodes.size() * gram::kNodeSize, 0);
  Put16(grammar.data(), uint16_t(nodes.size()));
  Put16(grammar.data() + 2, result);
  Put16(grammar.data() + 4, length);
  uint8_t* first = grammar.data() + gram::kHeaderSize;
  uint8_t* at = first;
  for (const auto& node : nodes) {
    Put16(at + gram::kType, GetTypeCode(node.fChar, node.fSecond));
    at[gram::kAlternative] = Link(node.fAlternative);
    at[gram::kNext] = Link(node.fNext);
    Put16(at + gram::kLoop, node.fLoop == VArgumentListCompiler::kNoLoop ? gram::kNoLoop : Link(node.fLoop));
    uint8_t flags = node.fRole & gram::kRoleMask;
    if (node.fOptional) flags |= gram::kOptional;
    if (node.fExpression) flags |= gram::kExpression;
    if (node.fOpensRepetition) flags |= gram::kOpensRepetition;
    at[gram::kFlags] = flags;
    at += gram::kNodeSize;
  }
  _SetUpCanBeLast(first, int(nodes.size()));
}

void VMakeGRAM::_SetUpCanBeLast(uint8_t* nodes, int count) {
  int8_t known[256];
  std::memset(known, -1, sizeof known);
  // The answers are read before any flag is set: the flag bit is not part of the search.
  bool cannotEnd[256] = {};
  for (int n = 1; n < count; ++n) cannotEnd[n] = !_HasAWayOut(nodes, count, n, true, 0, known);
  for (int n = 1; n < count; ++n)
    if (cannotEnd[n]) nodes[(n - 1) * gram::kNodeSize + gram::kFlags] |= gram::kCannotEnd;
}

bool VMakeGRAM::_HasAWayOut(const uint8_t* nodes, int count, int node, bool first, int depth, int8_t* known) {
  if (depth > kMaxSearchDepth) return false;
  if (node < 1 || node > count) return true;  // none (255) or past the end: the list ends
  if (!first && known[node] >= 0) return known[node] != 0;
  const bool found = _Search(nodes, count, node, first, depth, known);
  if (!first) known[node] = found ? 1 : 0;
  return found;
}

bool VMakeGRAM::_Search(const uint8_t* nodes, int count, int node, bool first, int depth, int8_t* known) {
  const uint8_t* at = nodes + (node - 1) * gram::kNodeSize;
  const uint8_t flags = at[gram::kFlags];
  const int alternative = at[gram::kAlternative];
  const int next = at[gram::kNext];
  const int loop = Get16(at + gram::kLoop);
  if (first) {
    // After this node matched: the list can end from its next node, or from its
    // alternative; a repetition it starts can also be left through its loop link.
    if (_HasAWayOut(nodes, count, next, false, depth + 1, known)) return true;
    if (alternative != gram::kNone && _HasAWayOut(nodes, count, alternative, false, depth + 1, known)) return true;
    if ((flags & gram::kOpensRepetition) && loop != gram::kNoLoop)
      return _HasAWayOut(nodes, count, loop, false, depth + 1, known);
    return false;
  }
  if (Get16(at + gram::kType) == 34) return true;  // "X": no (more) arguments
  if ((flags & gram::kOptional) && _HasAWayOut(nodes, count, next, false, depth + 1, known)) return true;
  if (alternative != gram::kNone && _HasAWayOut(nodes, count, alternative, false, depth + 1, known)) return true;
  switch (flags & gram::kRoleMask) {
    case 3: return _HasAWayOut(nodes, count, next, false, depth + 1, known);
    case 1: return loop != gram::kNoLoop && _HasAWayOut(nodes, count, loop, false, depth + 1, known);
    default: return false;
  }
}

}  // namespace q7
