// Transactions with and without nesting, checked with sqlite3 counts on the data file;
// indexes created and deleted by command, checked in the data file's index list.
#include "data/commands/tests/DataCommandsFixture.h"
#include "database/VQ7Database.h"

namespace q7::test {
namespace {

using namespace vkit;

// A database whose setting allows (or not) transactions inside transactions.
class NestingDatabase : public TokenMethodsDatabase, public VQ7Database {
 public:
  explicit NestingDatabase(bool nested) : TokenMethodsDatabase(true), fNested(nested) {}
  VQ7Database* GetQ7Database() const override { return const_cast<NestingDatabase*>(this); }
  bool AreMultiLevelTransactionsAllowed() const override { return fNested; }
  void GetName(VString& out, bool) const override { out = "nesting"; }
  bool LocalizeStrSharpCode(sWORD, sWORD, VString&) const override { return false; }
  void ReloadParam() override {}

 private:
  bool fNested;
};

class TransactionCommands : public DataCommandsFixture {
 protected:
  // A fresh process over a database with nesting allowed or not.
  void UseNesting(bool nested) {
    fDatabase = AdoptRef(new NestingDatabase(nested));
    fRoot = AdoptRef(CreateLanguageRootForDatabase(fDatabase.Get(), nullptr, true, false));
    fContext = NewProcess(fEngine, fBase);
  }
  // Orders saved by SaveOrder with that memo ("a" and "b" are totals 101 and 202).
  size_t Memos(const char* memo) { return Sql("T2", std::string("F2=") + (memo[0] == 'a' ? "101" : "202")).size(); }
  // The indexes sqlite3 lists for the Orders table of the data file.
  std::string Indexes() { return Shell("sqlite3 '" + fShop.Path("app.Q7D") + "' '.indexes T2'"); }
  size_t IndexCount() {
    const std::string list = Indexes();
    return size_t(std::count(list.begin(), list.end(), 'X'));
  }
};

// An order saved with a memo, as a method line.
std::string SaveOrder(const char* memo) {
  return std::string("#68(`2.0`)\x01`2.2`:=") + (memo[0] == 'a' ? "101" : "202") + "\x01#53(`2.0`)";
}

std::vector<std::string> Lines(std::initializer_list<std::string> parts) {
  std::vector<std::string> out;
  for (const std::string& part : parts) {
    size_t start = 0;
    for (size_t i; (i = part.find('\x01', start)) != std::string::npos; start = i + 1) out.push_back(part.substr(start, i - start));
    out.push_back(part.substr(start));
  }
  return out;
}

TEST_F(TransactionCommands, LevelsWithAndWithoutNesting) {
  struct Case {
    bool nested;
    std::vector<std::string> lines;
    double level;
    size_t a, b;  // orders with memo "a" and "b" once the lines ran and the level stayed
  } cases[] = {
      // Without nesting a second start does nothing; validation ends everything.
      {false, Lines({"#239", "#239", "level:=#961", SaveOrder("a"), "#240", "ok:=OK"}), 0, 1, 0},
      // With nesting, three starts and one cancellation leave two levels.
      {true, Lines({"#239", "#239", "#239", "#241", "level:=#961", "#240", "#240"}), 0, 0, 0},
      // The inner level cancelled, the outer validated: only what the outer saved stays.
      {true, Lines({"#239", SaveOrder("a"), "#239", SaveOrder("b"), "#241", "#240", "ok:=OK"}), 0, 1, 0},
      // Without nesting a cancellation cancels everything.
      {false, Lines({"#239", SaveOrder("a"), "#239", SaveOrder("b"), "#241"}), 0, 0, 0},
      // Cancelling outside a transaction does nothing; validating gives OK 1.
      {false, Lines({SaveOrder("b"), "#241", "#240", "ok:=OK"}), 0, 0, 1},
  };
  for (const Case& c : cases) {
    UseNesting(c.nested);
    ASSERT_EQ(Run(c.lines), 0);
    EXPECT_EQ(Memos("a"), c.a) << c.lines[2];
    EXPECT_EQ(Memos("b"), c.b) << c.lines[2];
    if (c.lines.back() == "ok:=OK") EXPECT_EQ(Number("ok"), 1) << c.lines[2];
    ASSERT_EQ(Run({"#241", "#241", "#241", "end:=#961"}), 0);
    EXPECT_EQ(Number("end"), 0);
    ASSERT_EQ(Run({"#47(`2.0`)", "#66(`2.0`)"}), 0);
  }
  UseNesting(true);
  ASSERT_EQ(Run({"#239", "#239", "#239", "#241", "level:=#961", "#240", "#240"}), 0);
  EXPECT_EQ(Number("level"), 2);
}

TEST_F(TransactionCommands, SuspendAndResume) {
  ASSERT_EQ(Run(Lines({"#239", SaveOrder("a"), "a0:=#1387", "#1385", "a1:=#1387", "in:=#397", "#1386", "a2:=#1387",
                       "#240"})),
            0);
  EXPECT_EQ(Number("a0"), 1);
  EXPECT_EQ(Number("a1"), 0);
  EXPECT_EQ(Number("in"), 1);
  EXPECT_EQ(Number("a2"), 1);
  EXPECT_EQ(Memos("a"), 1u);
  ASSERT_EQ(Run({"#1051(`2.0`)", "ok:=OK"}), 0);
  EXPECT_EQ(Number("ok"), 1);
  EXPECT_EQ(Sql("T2", "1").size(), 0u);
}

TEST_F(TransactionCommands, Indexes) {
  const size_t before = IndexCount();
  struct Case {
    const char* line;
    double ok;
    int delta;  // indexes of Orders in the data file afterwards, against before
  } cases[] = {
      {"#344(`2.2`;0)", 1, 1},
      {"#344(`2.2`;1=0)", 1, 0},
      {"#344(`2.2`;-2)", 0, 0},
      // A keyword index has no sorted form in the data file.
      {"#344(`2.3`;-1)", 1, 0},
      {"#967(->`2.3`)", 0, 0},  // no standard index on the field: nothing goes
      {"#344(`2.3`;7)", 1, 1},
      {"#967(->`2.3`)", 1, 0},  // the standard and the keyword index go
  };
  std::vector<sLONG> keyword;
  for (const Case& c : cases) {
    ASSERT_EQ(Run({c.line, "ok:=OK"}), 0) << c.line;
    EXPECT_EQ(Number("ok"), c.ok) << c.line;
    EXPECT_EQ(IndexCount(), before + c.delta) << c.line << "\n" << Indexes();
  }
  fShop.Base()->GetFieldIndexNumbers(kOrders, kMemo, 3, keyword);
  EXPECT_TRUE(keyword.empty());
  // Composite indexes by name; refusals leave nothing behind.
  ASSERT_EQ(Run({"#280(p;2)", "p{1}:=->`2.1`", "p{2}:=->`2.2`", "#966(`2.0`;p;-1;\"kw\")", "ok1:=OK",
                 "#966(`2.0`;p;0;\"two\")", "ok2:=OK", "#280(q;2)", "q{1}:=->`2.1`", "#966(`2.0`;q;0;\"half\")",
                 "ok3:=OK"}),
            0);
  EXPECT_EQ(Number("ok1"), 0);
  EXPECT_EQ(Number("ok2"), 1);
  EXPECT_EQ(Number("ok3"), 0);
  EXPECT_EQ(IndexCount(), before + 1);
  ASSERT_EQ(Run({"#967(\"two\")", "ok:=OK"}), 0);
  EXPECT_EQ(Number("ok"), 1);
  // The engine's refusal of a name it does not know stops the method with its error.
  EXPECT_NE(Run({"#967(\"two\")"}), 0);
  EXPECT_EQ(IndexCount(), before);
}

}  // namespace
}  // namespace q7::test
