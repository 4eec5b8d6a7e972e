#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "platform/dbq7/CDBQ7JournalTool.h"
#include "platform/dbq7/tests/DBQ7TestBase.h"

namespace vkit::test {

namespace {

void CopyFile(const std::string& from, const std::string& to) {
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

std::string IntegrityCheck(const std::string& file) {
  DBQ7Connection c;
  if (c.Open(file, false, true) != VE_OK) return "cannot open";
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(c.Get(), "PRAGMA integrity_check", -1, &s, nullptr);
  std::string r = sqlite3_step(s) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : "no answer";
  sqlite3_finalize(s);
  return r;
}

}  // namespace

class JournalTest : public DBQ7Test {
 protected:
  void SetUp() override {
    DBQ7Test::SetUp();
    // A data file with a journal from the start.
    CloseAll();
    VError err;
    fBase = AdoptRef(fManager->OpenBase(Path("app.Q7B"), 32, &err));
    ASSERT_TRUE(fBase);
    std::filesystem::remove(Path("app.Q7D"));
    ASSERT_EQ(VE_OK, fBase->CreateDataFile(Path("j.Q7D"), 2, Path("j.journal")));
    Reattach();
  }
  void Reattach() {
    fContext = AdoptRef(fBase->NewContext());
    fBC = AdoptRef(fContext->RetainDataBaseContext(fBase.Get()));
    fKinds = AdoptRef(fBase->RetainTable(1));
    fLines = AdoptRef(fBase->RetainTable(2));
  }
  VError Reopen(bool integrate) {
    CloseAll();
    VError err;
    fBase = AdoptRef(fManager->OpenBase(Path("app.Q7B"), 32, &err));
    if (!fBase) return err;
    if ((err = fBase->OpenDataFile(Path("j.Q7D")))) return err;
    Reattach();
    std::string path;
    VUUID link;
    fBase->GetJournalInfos(path, link);
    StErrorContextInstaller quiet(false, true);
    err = fBase->OpenJournal(path, link);
    if (err == VE_DBQ7_JOURNAL_NEEDS_INTEGRATION && integrate) {
      if ((err = fBase->IntegrateJournal(path))) return err;
      err = fBase->OpenJournal(path, link);
    }
    return err;
  }
};

TEST_F(JournalTest, JournalBringsAnOldDataFileUpToDate) {
  std::string path;
  VUUID link;
  ASSERT_EQ(VE_OK, fBase->GetJournalInfos(path, link));
  EXPECT_EQ(Path("j.journal"), path);
  EXPECT_TRUE(fBase->HasJournal());
  AddLine(1, "first", 1);
  CloseAll();
  CopyFile(Path("j.Q7D"), Path("old.Q7D"));   // a backup, before the next changes
  ASSERT_EQ(VE_OK, Reopen(false));
  sLONG second;
  {
    ASSERT_EQ(VE_OK, fBC->StartTransaction());
    second = AddLine(2, "second", 2);
    AddLine(3, "third", 3);
    ASSERT_EQ(VE_OK, fBC->CommitTransaction());
    VRefPtr<CDBQ7Record> r = AdoptRef(fLines->LoadRecord(second, DBQ7_ReadWrite, fBC.Get()));
    r->SetString(2, VString("second, changed"));
    ASSERT_EQ(VE_OK, r->Save());
    r.Clear();
    ASSERT_EQ(VE_OK, fLines->DeleteRecord(0, fBC.Get()));
    ASSERT_EQ(VE_OK, fBC->StartTransaction());
    AddLine(9, "rolled back", 9);
    ASSERT_EQ(VE_OK, fBC->RollBackTransaction());
  }
  CloseAll();
  CopyFile(Path("old.Q7D"), Path("j.Q7D"));
  EXPECT_EQ(VE_DBQ7_JOURNAL_NEEDS_INTEGRATION, Reopen(false));
  EXPECT_EQ(1, fLines->CountRecordsInTable(fBC.Get()));
  ASSERT_EQ(VE_OK, Reopen(true));
  EXPECT_EQ(2, fLines->CountRecordsInTable(fBC.Get()));
  VRefPtr<CDBQ7Record> r = AdoptRef(fLines->LoadRecord(second, DBQ7_ReadOnly, fBC.Get()));
  ASSERT_TRUE(r);
  VString label;
  r->GetString(2, label);
  EXPECT_EQ(VString("second, changed"), label);
  // New records after integration do not reuse journaled numbers.
  EXPECT_GT(AddLine(4, "after", 4), second);
  // The journal tool reads the journal on its own.
  VRefPtr<CDBQ7JournalTool> tool = AdoptRef(fManager->RetainJournalTool());
  ASSERT_EQ(VE_OK, tool->OpenJournal(Path("j.journal")));
  EXPECT_EQ(DBQ7Journal::kOpCreateData, tool->GetFirstOperationKind());
  fBase->GetJournalInfos(path, link);
  EXPECT_EQ(link, tool->GetDataLink());
}

TEST_F(JournalTest, JournalErrors) {
  AddLine(1, "x", 1);
  CloseAll();
  // A torn append at the end (a crash while writing) is cut off.
  { std::ofstream(Path("j.journal"), std::ios::app) << "JENT\x10garbage"; }
  EXPECT_EQ(VE_OK, Reopen(false));
  AddLine(1, "y", 2);
  CloseAll();
  // Another data file's journal.
  CopyFile(Path("j.journal"), Path("saved.journal"));
  ASSERT_EQ(VE_OK, Reopen(false));
  ASSERT_EQ(VE_OK, fBase->SetJournalFile(Path("new.journal")));
  CloseAll();
  std::filesystem::rename(Path("saved.journal"), Path("new.journal"));
  EXPECT_EQ(VE_DBQ7_JOURNAL_DOES_NOT_MATCH, Reopen(true));
  // Not a journal at all.
  CloseAll();
  { std::ofstream(Path("new.journal"), std::ios::trunc) << "hello"; }
  EXPECT_EQ(VE_DBQ7_JOURNAL_INVALID, Reopen(true));
  // A missing journal: a new one is started and the caller is told.
  CloseAll();
  std::filesystem::remove(Path("new.journal"));
  EXPECT_EQ(VE_DBQ7_JOURNAL_NOT_FOUND, Reopen(true));
  EXPECT_TRUE(fBase->HasJournal());
  AddLine(1, "z", 3);
  EXPECT_EQ(VE_OK, Reopen(true));
  EXPECT_EQ(3, fLines->CountRecordsInTable(fBC.Get()));
}

TEST_F(JournalTest, CommittedTransactionsSurviveKills) {
  auto start = std::chrono::steady_clock::now();
  std::mt19937 rng(1234);
  std::set<sLONG> committed;
  CloseAll();
  for (int round = 0; round < 50; ++round) {
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      // The child: committed transactions of three records, each reported once committed.
      VError err;
      VRefPtr<CDBQ7Manager> m = AdoptRef(CDBQ7Manager::RetainManager());
      VRefPtr<CDBQ7Base> b = AdoptRef(m->OpenBase(Path("app.Q7B"), 32, &err));
      if (!b || b->OpenDataFile(Path("j.Q7D"), DBQ7_OpenNoCheck)) _exit(2);
      std::string path;
      VUUID link;
      b->GetJournalInfos(path, link);
      if (b->OpenJournal(path, link)) _exit(3);
      VRefPtr<CDBQ7Context> c = AdoptRef(b->NewContext());
      VRefPtr<CDBQ7BaseContext> bc = AdoptRef(c->RetainDataBaseContext(b.Get()));
      VRefPtr<CDBQ7Table> t = AdoptRef(b->RetainTable(2));
      for (sLONG tx = round * 100000;; ++tx) {
        if (bc->StartTransaction()) _exit(4);
        for (int k = 0; k < 3; ++k) {
          VRefPtr<CDBQ7Record> r = AdoptRef(t->NewRecord(bc.Get()));
          r->SetLong(1, tx);
          r->SetString(2, VString("crash test"));
          r->SetLong(3, k);
          if (r->Save()) _exit(5);
        }
        if (bc->CommitTransaction()) _exit(6);
        if (write(fds[1], &tx, sizeof tx) != sizeof tx) _exit(7);
      }
    }
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + rng() % 60));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended with " << WEXITSTATUS(status);
    sLONG tx;
    while (read(fds[0], &tx, sizeof tx) == sizeof tx) committed.insert(tx);
    close(fds[0]);
    ASSERT_EQ(VE_OK, Reopen(true)) << "round " << round;
    ASSERT_EQ("ok", IntegrityCheck(Path("j.Q7D"))) << "round " << round;
    // Every reported transaction is there, whole.
    VRefPtr<CDBQ7Query> q = AdoptRef(fLines->NewQuery());
    q->AddCriteria(fLines->GetNthField(3), DBQ7_Equal, 0);
    VRefPtr<CDBQ7Selection> firsts = AdoptRef(fLines->ExecuteQueryToSelection(q.Get(), fBC.Get()));
    std::vector<VValueSinglePtr> txs;
    std::vector<sLONG> counts;
    VRefPtr<CDBQ7Selection> all = AdoptRef(fLines->AllRecords(fBC.Get()));
    ASSERT_EQ(VE_OK, all->GetDistinctValues(fLines->GetNthField(1), fBC.Get(), txs, &counts));
    std::set<sLONG> present;
    for (size_t i = 0; i < txs.size(); ++i) {
      EXPECT_EQ(3, counts[i]) << "transaction " << txs[i]->GetLong8() << " is not whole";
      present.insert(sLONG(txs[i]->GetLong8()));
    }
    for (sLONG c : committed) ASSERT_TRUE(present.count(c)) << "committed transaction " << c << " lost, round " << round;
    CloseAll();
  }
  EXPECT_GT(committed.size(), 50u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST_F(DBQ7Test, BadFilesGiveEngineErrors) {
  CloseAll();
  StErrorContextInstaller quiet(false, true);
  VError err = VE_OK;
  // Not ours: a text file, and an SQLite database of someone else.
  { std::ofstream(Path("text.Q7B")) << "this is not a base at all, just some text that is long enough........"; }
  EXPECT_FALSE(fManager->OpenBase(Path("text.Q7B"), 32, &err));
  EXPECT_EQ(VE_DBQ7_NOT_A_BASE_FILE, err);
  {
    sqlite3* db;
    sqlite3_open(Path("other.db").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  EXPECT_FALSE(fManager->OpenBase(Path("other.db"), 32, &err));
  EXPECT_EQ(VE_DBQ7_NOT_A_BASE_FILE, err);
  EXPECT_FALSE(fManager->OpenBase(Path("missing.Q7B"), 32, &err));
  EXPECT_EQ(VE_DBQ7_CANNOT_OPEN_STRUCTURE, err);
  fBase = AdoptRef(fManager->OpenBase(Path("app.Q7B"), 32, &err));
  ASSERT_TRUE(fBase);
  EXPECT_EQ(VE_DBQ7_NOT_A_BASE_FILE, fBase->OpenDataFile(Path("other.db")));
  EXPECT_EQ(VE_DBQ7_NOT_A_BASE_FILE, fBase->OpenDataFile(Path("text.Q7B")));
  EXPECT_EQ(VE_DBQ7_NOT_A_BASE_FILE, fBase->OpenDataFile(Path("app.Q7B")));
  // Another structure's data file.
  {
    VRefPtr<CDBQ7Base> b2 = AdoptRef(fManager->CreateBase(Path("b2.Q7B"), 0));
    ASSERT_EQ(VE_OK, b2->CreateDataFile(Path("b2.Q7D")));
  }
  EXPECT_EQ(VE_DBQ7_DATA_DOES_NOT_MATCH_STRUCTURE, fBase->OpenDataFile(Path("b2.Q7D")));
  // Open twice: the second open is refused.
  ASSERT_EQ(VE_OK, fBase->OpenDataFile(Path("app.Q7D")));
  {
    VRefPtr<CDBQ7Base> again = AdoptRef(fManager->OpenBase(Path("app.Q7B"), 32, &err));
    EXPECT_EQ(VE_DBQ7_FILE_IN_USE, again->OpenDataFile(Path("app.Q7D")));
  }
  // Fill the data file with enough pages, then damage copies of it.
  {
    VRefPtr<CDBQ7Context> c = AdoptRef(fBase->NewContext());
    fBC = AdoptRef(c->RetainDataBaseContext(fBase.Get()));
    fLines = AdoptRef(fBase->RetainTable(2));
    fBC->StartTransaction();
    for (int i = 0; i < 3000; ++i) AddLine(i, "some text to fill the pages of the data file", i);
    fBC->CommitTransaction();
    fLines.Clear();
    fBC.Clear();
  }
  fBase->CloseDataFile();
  auto size = std::filesystem::file_size(Path("app.Q7D"));
  CopyFile(Path("app.Q7D"), Path("trunc.Q7D"));
  std::filesystem::resize_file(Path("trunc.Q7D"), size / 2);
  err = fBase->OpenDataFile(Path("trunc.Q7D"));
  EXPECT_TRUE(err == VE_DBQ7_DATA_NEEDS_RECOVERY || err == VE_DBQ7_NOT_A_BASE_FILE) << std::hex << err;
  CopyFile(Path("app.Q7D"), Path("corrupt.Q7D"));
  {
    int fd = ::open(Path("corrupt.Q7D").c_str(), O_WRONLY);
    std::vector<char> junk(8192, '\x5A');
    ASSERT_EQ(ssize_t(junk.size()), pwrite(fd, junk.data(), junk.size(), off_t(size / 3)));
    ::close(fd);
  }
  EXPECT_EQ(VE_DBQ7_DATA_NEEDS_RECOVERY, fBase->OpenDataFile(Path("corrupt.Q7D")));
  CopyFile(Path("app.Q7D"), Path("header.Q7D"));
  {
    int fd = ::open(Path("header.Q7D").c_str(), O_WRONLY);
    ASSERT_EQ(16, pwrite(fd, "0123456789abcdef", 16, 0));
    ::close(fd);
  }
  err = fBase->OpenDataFile(Path("header.Q7D"));
  EXPECT_TRUE(err == VE_DBQ7_NOT_A_BASE_FILE || err == VE_DBQ7_DATA_NEEDS_RECOVERY) << std::hex << err;
  // The good file still opens.
  EXPECT_EQ(VE_OK, fBase->OpenDataFile(Path("app.Q7D")));
}

}  // namespace vkit::test
