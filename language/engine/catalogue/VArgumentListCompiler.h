// The argument-list compiler shared by the two prototype compilers (VMakeSYNT, VMakeGRAM):
// reads the argument part of a prototype and builds its graph of nodes, numbered from 1 in
// the order the elements appear. Each compiler writes the graph in its own form (link
// width, type codes); here links are plain numbers, kNone for none.
//
//   list     := choice {";" choice}        a sequence
//   choice   := term {"|" term}            alternatives
//   term     := element | "(" list ")" | "{" list "}"
//   element  := type character (two for "<=", ">=", "><", "+-"), then "'" (optional), then
//               a double quote or character 161 (no separator needed after it)
//
// Links: an element's next link is the first node of what follows it in sequence (the
// group's follow-up at the end of a group); its alternative link the first node of the
// next alternative, or, for the elements reached first in a group, the group's own
// alternative target. A "{" group repeats: its last node loops back to its first; a
// group of one element has role 3, otherwise the first has role 1 and loops out to the
// group's follow-up, and the last has role 2. Compiling stops at the end of the text or
// at a character that cannot follow an element; groups left open are closed there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace q7 {

class VListSyntaxAnalyser;

class VArgumentListCompiler {
 public:
  static constexpr int kNone = -1;    // no link
  static constexpr int kNoLoop = -2;  // no loop link applies
  // Link fields of one byte leave room for this many nodes.
  static constexpr int kMaxNodes = 254;

  struct Node {
    uint8_t fChar = 0;       // type character
    uint8_t fSecond = 0;     // second character of "<=", ">=", "><", "+-", else 0
    bool fOptional = false;
    bool fExpression = true; // the argument must end on ";" or ")"
    bool fOpensRepetition = false;
    uint8_t fRole = 0;       // 0 none, 1 first of a repetition, 2 last of several, 3 only
    int fAlternative = kNone;
    int fNext = kNone;
    int fLoop = kNoLoop;
  };

  // Compiles from the reader's position to the end of its text.
  void Compile(VListSyntaxAnalyser& reader);
  const std::vector<Node>& GetNodes() const { return fNodes; }
  // Node n, from 1.
  const Node& GetNode(int n) const { return fNodes[size_t(n) - 1]; }

 private:
  // What a part of the list leaves to be linked once what follows it is known.
  struct Part {
    int fEntry = kNone;              // its first node
    std::vector<int> fExits;         // nodes whose next link is the follow-up
    std::vector<int> fLoopExits;     // first nodes of repetitions that loop out to it
    std::vector<int> fFirstReached;  // nodes whose alternative is the part's target
  };

  Part _List(int depth);
  Part _Choice(int depth);
  Part _Term(int depth);
  bool _Element(Part& part);
  void _Follow(const Part& part, int node);
  void _Append(std::vector<int>& to, const std::vector<int>& from) { to.insert(to.end(), from.begin(), from.end()); }

  VListSyntaxAnalyser* fReader = nullptr;
  std::vector<Node> fNodes;
  bool fStopped = false;
  bool fRepetitionPending = false;
};

}  // namespace q7
