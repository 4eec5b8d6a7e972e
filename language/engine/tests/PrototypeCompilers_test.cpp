// The two prototype compilers against golden bytes: the SYNT graph the interpreter walks
// and the GRAM graph handed to the compiler library.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "language/engine/catalogue/VLegacyLanguage.h"
#include "language/engine/catalogue/VListSyntaxAnalyser.h"
#include "language/engine/catalogue/VMakeGRAM.h"
#include "language/engine/catalogue/VMakeSYNT.h"

namespace q7 {
namespace {

constexpr int N = -1;       // no link
constexpr int A = 0xAAAA;   // no loop link

struct SyntNode {
  uint8_t type;
  int alt;
  uint8_t optional, role, expression;
  int next, loop;
};
struct GramNode {
  uint16_t type;
  int alt, next, loop;
  uint8_t flags;
};

void Put16(std::vector<uint8_t>& b, int v) {
  uint16_t w = uint16_t(v);
  uint8_t bytes[2];
  std::memcpy(bytes, &w, 2);
  b.insert(b.end(), bytes, bytes + 2);
}

std::vector<uint8_t> Synt(const std::vector<SyntNode>& nodes) {
  std::vector<uint8_t> b;
  Put16(b, int(nodes.size()));
  Put16(b, 0);
  for (const auto& n : nodes) {
    b.push_back(n.type);
    b.push_back(0);
    Put16(b, n.alt == N ? 65535 : n.alt);
    b.push_back(n.optional);
    b.push_back(n.role);
    b.push_back(n.expression);
    b.push_back(0);
    Put16(b, n.next == N ? 65535 : n.next);
    Put16(b, n.loop == N ? 65535 : n.loop);
  }
  return b;
}

std::vector<uint8_t> Gram(int result, int length, const std::vector<GramNode>& nodes) {
  std::vector<uint8_t> b;
  Put16(b, int(nodes.size()));
  Put16(b, result);
  Put16(b, length);
  for (const auto& n : nodes) {
    Put16(b, n.type);
    b.push_back(uint8_t(n.alt == N ? 255 : n.alt));
    b.push_back(uint8_t(n.next == N ? 255 : n.next));
    Put16(b, n.loop == N ? 255 : n.loop);
    b.push_back(n.flags);
    b.push_back(0);
  }
  return b;
}

struct Case {
  const char* prototype;
  const char* name;
  uint64_t theme;
  std::vector<uint8_t> synt;
  std::vector<uint8_t> gram;
};

TEST(PrototypeCompilers, GoldenBytes) {
  const std::vector<Case> cases = {
      {"L <== _Q7_WAIT FOR EXTERNAL PROCESS : 59 : L ; L'", "_Q7_WAIT FOR EXTERNAL PROCESS", 59,
       Synt({{1, N, 0, 0, 1, 2, A}, {1, N, 1, 0, 1, N, A}}),
       Gram(4, 0, {{6, N, 2, A, 0x40}, {6, N, N, A, 0xC0}})},
      {"_Q7_Focus_app : 0", "_Q7_Focus_app", 0, Synt({}), Gram(2, 0, {})},
      {"_Q7_INIT_PRINTING: 27 ", "_Q7_INIT_PRINTING", 27, Synt({}), Gram(2, 0, {})},
      {"Repeat:1:a; {a}", "Repeat", 1, Synt({{3, N, 0, 0, 1, 2, A}, {3, N, 0, 3, 1, N, 2}}),
       Gram(2, 0, {{14, N, 2, A, 0x40}, {14, N, N, 2, 0x53}})},
      {"_Q7 THROW ERROR : 17 : X | (L ; a') | o", "_Q7 THROW ERROR", 17,
       Synt({{0, 2, 0, 0, 1, N, A}, {1, 4, 0, 0, 1, 3, A}, {3, N, 1, 0, 1, N, A}, {8, N, 0, 0, 1, N, A}}),
       Gram(2, 0, {{34, 2, N, A, 0x40}, {6, 4, 3, A, 0x40}, {14, N, N, A, 0xC0}, {56, N, N, A, 0x40}})},
      {"o <== _Q7 Generate JSON Menu  : 0 : a ; a", "_Q7 Generate JSON Menu", 0,
       Synt({{3, N, 0, 0, 1, 2, A}, {3, N, 0, 0, 1, N, A}}),
       Gram(56, 0, {{14, N, 2, A, 0x60}, {14, N, N, A, 0x40}})},
      {"o <==_Q7_Dump LBColumn Display : 0 : ( * ; a ) | Y", "_Q7_Dump LBColumn Display", 0,
       Synt({{23, 3, 0, 0, 1, 2, A}, {3, N, 0, 0, 1, N, A}, {16, N, 0, 0, 1, N, A}}),
       Gram(56, 0, {{39, 3, 2, A, 0x60}, {14, N, N, A, 0x40}, {38, N, N, A, 0x40}})},
      // Alternatives bind closer than the sequence.
      {"_Q7_SET PRINT OPTION : 27 : L | a ; L | a", "_Q7_SET PRINT OPTION", 27,
       Synt({{1, 2, 0, 0, 1, 3, A}, {3, N, 0, 0, 1, 3, A}, {1, 4, 0, 0, 1, N, A}, {3, N, 0, 0, 1, N, A}}),
       Gram(2, 0, {{6, 2, 3, A, 0x60}, {14, N, 3, A, 0x60}, {6, 4, N, A, 0x40}, {14, N, N, A, 0x40}})},
      // A repetition of several: the first loops out, the last loops back.
      {"@Hidden:3:{L ; a\"} ; B", "", 3,
       Synt({{1, N, 0, 1, 1, 2, 3}, {3, N, 0, 2, 0, 3, 1}, {6, N, 0, 0, 1, N, A}}),
       Gram(2, 0, {{6, N, 2, 3, 0x71}, {14, N, 3, 1, 0x22}, {10, N, N, A, 0x40}})},
      // "D", "S" and unknown characters are dates; two-character operators; character 161.
      {"Kinds:0:D;S;Q;<=;>=;><;+-;+;*;#;%;!;Z", "Kinds", 0,
       Synt({{5, N, 0, 0, 1, 2, A},   {5, N, 0, 0, 1, 3, A},   {5, N, 0, 0, 1, 4, A},
             {27, N, 0, 0, 1, 5, A},  {26, N, 0, 0, 1, 6, A},  {33, N, 0, 0, 1, 7, A},
             {32, N, 0, 0, 1, 8, A},  {32, N, 0, 0, 1, 9, A},  {23, N, 0, 0, 1, 10, A},
             {28, N, 0, 0, 1, 11, A}, {35, N, 0, 0, 1, 12, A}, {30, N, 0, 0, 1, 13, A},
             {34, N, 0, 0, 1, N, A}}),
       Gram(2, 0, {{15, N, 2, A, 0x60},  {14, N, 3, A, 0x60},  {0, N, 4, A, 0x60},  {43, N, 5, A, 0x60},
                   {42, N, 6, A, 0x60},  {49, N, 7, A, 0x60},  {48, N, 8, A, 0x60},  {0, N, 9, A, 0x60},
                   {39, N, 10, A, 0x60}, {44, N, 11, A, 0x60}, {54, N, 12, A, 0x60}, {46, N, 13, A, 0x60},
                   {50, N, N, A, 0x40}})},
      // A fixed-length string result; a theme that is not a number; a third ":" ends the
      // syntax compiler's list, the grammar compiler reads after the last one; comments.
      {"a12<== Fixed : x : L : C // comment", "Fixed", 0, Synt({{1, N, 0, 0, 1, N, A}}),
       Gram(13, 12, {{21, N, N, A, 0x40}})},
      {"", "", 0, Synt({}), Gram(2, 0, {})},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> synt, gram;
    vkit::VString name;
    uint64_t theme = 99;
    VMakeSYNT::CompilePrototype(vkit::VString(c.prototype), synt, name, &theme);
    VMakeGRAM::CompilePrototype(vkit::VString(c.prototype), gram);
    EXPECT_EQ(name.ToUTF8(), c.name) << c.prototype;
    EXPECT_EQ(theme, c.theme) << c.prototype;
    EXPECT_EQ(synt, c.synt) << c.prototype;
    EXPECT_EQ(gram, c.gram) << c.prototype;
  }
}

TEST(PrototypeCompilers, LongPrototypesAreCutAt255Bytes) {
  std::string prototype = "N:0:";
  for (int i = 0; i < 200; ++i) prototype += "L;";
  std::vector<uint8_t> synt, gram;
  vkit::VString name;
  uint64_t theme = 0;
  VMakeSYNT::CompilePrototype(vkit::VString(prototype.c_str()), synt, name, &theme);
  VMakeGRAM::CompilePrototype(vkit::VString(prototype.c_str()), gram);
  // 251 bytes of arguments remain: 126 elements, the last one ending the list.
  ASSERT_EQ(synt.size(), 4u + 126 * 12);
  EXPECT_EQ(synt[0] | synt[1] << 8, 126);
  const uint8_t* last = synt.data() + 4 + 125 * 12;
  EXPECT_EQ(last[8] | last[9] << 8, 65535);
  ASSERT_EQ(gram.size(), 6u + 126 * 8);
  EXPECT_EQ(gram[6 + 125 * 8 + 3], 255);
}

TEST(PrototypeCompilers, MalformedListsStopWithoutReadingPastTheText) {
  // Unclosed groups, stray characters, deep nesting and empty groups compile to what was
  // read before the fault, with every link inside the graph or none.
  const char* prototypes[] = {"N:0:(L;a", "N:0:{L;a", "N:0:L a;B", "N:0:((((((((((L", "N:0:();L", "N:0:{}|L",
                              "N:0:;;;", "N:0:|||", "N:0:)L", "N:0:{{L};B}", "N:0:L|(a|(B|(o|j)));p'\"'"};
  for (const char* p : prototypes) {
    std::vector<uint8_t> synt, gram;
    vkit::VString name;
    uint64_t theme = 0;
    VMakeSYNT::CompilePrototype(vkit::VString(p), synt, name, &theme);
    VMakeGRAM::CompilePrototype(vkit::VString(p), gram);
    const int count = synt[0] | synt[1] << 8;
    ASSERT_EQ(synt.size(), size_t(4 + 12 * count)) << p;
    ASSERT_EQ(gram.size(), size_t(6 + 8 * count)) << p;
    for (int n = 0; n < count; ++n) {
      const uint8_t* node = synt.data() + 4 + 12 * n;
      for (int offset : {2, 8}) {
        const int link = node[offset] | node[offset + 1] << 8;
        EXPECT_TRUE(link == 65535 || (link >= 1 && link <= count)) << p << " node " << n + 1;
      }
    }
  }
  std::vector<uint8_t> synt;
  vkit::VString name;
  uint64_t theme = 0;
  VMakeSYNT::CompilePrototype(vkit::VString("N:0:L a;B"), synt, name, &theme);
  EXPECT_EQ(synt[0], 1);  // the stray "a" ends the list
}

TEST(PrototypeCompilers, ReaderSkipsBlanksAndExtractsNames) {
  VListSyntaxAnalyser reader(vkit::VString("  B <==  Call  focus  : 5 : a"));
  int start = 0, length = 0;
  ASSERT_TRUE(reader.ExtractCommandName(&start, &length));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(reader.GetText()) + start, size_t(length)), "Call  focus");
  EXPECT_EQ(reader.nextchar(), 'B');
  EXPECT_EQ(reader.peekchar(), '<');
  uint64_t n = 0;
  EXPECT_FALSE(reader.readint(&n));
  reader.SetPos(reader.Find(':', 1) + 1);
  EXPECT_TRUE(reader.readint(&n));
  EXPECT_EQ(n, 5u);
  VListSyntaxAnalyser empty(vkit::VString(""));
  EXPECT_FALSE(empty.ExtractCommandName(&start, &length));
  EXPECT_EQ(empty.nextchar(), 0);
}

TEST(PrototypeCompilers, CatalogueEntriesKeepBothForms) {
  VLegacyLanguage language;
  ASSERT_TRUE(language.DeclarePrivateCommand(3, vkit::VString("L <== _Q7_WAIT FOR EXTERNAL PROCESS : 59 : L ; L'"),
                                             nullptr, kCommandThreadSafe));
  const VQ7LanguageCommand* command = language.GetCommand(3);
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->GetName().ToUTF8(), "_Q7_WAIT FOR EXTERNAL PROCESS");
  EXPECT_EQ(command->GetThemeID(), 59u);
  EXPECT_EQ(command->GetPrototypeBytes(), Synt({{1, N, 0, 0, 1, 2, A}, {1, N, 1, 0, 1, N, A}}));
  EXPECT_EQ(command->GetGrammar(), Gram(4, 0, {{6, N, 2, A, 0x40}, {6, N, N, A, 0xC0}}));
  EXPECT_EQ(language.GetCommandPrototype(3), command->GetPrototype());
  EXPECT_EQ(language.GetCommandPrototype(1), nullptr);  // the undefined entry
  EXPECT_EQ(language.GetCommandPrototype(0), nullptr);
  EXPECT_EQ(language.GetCommandPrototype(4), nullptr);
  EXPECT_EQ(language.FindCommandByName("_Q7_WAIT FOR EXTERNAL PROCESS"), 3);
}

}  // namespace
}  // namespace q7
