// The structure commands over the shop structure: table and field numbers, names and
// pointers, properties, the validity of numbers (deleted fields, tables in the trash,
// numbers out of range) and the virtual names.
#include "data/commands/tests/DataCommandsFixture.h"
#include "data/TableProxies.h"
#include "language/values/conversions/CellConversions.h"

namespace q7::test {
namespace {

using namespace vkit;

class StructureCommands : public DataCommandsFixture {
 protected:
  std::string Text(const char* name) {
    const champvar* v = Variable(name);
    VString text;
    if (v) CVToString(*v, text);
    return text.ToUTF8();
  }
  std::vector<std::string> Texts(const char* name) {
    std::vector<std::string> out;
    const champvar* a = Variable(name);
    for (sLONG i = 1; a && i <= a->GetCount(); ++i) {
      champvar cell;
      bool owned = false;
      VString text;
      if (GetArrayCVElem(*a, i, -1, cell, owned) == 0) CVToString(cell, text);
      if (owned) DisposeCV(cell);
      out.push_back(text.ToUTF8());
    }
    return out;
  }
  // Syncs the proxies after a change made through the engine.
  void Resync() {
    VReleaseList release;
    sLONG changes = 0;
    fShop.Tables().SynchronizeFromDBQ7Structure(true, &changes, release);
    ReleaseAll(release);
  }
};

TEST_F(StructureCommands, NumbersNamesAndPointers) {
  ASSERT_EQ(Run({"last:=#254", "p:=#252(4)", "back:=#252(p)", "sub:=#252(->`3.2`)", "count:=#255(1)",
                 "name:=#256(2)", "fname:=#257(1;2)", "fp:=#253(1;2)", "fnum:=#253(fp)", "fname2:=#257(fp)",
                 "subname:=#257(1;4;2)"}),
            0);
  EXPECT_EQ(Number("last"), 4);
  EXPECT_EQ(Number("back"), 4);
  EXPECT_EQ(Number("count"), 6);
  EXPECT_EQ(Text("name"), "Orders");
  EXPECT_EQ(Text("fname"), "Code");
  EXPECT_EQ(Number("fnum"), 2);
  EXPECT_EQ(Text("fname2"), "Code");
  EXPECT_EQ(Text("subname"), "Qty");
  // The errors: a table past the last, a field past the last, a field that is no subtable.
  for (const char* line : {"#252(5)", "#256(0)", "#257(1;7)", "#253(2;1;1)"}) EXPECT_EQ(Run({line}), 53) << line;
}

TEST_F(StructureCommands, ValidityOfNumbers) {
  // A deleted field leaves a hole: 253 still gives a pointer, 1000 says false; a table in
  // the trash is not valid.
  ASSERT_EQ(VE_OK, fShop.Base()->DeleteField(kOrders, kTotal));
  Resync();
  ASSERT_TRUE(fShop.Tables().GetCritHandle(kKinds)->SetTrashedFlag(true, nullptr));
  struct Case {
    const char* expression;
    double expected;
  } cases[] = {{"#999(1)", 1},        {"#999(0)", 0},        {"#999(-1)", 0},        {"#999(4)", 0},
               {"#999(5)", 0},        {"#999(32768)", 0},    {"#1000(2;1)", 1},      {"#1000(2;2)", 0},
               {"#1000(2;3)", 1},     {"#1000(2;4)", 0},     {"#1000(2;0)", 0},      {"#1000(4;1)", 0},
               {"#1000(->`2.1`;3)", 1}, {"#1000(1;32768)", 0}};
  for (const Case& c : cases) {
    ASSERT_EQ(Run({std::string("v:=") + c.expression}), 0) << c.expression;
    EXPECT_EQ(Number("v"), c.expected) << c.expression;
  }
  ASSERT_EQ(Run({"p:=#253(2;2)", "n:=#253(p)"}), 0);
  EXPECT_EQ(Number("n"), 2);
}

TEST_F(StructureCommands, Properties) {
  ASSERT_EQ(Run({"#258(1;2;t;l;i;u;inv)", "#258(->`1.1`;t2;l2)", "#258(9;1;t3)", "#686(2;1;ot;of;ch;a1;an)",
                 "#687(1;hid;tn)", "locked:=#716"}),
            0);
  EXPECT_EQ(Number("t"), 9);
  EXPECT_EQ(Number("i"), 1);
  EXPECT_EQ(Number("u"), 0);
  EXPECT_EQ(Number("inv"), 0);
  EXPECT_EQ(Number("t2"), 0);
  EXPECT_EQ(Number("l2"), 40);
  EXPECT_EQ(Number("t3"), 5);  // no such table: the code of no field
  EXPECT_EQ(Number("ot"), kCustomers);
  EXPECT_EQ(Number("of"), kCode);
  EXPECT_EQ(Number("a1"), 0);
  EXPECT_EQ(Number("hid"), 0);
  EXPECT_EQ(Number("locked"), 0);
  // Only the two numbers: nothing is written, nothing reported.
  EXPECT_EQ(Run({"#258(1;2)"}), 0);
}

TEST_F(StructureCommands, VirtualNames) {
  // Arrays of different sizes: 74, and the names stay as they were.
  EXPECT_EQ(Run({"#222(names;3)", "#221(nums;2)", "#601(names;nums)"}), 74);
  ASSERT_EQ(Run({"#803(n0;t0)"}), 0);
  EXPECT_EQ(Texts("n0"), (std::vector<std::string>{"Customers", "Orders", "Lines", "Kinds"}));
  EXPECT_EQ(Run({"#222(names;1)", "#221(nums;1)", "names{1}:=\"x\"", "nums{1}:=9", "#601(names;nums)"}), 53);
  EXPECT_EQ(Run({"#222(names;1)", "#221(nums;1)", "names{1}:=\"+x\"", "nums{1}:=2", "#601(names;nums;*)"}), 36);
  ASSERT_EQ(Run({"#222(names;2)", "#221(nums;2)", "names{1}:=\"Buyers\"", "nums{1}:=1", "names{2}:=\"Sales\"",
                 "nums{2}:=2", "#601(names;nums)", "#803(n1;t1)", "ok:=OK", "#803(n2;t2;*)"}),
            0);
  EXPECT_EQ(Number("ok"), 1);
  EXPECT_EQ(Texts("n1"), (std::vector<std::string>{"Buyers", "Sales"}));
  EXPECT_EQ(Longs("t1"), (std::vector<sLONG>{0, 1, 2}));
  EXPECT_EQ(Texts("n2").size(), 4u);  // the code structure was left alone
  ASSERT_EQ(Run({"#222(names;1)", "#221(nums;1)", "names{1}:=\"Amount\"", "nums{1}:=2", "#602(`2.0`;names;nums)",
                 "#804(`2.0`;f1;fn1)"}),
            0);
  EXPECT_EQ(Texts("f1"), (std::vector<std::string>{"Amount"}));
  EXPECT_EQ(Run({"#222(names;1)", "#221(nums;1)", "nums{1}:=4", "#602(`2.0`;names;nums)"}), 53);
}

}  // namespace
}  // namespace q7::test
