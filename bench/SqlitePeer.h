// What the database benchmarks share: a temporary folder, the values of record i, and the
// peer's side (the same layout made and filled with the raw SQLite C API: WAL,
// synchronous FULL, the record number as rowid).
#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/bedrock/kernel/VTypes.h"

namespace bench {

using vkit::sLONG;
using vkit::sLONG8;

// Made on first use and removed with everything in it when the program ends.
inline std::string TempDir() {
  struct Folder {
    std::string fPath;
    Folder() {
      char tmpl[] = "/tmp/q7bench-XXXXXX";
      if (mkdtemp(tmpl)) fPath = tmpl;
    }
    ~Folder() {
      std::error_code ignored;
      if (!fPath.empty()) std::filesystem::remove_all(fPath, ignored);
    }
  };
  static Folder folder;
  return folder.fPath;
}

// The values of record i: two integers, a real and one of five names.
inline sLONG A(sLONG i) { return sLONG((sLONG8(i) * 7919) % 100000); }
inline sLONG B(sLONG i) { return i % 1000; }
inline double C(sLONG i) { return double((sLONG8(i) * 31) % 977) / 7.0; }
inline const char* const kNames[] = {"alpha", "beta", "gamma", "delta", "epsilon"};

// The table T1(ID, F1, F2, F3, F4), with an index on F1 when asked.
inline sqlite3* OpenPeer(const std::string& path, bool create, bool indexed) {
  if (create) std::filesystem::remove(path);
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX,
                  nullptr);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA cache_size=-65536; PRAGMA cache_spill=0",
               nullptr, nullptr, nullptr);
  if (create) {
    sqlite3_exec(db, "CREATE TABLE T1(ID INTEGER PRIMARY KEY, F1 INTEGER, F2 INTEGER, F3 REAL, F4 TEXT)", nullptr,
                 nullptr, nullptr);
    if (indexed) sqlite3_exec(db, "CREATE INDEX X1 ON T1(F1)", nullptr, nullptr, nullptr);
  }
  return db;
}

// n records in one transaction.
inline void PeerInsert(sqlite3* db, sLONG n) {
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_stmt* s;
  sqlite3_prepare_v2(db, "INSERT INTO T1(ID,F1,F2,F3,F4) VALUES(?,?,?,?,?)", -1, &s, nullptr);
  for (sLONG i = 0; i < n; ++i) {
    sqlite3_bind_int64(s, 1, i);
    sqlite3_bind_int(s, 2, A(i));
    sqlite3_bind_int(s, 3, B(i));
    sqlite3_bind_double(s, 4, C(i));
    sqlite3_bind_text(s, 5, kNames[i % 5], -1, SQLITE_STATIC);
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

}  // namespace bench
