// A process that commits numbered transactions of three records each is killed with SIGKILL
// at random moments, fifty times; after each kill the data file is whole (sqlite3's
// integrity check), every transaction the process reported committed is there with its
// three records, and no transaction is there in part.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>

#include "data/commands/tests/DataCommandsFixture.h"

namespace q7::test {
namespace {

using namespace vkit;

constexpr int kKills = 50;
constexpr int kRecordsPerTransaction = 3;
constexpr int kMarker = -7;  // customer_id of the crash test's orders

class TransactionCrash : public DataCommandsFixture {
 protected:
  // Commits transactions numbered from first on in the files of dir, writing each number to
  // the pipe once its validation succeeded. Never returns.
  [[noreturn]] void CommitForever(const std::string& dir, int first, int out) {
    TestStructure files(dir);
    VRefPtr<CDBQ7Context> engine;
    VRefPtr<VDBBaseContext_dbq7> base;
    VRefPtr<VDBLanguageContext> process = NewProcess(engine, base, &files);
    for (int n = first;; ++n) {
      std::vector<std::string> lines{"#239"};
      for (int r = 0; r < kRecordsPerTransaction; ++r) {
        lines.insert(lines.end(), {"#68(`2.0`)", "`2.1`:=" + std::to_string(kMarker), "`2.2`:=" + std::to_string(n),
                                   "#53(`2.0`)"});
      }
      lines.insert(lines.end(), {"#240", "ok:=OK"});
      const sWORD err = Run(lines, process.Get());
      if (err != 0 || Number("ok", process.Get()) != 1) {
        VString text;
        if (VErrorBase* e = VErrorTaskContext::GetCurrent()->GetLastContext()->GetLastError())
          e->GetErrorDescription(text);
        fprintf(stderr, "transaction %d: error %d %s (open %d)\n", n, err, text.ToUTF8().c_str(),
                int(files.Base() && files.Base()->IsDataOpen()));
        _exit(3);
      }
      if (write(out, &n, sizeof n) != sizeof n) _exit(4);
    }
  }
};

// The committing process: this program run again with the folder, the first number and
// the pipe in its environment.
TEST_F(TransactionCrash, Child) {
  const char* dir = getenv("Q7_CRASH_DIR");
  if (!dir) GTEST_SKIP() << "run by the crash test only";
  CommitForever(dir, atoi(getenv("Q7_CRASH_FIRST")), atoi(getenv("Q7_CRASH_PIPE")));
}

TEST_F(TransactionCrash, KilledAtRandomMomentsLosesNothingCommitted) {
  std::mt19937 random(20261218);
  std::set<int> reported;
  const std::string file = fShop.Path("app.Q7D");
  // One process at a time works with a data file: this one lets it go to its children.
  fShop.Close();
  // Each child opens the files the last kill left; one more than the kills checks the last.
  for (int kill = 0; kill <= kKills; ++kill) {
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(channel[0]);
      setenv("Q7_CRASH_DIR", fShop.Dir().c_str(), 1);
      setenv("Q7_CRASH_FIRST", std::to_string(kill * 100000).c_str(), 1);
      setenv("Q7_CRASH_PIPE", std::to_string(channel[1]).c_str(), 1);
      execl("/proc/self/exe", "crash-child", "--gtest_filter=TransactionCrash.Child", nullptr);
      _exit(5);
    }
    close(channel[1]);
    usleep(useconds_t(std::uniform_int_distribution<int>(150000, 450000)(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << WEXITSTATUS(status);
    for (int n; read(channel[0], &n, sizeof n) == sizeof n;) reported.insert(n);
    close(channel[0]);

    EXPECT_EQ(Sqlite3(file, "PRAGMA integrity_check"), "ok\n") << kill;
    // Each transaction is there whole or not at all.
    EXPECT_EQ(Sqlite3(file, "SELECT F2 FROM T2 WHERE F1=" + std::to_string(kMarker) +
                                " GROUP BY F2 HAVING count(*)<>" + std::to_string(kRecordsPerTransaction)),
              "")
        << kill;
    std::set<int> present;
    std::istringstream numbers(Sqlite3(file, "SELECT DISTINCT CAST(F2 AS INTEGER) FROM T2 WHERE F1=" +
                                                 std::to_string(kMarker)));
    for (int n; numbers >> n;) present.insert(n);
    for (int n : reported) ASSERT_TRUE(present.count(n)) << "transaction " << n << " reported but lost";
  }
  EXPECT_GT(reported.size(), size_t(kKills));  // the children did commit
}

}  // namespace
}  // namespace q7::test
