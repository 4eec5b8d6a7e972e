// One SQLite connection of the engine: opened with our pragmas, the text collation "Q7"
// (case and accents ignored, as the toolbox compares), the query functions, and a cache of
// prepared statements. SQL texts given here are built by the engine from numbers only;
// every value goes through a bound parameter.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <string>
#include <unordered_map>

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {

class DBQ7Connection {
 public:
  DBQ7Connection() = default;
  ~DBQ7Connection() { Close(); }
  DBQ7Connection(const DBQ7Connection&) = delete;
  DBQ7Connection& operator=(const DBQ7Connection&) = delete;

  // Opens a file; create makes it when missing. Errors are thrown (pushed) and returned.
  VError Open(const std::string& path, bool create, bool readOnly, bool synchronousFull = true);
  void Close();
  bool IsOpen() const { return fDb != nullptr; }
  sqlite3* Get() const { return fDb; }
  const std::string& GetPath() const { return fPath; }

  // A cached prepared statement, reset and cleared of bindings; null on error (thrown).
  sqlite3_stmt* Prepare(const std::string& sql);
  size_t CountCachedStatements() const { return fStatements.size(); }
  // Runs a statement without results.
  VError Exec(const std::string& sql);
  // Runs "SELECT ..." giving one integer (def when no row).
  VError QueryInteger(const std::string& sql, sLONG8& out, sLONG8 def = 0);

  // Turns an SQLite result code into an engine error, pushed on the error stack.
  VError ThrowSqlite(int rc) const;
  static VError ErrorFromSqlite(int rc);

  // Page cache of the connections opened afterwards, in kibibytes.
  static sLONG8 sCacheKiB;

  // Called by the SQL function q7expr(rowid, n) while a query with formula criteria runs.
  std::function<int(sLONG8 recordNumber, sLONG criterion)> fExpressionHook;

 private:
  void _RegisterFunctions();

  sqlite3* fDb = nullptr;
  std::string fPath;
  std::unordered_map<std::string, sqlite3_stmt*> fStatements;
};

// Resets a cached statement at the end of a scope so that it releases its read snapshot.
class StDBQ7Statement {
 public:
  // allBound: every user of the statement binds each of its parameters before each step, so
  // that its bindings need no clearing.
  explicit StDBQ7Statement(sqlite3_stmt* s, bool allBound = false) : fStmt(s), fAllBound(allBound) {}
  ~StDBQ7Statement() {
    if (!fStmt) return;
    sqlite3_reset(fStmt);
    if (!fAllBound) sqlite3_clear_bindings(fStmt);
  }
  StDBQ7Statement(const StDBQ7Statement&) = delete;
  StDBQ7Statement& operator=(const StDBQ7Statement&) = delete;
  sqlite3_stmt* Get() const { return fStmt; }
  explicit operator bool() const { return fStmt != nullptr; }
 private:
  sqlite3_stmt* fStmt;
  bool fAllBound;
};

// Makes the reads of a scope share one snapshot and one acquisition of SQLite's read locks
// (which cost system calls) when no transaction is open; does nothing inside a transaction.
// Only for reads that run no language code, which could open a transaction of its own.
class StDBQ7ReadSnapshot {
 public:
  explicit StDBQ7ReadSnapshot(DBQ7Connection& conn)
      : fConn(conn), fOpened(conn.Get() && sqlite3_get_autocommit(conn.Get()) != 0 && _Run("BEGIN")) {}
  ~StDBQ7ReadSnapshot() {
    if (fOpened && !_Run("COMMIT")) _Run("ROLLBACK");
  }
  StDBQ7ReadSnapshot(const StDBQ7ReadSnapshot&) = delete;
  StDBQ7ReadSnapshot& operator=(const StDBQ7ReadSnapshot&) = delete;
 private:
  bool _Run(const char* sql) {
    StDBQ7Statement st(fConn.Prepare(sql));
    return st && sqlite3_step(st.Get()) == SQLITE_DONE;
  }
  DBQ7Connection& fConn;
  bool fOpened;
};

// Binds a toolbox text as UTF-16.
inline int BindVString(sqlite3_stmt* s, int idx, const VString& v) {
  return sqlite3_bind_text16(s, idx, v.GetCPointer(), int(v.GetLength() * sizeof(UniChar)), SQLITE_TRANSIENT);
}

// Compares two texts as the engine does (primary strength: case and accents ignored).
int DBQ7CompareText(const UniChar* a, VIndex la, const UniChar* b, VIndex lb);

}  // namespace vkit
