// The data file of a base and its journal.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace vkit {

namespace {

constexpr sLONG kDataAppID = sLONG(FourCC("Q7D "));
constexpr sLONG kStructureAppID = sLONG(FourCC("Q7B "));

// The number of the last journal entry kept in the data file (empty: none yet).
bool ParseCount(const std::string& text, uLONG8& out) {
  out = 0;
  if (text.empty()) return true;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool FileExists(const std::string& p) { struct stat sb; return ::stat(p.c_str(), &sb) == 0; }

const char* SqlType(sWORD kind) {
  switch (kind) {
    case DBQ7_Real: case DBQ7_Float: return "REAL";
    case DBQ7_String: case DBQ7_Text: case DBQ7_Object: return "TEXT COLLATE Q7";
    case DBQ7_Blob: case DBQ7_BlobField: case DBQ7_Picture: case DBQ7_UUID: return "BLOB";
    default: return "INTEGER";
  }
}

VError StepDone(DBQ7Connection& c, sqlite3_stmt* s) {
  int rc = sqlite3_step(s);
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? VE_OK : c.ThrowSqlite(rc);
}

}  // namespace

VError CDBQ7Base::_CreateDataTable(DBQ7Connection& c, CDBQ7Table* t) {
  std::string sql = "CREATE TABLE IF NOT EXISTS " + t->SqlName() + "(\"ID\" INTEGER PRIMARY KEY";
  for (sLONG f = 1; f <= t->CountFields(); ++f) {
    CDBQ7Field* field = t->GetNthField(f);  // null for a deleted field: its column stays, untyped
    if (!field) { sql += "," + CDBQ7Table::SqlColumn(f); continue; }
    sql += "," + CDBQ7Table::SqlColumn(f) + " " + SqlType(field->GetTyp()) + (field->IsNeverNull() ? " NOT NULL" : "");
  }
  if (VError err = c.Exec(sql + ")")) return err;
  // Fields added to the structure after the data table was made.
  std::vector<bool> have(size_t(t->CountFields()) + 1, false);
  {
    StDBQ7Statement st(c.Prepare("SELECT name FROM pragma_table_info(?1)"));
    if (!st) return GetLastError();
    std::string name = "T" + std::to_string(t->GetNum());
    sqlite3_bind_text(st.Get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st.Get()) == SQLITE_ROW) {
      const char* col = reinterpret_cast<const char*>(sqlite3_column_text(st.Get(), 0));
      if (col && col[0] == 'F') {
        long n = strtol(col + 1, nullptr, 10);
        if (n >= 1 && n <= t->CountFields()) have[size_t(n)] = true;
      }
    }
  }
  for (sLONG f = 1; f <= t->CountFields(); ++f) {
    if (have[size_t(f)]) continue;
    CDBQ7Field* field = t->GetNthField(f);
    if (VError err = c.Exec("ALTER TABLE " + t->SqlName() + " ADD COLUMN " + CDBQ7Table::SqlColumn(f) +
                            (field ? std::string(" ") + SqlType(field->GetTyp()) : std::string())))
      return err;
  }
  sLONG8 maxID = 0;
  if (VError err = c.QueryInteger("SELECT max(rowid) FROM " + t->SqlName(), maxID, -1)) return err;
  t->_SetNextRecordNumber(sLONG(maxID + 1));
  return VE_OK;
}

VError CDBQ7Base::_CreateSqlIndex(DBQ7Connection& c, sLONG number, const DBQ7IndexDef& d) {
  // Keyword indexes have no B-tree form: keyword criteria read the texts.
  if (d.fKind == 3) return VE_OK;
  CDBQ7Table* t = GetTable(d.fTable);
  if (!t) return ThrowError(VE_DBQ7_WRONG_TABLE);
  std::string cols;
  for (sLONG f : d.fFields) cols += (cols.empty() ? "" : ",") + CDBQ7Table::SqlColumn(f);
  // Listed as being built for as long as SQLite builds it.
  {
    std::lock_guard<std::mutex> lock(fBuildMutex);
    fBuilding.push_back({number, d});
  }
  struct StDone {
    CDBQ7Base* fBase; sLONG fNumber;
    ~StDone() {
      std::lock_guard<std::mutex> lock(fBase->fBuildMutex);
      auto& b = fBase->fBuilding;
      b.erase(std::remove_if(b.begin(), b.end(), [&](const IndexEntry& e) { return e.fNumber == fNumber; }), b.end());
    }
  } done{this, number};
  return c.Exec(std::string("CREATE ") + (d.fUnique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS \"X" + std::to_string(number) +
                "\" ON " + t->SqlName() + "(" + cols + ")");
}

VError CDBQ7Base::CreateDataFile(const std::string& path, sLONG, const std::string& journalPath) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  if (IsDataOpen()) return ThrowError(VE_DBQ7_INVALID_ARGUMENT, VString("a data file is open"));
  if (FileExists(path)) return ThrowError(VE_FILE_ALREADY_EXISTS, VString(path));
  DBQ7Connection& c = fData;
  VError err = c.Open(path, true, false);
  if (err == VE_OK) err = c.Exec("PRAGMA application_id=" + std::to_string(kDataAppID));
  if (err == VE_OK) err = c.Exec("BEGIN IMMEDIATE");
  if (err == VE_OK)
    err = c.Exec("CREATE TABLE \"q7_data\"(key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
                 "CREATE TABLE \"q7_sequence\"(tbl INTEGER PRIMARY KEY, next INTEGER NOT NULL)");
  fDataUUID = VUUID(true);
  if (err == VE_OK) err = _WriteDataInfo(c, "structure_uuid", DBQ7UUIDToText(fUUID));
  if (err == VE_OK) err = _WriteDataInfo(c, "data_uuid", DBQ7UUIDToText(fDataUUID));
  for (const auto& t : fTables) if (t && err == VE_OK) err = _CreateDataTable(c, t.Get());
  for (const auto& e : fIndexes) if (err == VE_OK) err = _CreateSqlIndex(c, e.fNumber, e.fDef);
  if (err == VE_OK) err = c.Exec("COMMIT");
  if (err == VE_OK) {
    fDataLockFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fDataLockFd < 0 || ::flock(fDataLockFd, LOCK_EX | LOCK_NB) != 0) err = ThrowError(VE_DBQ7_FILE_IN_USE, VString(path));
  }
  if (err == VE_OK) {
    fDataPath = path;
    fReadOnly = false;
    if (!journalPath.empty()) err = SetJournalFile(journalPath);
  }
  if (err != VE_OK) {
    StErrorContextInstaller quiet(false, true);
    CloseDataFile();
    c.Close();
    ::unlink(path.c_str());
    ::unlink((path + "-wal").c_str());
    ::unlink((path + "-shm").c_str());
  }
  return err;
}

VError CDBQ7Base::OpenDataFile(const std::string& path, sLONG flags) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  if (IsDataOpen()) return ThrowError(VE_DBQ7_INVALID_ARGUMENT, VString("a data file is open"));
  if (!FileExists(path)) return ThrowError(VE_DBQ7_NO_DATA_FILE, VString(path));
  bool readOnly = (flags & DBQ7_OpenReadOnly) != 0;
  // One process at a time works with a data file.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ThrowError(VE_DBQ7_NO_DATA_FILE, VString(path));
  if (::flock(fd, (readOnly ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
    ::close(fd);
    return ThrowError(VE_DBQ7_FILE_IN_USE, VString(path));
  }
  fDataLockFd = fd;
  DBQ7Connection& c = fData;
  VError err = c.Open(path, false, readOnly);
  sLONG8 app = 0;
  if (err == VE_OK) err = c.QueryInteger("PRAGMA application_id", app);
  if (err == VE_OK && app != (fIsStructureBase ? kStructureAppID : kDataAppID)) err = ThrowError(VE_DBQ7_NOT_A_BASE_FILE, VString(path));
  if (err == VE_OK && !(flags & DBQ7_OpenNoCheck)) {
    StDBQ7Statement st(c.Prepare("PRAGMA quick_check"));
    if (!st) err = GetLastError();
    else {
      int rc = sqlite3_step(st.Get());
      if (rc != SQLITE_ROW) err = c.ThrowSqlite(rc);
      else if (std::string(reinterpret_cast<const char*>(sqlite3_column_text(st.Get(), 0))) != "ok")
        err = ThrowError(VE_DBQ7_DATA_NEEDS_RECOVERY, VString(path));
    }
  }
  std::string s;
  if (err == VE_OK) err = _ReadDataInfo(c, "structure_uuid", s);
  if (err == VE_OK && s != DBQ7UUIDToText(fUUID)) err = ThrowError(VE_DBQ7_DATA_DOES_NOT_MATCH_STRUCTURE, VString(path));
  if (err == VE_OK) err = _ReadDataInfo(c, "data_uuid", s);
  if (err == VE_OK && !DBQ7UUIDFromText(s, fDataUUID)) err = ThrowError(VE_DBQ7_NOT_A_BASE_FILE, VString(path));
  if (err == VE_OK) {
    if (!readOnly) err = c.Exec("BEGIN IMMEDIATE");
    for (const auto& t : fTables) {
      if (!t || err) continue;
      if (!readOnly) err = _CreateDataTable(c, t.Get());
      else {
        sLONG8 maxID = 0;
        err = c.QueryInteger("SELECT max(rowid) FROM " + t->SqlName(), maxID, -1);
        t->_SetNextRecordNumber(sLONG(maxID + 1));
      }
    }
    {
      std::lock_guard<std::mutex> lock(fBuildMutex);
      fIndexWarnings.clear();
    }
    for (const auto& e : fIndexes) if (!readOnly && err == VE_OK) err = _BuildIndexAtOpen(c, e.fNumber, e.fDef);
    if (!readOnly) {
      if (err == VE_OK) err = c.Exec("COMMIT");
      else { StErrorContextInstaller quiet(false, true); c.Exec("ROLLBACK"); }
    }
  }
  if (err != VE_OK) {
    // A file SQLite cannot read at all is damaged or not ours.
    if (err == VE_DBQ7_SQL_ENGINE) err = ThrowError(VE_DBQ7_DATA_NEEDS_RECOVERY, VString(path));
    c.Close();
    ::close(fDataLockFd);
    fDataLockFd = -1;
    return err;
  }
  fDataPath = path;
  fReadOnly = readOnly;
  return VE_OK;
}

VError CDBQ7Base::CloseDataFile() {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  // Every connection to the file is closed before the lock's descriptor: closing a
  // descriptor drops the process's POSIX locks on the file, SQLite's included.
  for (CDBQ7BaseContext* c : fContexts) c->_ForgetConnection();
  fJournal.reset();
  if (fData.IsOpen()) {
    StErrorContextInstaller quiet(false, true);
    if (!fReadOnly) fData.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    fData.Close();
  }
  if (fDataLockFd >= 0) ::close(fDataLockFd);
  fDataLockFd = -1;
  fDataPath.clear();
  return VE_OK;
}

VError CDBQ7Base::FlushData() {
  if (!IsDataOpen()) return ThrowError(VE_DBQ7_NO_DATA_FILE);
  return fData.Exec("PRAGMA wal_checkpoint(PASSIVE)");
}

// --- journal ----------------------------------------------------------------------------

VError CDBQ7Base::GetJournalInfos(std::string& outPath, VUUID& outLink) {
  if (!IsDataOpen()) return ThrowError(VE_DBQ7_NO_DATA_FILE);
  std::string link;
  VError err = _ReadDataInfo(fData, "journal_path", outPath);
  if (err == VE_OK) err = _ReadDataInfo(fData, "journal_link", link);
  outLink = VUUID();
  if (err == VE_OK && !link.empty()) DBQ7UUIDFromText(link, outLink);
  return err;
}

VError CDBQ7Base::SetJournalFile(const std::string& path) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  if (!IsDataOpen()) return ThrowError(VE_DBQ7_NO_DATA_FILE);
  if (fReadOnly) return ThrowError(VE_DBQ7_FILE_READ_ONLY);
  std::lock_guard<std::mutex> jl(fJournalMutex);
  fJournal.reset();
  if (path.empty()) {
    VError err = _WriteDataInfo(fData, "journal_path", "");
    if (err == VE_OK) err = _WriteDataInfo(fData, "journal_link", "");
    return err;
  }
  auto j = std::make_unique<DBQ7Journal>();
  VUUID link = VUUID(true);
  if (VError err = j->Create(path, link, _SyncFull())) return err;
  VError err = fData.Exec("BEGIN IMMEDIATE");
  if (err == VE_OK) err = _WriteDataInfo(fData, "journal_path", path);
  if (err == VE_OK) err = _WriteDataInfo(fData, "journal_link", DBQ7UUIDToText(link));
  if (err == VE_OK) err = _WriteDataInfo(fData, "journal_last", std::to_string(j->GetLastEntryNumber()));
  if (err == VE_OK) err = fData.Exec("COMMIT");
  else { StErrorContextInstaller quiet(false, true); fData.Exec("ROLLBACK"); }
  if (err == VE_OK) fJournal = std::move(j);
  return err;
}

VError CDBQ7Base::OpenJournal(const std::string& path, const VUUID& link, bool forWriting) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  if (!IsDataOpen()) return ThrowError(VE_DBQ7_NO_DATA_FILE);
  std::string storedPath, storedLink, lastText;
  VError err = _ReadDataInfo(fData, "journal_link", storedLink);
  if (err == VE_OK) err = _ReadDataInfo(fData, "journal_last", lastText);
  if (err) return err;
  auto j = std::make_unique<DBQ7Journal>();
  {
    StErrorContextInstaller errors(VE_DBQ7_JOURNAL_NOT_FOUND);
    err = j->Open(path, forWriting && !fReadOnly, _SyncFull());
  }
  if (err == VE_DBQ7_JOURNAL_NOT_FOUND) {
    // The journal is gone: a new one is started, and the caller is told (1287).
    if (!forWriting || fReadOnly) return ThrowError(VE_DBQ7_JOURNAL_NOT_FOUND, VString(path));
    if (VError e = SetJournalFile(path)) return e;
    return ThrowError(VE_DBQ7_JOURNAL_NOT_FOUND, VString(path));
  }
  if (err) return err;
  if ((!link.IsNull() && !(j->GetLink() == link)) || DBQ7UUIDToText(j->GetLink()) != storedLink)
    return ThrowError(VE_DBQ7_JOURNAL_DOES_NOT_MATCH, VString(path));
  uLONG8 dataLast = 0;
  if (!ParseCount(lastText, dataLast)) return ThrowError(VE_DBQ7_DATA_NEEDS_RECOVERY, VString("journal_last"));
  if (j->GetLastEntryNumber() > dataLast) return ThrowError(VE_DBQ7_JOURNAL_NEEDS_INTEGRATION, VString(path));
  if (j->GetLastEntryNumber() < dataLast) return ThrowError(VE_DBQ7_JOURNAL_DOES_NOT_MATCH, VString(path));
  if (forWriting && !fReadOnly) {
    if ((err = _ReadDataInfo(fData, "journal_path", storedPath))) return err;
    if (storedPath != path && (err = _WriteDataInfo(fData, "journal_path", path))) return err;
  }
  std::lock_guard<std::mutex> jl(fJournalMutex);
  if (forWriting && !fReadOnly) fJournal = std::move(j);
  return VE_OK;
}

VError CDBQ7Base::_ApplyJournalEntry(DBQ7Connection& c, const DBQ7Journal::Entry& e) {
  for (const auto& op : e.fOps) {
    if (op.fKind == DBQ7Journal::kOpCreateData) continue;
    CDBQ7Table* t = GetTable(op.fTable);
    if (!t || op.fRecord < 0 || op.fRecord > 0x7FFFFFFF) return ThrowError(VE_DBQ7_JOURNAL_INVALID, VString("table"));
    VError err = VE_OK;
    switch (op.fKind) {
      case DBQ7Journal::kOpSaveRecord: {
        std::string cols = "\"ID\"", vals = "?1";
        for (size_t i = 0; i < op.fFields.size(); ++i) {
          if (op.fFields[i].first < 1 || op.fFields[i].first > t->CountFields())
            return ThrowError(VE_DBQ7_JOURNAL_INVALID, VString("field"));
          cols += "," + CDBQ7Table::SqlColumn(op.fFields[i].first);
          vals += ",?" + std::to_string(i + 2);
        }
        StDBQ7Statement st(c.Prepare("INSERT OR REPLACE INTO " + t->SqlName() + "(" + cols + ") VALUES(" + vals + ")"));
        if (!st) return GetLastError();
        sqlite3_bind_int64(st.Get(), 1, op.fRecord);
        for (size_t i = 0; i < op.fFields.size(); ++i) {
          DBQ7BindValue(st.Get(), int(i) + 2, op.fFields[i].second.get(), true);
        }
        err = StepDone(c, st.Get());
        t->_BumpNextRecordNumber(sLONG(op.fRecord));
        break;
      }
      case DBQ7Journal::kOpDeleteRecord: {
        StDBQ7Statement st(c.Prepare("DELETE FROM " + t->SqlName() + " WHERE rowid=?1"));
        if (!st) return GetLastError();
        sqlite3_bind_int64(st.Get(), 1, op.fRecord);
        err = StepDone(c, st.Get());
        break;
      }
      case DBQ7Journal::kOpTruncateTable: err = c.Exec("DELETE FROM " + t->SqlName()); break;
      default: return ThrowError(VE_DBQ7_JOURNAL_INVALID);
    }
    if (err) return err;
  }
  return VE_OK;
}

VError CDBQ7Base::IntegrateJournal(const std::string& path) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  if (!IsDataOpen()) return ThrowError(VE_DBQ7_NO_DATA_FILE);
  if (fReadOnly) return ThrowError(VE_DBQ7_FILE_READ_ONLY);
  std::string storedLink, lastText;
  VError err = _ReadDataInfo(fData, "journal_link", storedLink);
  if (err == VE_OK) err = _ReadDataInfo(fData, "journal_last", lastText);
  if (err) return err;
  DBQ7Journal j;
  if ((err = j.Open(path, true, _SyncFull()))) return err;
  if (DBQ7UUIDToText(j.GetLink()) != storedLink) return ThrowError(VE_DBQ7_JOURNAL_DOES_NOT_MATCH, VString(path));
  uLONG8 dataLast = 0;
  if (!ParseCount(lastText, dataLast)) return ThrowError(VE_DBQ7_DATA_NEEDS_RECOVERY, VString("journal_last"));
  std::vector<DBQ7Journal::Entry> entries;
  if ((err = j.ReadEntries(dataLast, entries))) return err;
  if (entries.empty()) return VE_OK;
  if ((err = fData.Exec("BEGIN IMMEDIATE"))) return err;
  for (const auto& e : entries) if (err == VE_OK) err = _ApplyJournalEntry(fData, e);
  if (err == VE_OK) err = _WriteDataInfo(fData, "journal_last", std::to_string(entries.back().fNumber));
  if (err == VE_OK) err = fData.Exec("COMMIT");
  else { StErrorContextInstaller quiet(false, true); fData.Exec("ROLLBACK"); }
  return err;
}

VError CDBQ7Base::_JournalCommit(DBQ7Connection& conn, const std::vector<std::string>& ops, sLONG8& outPrevSize,
                                 uLONG8& outPrevNumber) {
  std::lock_guard<std::mutex> jl(fJournalMutex);
  if (!fJournal) return VE_OK;
  outPrevNumber = fJournal->GetLastEntryNumber();
  uLONG8 number = 0;
  if (VError err = fJournal->Append(ops, number, outPrevSize)) return err;
  VError err = _WriteDataInfo(conn, "journal_last", std::to_string(number));
  if (err) fJournal->UndoAppend(outPrevSize, outPrevNumber);
  return err;
}

void CDBQ7Base::_JournalUndo(sLONG8 prevSize, uLONG8 prevNumber) {
  std::lock_guard<std::mutex> jl(fJournalMutex);
  if (fJournal) fJournal->UndoAppend(prevSize, prevNumber);
}

}  // namespace vkit
