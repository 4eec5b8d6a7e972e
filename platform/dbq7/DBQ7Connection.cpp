#include "platform/dbq7/DBQ7Connection.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ucol.h>

#include <cstring>
#include <memory>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace vkit {

namespace {

struct CollatorCloser {
  void operator()(UCollator* c) const { ucol_close(c); }
};

UCollator* PrimaryCollator() {
  thread_local std::unique_ptr<UCollator, CollatorCloser> sColl;
  if (!sColl) {
    UErrorCode st = U_ZERO_ERROR;
    sColl.reset(ucol_open("", &st));
    if (U_SUCCESS(st)) ucol_setStrength(sColl.get(), UCOL_PRIMARY);
  }
  return sColl.get();
}

int CollateQ7UTF16(void*, int la, const void* a, int lb, const void* b) {
  UCollationResult r = ucol_strcoll(PrimaryCollator(), static_cast<const UChar*>(a), la / 2, static_cast<const UChar*>(b),
                                    lb / 2);
  return r == UCOL_LESS ? -1 : (r == UCOL_EQUAL ? 0 : 1);
}

int CollateQ7(void*, int la, const void* a, int lb, const void* b) {
  UErrorCode st = U_ZERO_ERROR;
  UCollationResult r = ucol_strcollUTF8(PrimaryCollator(), static_cast<const char*>(a), la,
                                        static_cast<const char*>(b), lb, &st);
  if (U_FAILURE(st)) {
    int c = memcmp(a, b, size_t(std::min(la, lb)));
    return c ? c : la - lb;
  }
  return r == UCOL_LESS ? -1 : (r == UCOL_EQUAL ? 0 : 1);
}

VString TextArg(sqlite3_value* v) {
  const void* p = sqlite3_value_text16(v);
  int n = sqlite3_value_bytes16(v);
  return p ? VString(static_cast<const UniChar*>(p), VIndex(n / 2)) : VString();
}

// The text with case and accents removed, so that "@" patterns match as the collation compares.
std::u16string Fold(const VString& s) {
  UErrorCode st = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(st);
  icu::UnicodeString u(false, s.GetCPointer(), s.GetLength());
  icu::UnicodeString d = U_SUCCESS(st) ? nfd->normalize(u, st) : u;
  if (U_FAILURE(st)) d = u;
  d.foldCase();
  std::u16string out;
  out.reserve(size_t(d.length()));
  for (int32_t i = 0; i < d.length(); ++i) {
    UChar c = d.charAt(i);
    if (u_charType(c) != U_NON_SPACING_MARK) out += c;
  }
  return out;
}

// Glob match where '@' stands for any run of characters (greedy with backtracking).
bool LikeMatch(const std::u16string& t, const std::u16string& p) {
  size_t ti = 0, pi = 0, star = std::u16string::npos, mark = 0;
  while (ti < t.size()) {
    if (pi < p.size() && p[pi] == u'@') { star = pi++; mark = ti; }
    else if (pi < p.size() && p[pi] == t[ti]) { ++pi; ++ti; }
    else if (star != std::u16string::npos) { pi = star + 1; ti = ++mark; }
    else return false;
  }
  while (pi < p.size() && p[pi] == u'@') ++pi;
  return pi == p.size();
}

// q7like(text, pattern): equality where "@" in the pattern matches any run of characters.
void FuncLike(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  sqlite3_result_int(ctx, LikeMatch(Fold(TextArg(argv[0])), Fold(TextArg(argv[1]))) ? 1 : 0);
}

// q7keyword(text, word): the text holds the word as a whole word ("@" wildcards allowed).
void FuncKeyword(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  VString text = TextArg(argv[0]), word = TextArg(argv[1]);
  bool like = word.FindUniChar(u'@') > 0;
  std::u16string foldedWord = like ? Fold(word) : std::u16string();
  const std::u16string& s = text.Std();
  size_t i = 0, n = s.size();
  while (i < n) {
    while (i < n && !u_isalnum(s[i])) ++i;
    size_t start = i;
    while (i < n && u_isalnum(s[i])) ++i;
    if (i > start) {
      VString w(s.data() + start, VIndex(i - start));
      bool hit = like ? LikeMatch(Fold(w), foldedWord)
                      : DBQ7CompareText(w.GetCPointer(), w.GetLength(), word.GetCPointer(), word.GetLength()) == 0;
      if (hit) { sqlite3_result_int(ctx, 1); return; }
    }
  }
  sqlite3_result_int(ctx, 0);
}

void FuncExpression(sqlite3_context* ctx, int, sqlite3_value** argv) {
  auto* conn = static_cast<DBQ7Connection*>(sqlite3_user_data(ctx));
  if (!conn->fExpressionHook) { sqlite3_result_error(ctx, "no formula evaluator", -1); return; }
  int r = conn->fExpressionHook(sqlite3_value_int64(argv[0]), sLONG(sqlite3_value_int(argv[1])));
  if (r < 0) sqlite3_result_error(ctx, "formula evaluation failed", -1);
  else sqlite3_result_int(ctx, r);
}

}  // namespace

sLONG8 DBQ7Connection::sCacheKiB = 64 * 1024;

int DBQ7CompareText(const UniChar* a, VIndex la, const UniChar* b, VIndex lb) {
  UCollationResult r = ucol_strcoll(PrimaryCollator(), a, la, b, lb);
  return r == UCOL_LESS ? -1 : (r == UCOL_EQUAL ? 0 : 1);
}

VError DBQ7Connection::Open(const std::string& path, bool create, bool readOnly, bool synchronousFull) {
  Close();
  int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0));
  flags |= SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(path.c_str(), &fDb, flags, nullptr);
  if (rc != SQLITE_OK) {
    VError err = (rc == SQLITE_READONLY || rc == SQLITE_PERM) ? VE_DBQ7_FILE_READ_ONLY : VE_DBQ7_CANNOT_OPEN_STRUCTURE;
    VString msg(fDb ? sqlite3_errmsg(fDb) : "cannot open");
    sqlite3_close_v2(fDb);
    fDb = nullptr;
    return ThrowError(err, VString(path), msg);
  }
  fPath = path;
  sqlite3_extended_result_codes(fDb, 1);
  sqlite3_busy_timeout(fDb, 5000);
  _RegisterFunctions();
  // A new file keeps its texts in UTF-16, the toolbox's own form: texts are bound and read
  // without conversion. (Without effect on an existing file; the sqlite3 tool reads both.)
  VError err = create && !readOnly ? Exec("PRAGMA encoding='UTF-16le'") : VE_OK;
  // The first statement reads the header: a file that is not a database fails here.
  if (err == VE_OK) err = Exec(readOnly ? "PRAGMA query_only=1" : "PRAGMA journal_mode=WAL");
  if (err == VE_OK) err = Exec(synchronousFull ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
  if (err == VE_OK) err = Exec("PRAGMA foreign_keys=OFF");
  // A page cache large enough that a big transaction does not spill the same pages into
  // the write-ahead log over and over (negative: kibibytes).
  if (err == VE_OK) err = Exec("PRAGMA cache_size=" + std::to_string(-sCacheKiB));
  if (err == VE_OK && !readOnly) err = Exec("PRAGMA cache_spill=0");
  if (err != VE_OK) Close();
  return err;
}

void DBQ7Connection::Close() {
  for (auto& [sql, stmt] : fStatements) sqlite3_finalize(stmt);
  fStatements.clear();
  if (fDb) sqlite3_close_v2(fDb);
  fDb = nullptr;
}

void DBQ7Connection::_RegisterFunctions() {
  // Both forms of the collation: SQLite picks the one of the file's encoding.
  sqlite3_create_collation_v2(fDb, "Q7", SQLITE_UTF8, nullptr, CollateQ7, nullptr);
  sqlite3_create_collation_v2(fDb, "Q7", SQLITE_UTF16LE, nullptr, CollateQ7UTF16, nullptr);
  // The functions read their texts as UTF-16.
  int det = SQLITE_UTF16LE | SQLITE_DETERMINISTIC;
  sqlite3_create_function_v2(fDb, "q7like", 2, det, nullptr, FuncLike, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(fDb, "q7keyword", 2, det, nullptr, FuncKeyword, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(fDb, "q7expr", 2, SQLITE_UTF16LE, this, FuncExpression, nullptr, nullptr, nullptr);
}

VError DBQ7Connection::ErrorFromSqlite(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_OK: case SQLITE_DONE: case SQLITE_ROW: return VE_OK;
    case SQLITE_NOTADB: return VE_DBQ7_NOT_A_BASE_FILE;
    case SQLITE_CORRUPT: return VE_DBQ7_DATA_NEEDS_RECOVERY;
    case SQLITE_BUSY: case SQLITE_LOCKED: return VE_DBQ7_BUSY;
    case SQLITE_READONLY: return VE_DBQ7_FILE_READ_ONLY;
    case SQLITE_NOMEM: return VE_MEMORY_FULL;
    case SQLITE_CONSTRAINT:
      if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) return VE_DBQ7_DUPLICATE_KEY;
      if (rc == SQLITE_CONSTRAINT_NOTNULL) return VE_DBQ7_NULL_NOT_ALLOWED;
      return VE_DBQ7_CANNOT_SAVE_RECORD;
    case SQLITE_INTERRUPT: return VE_DBQ7_ACTION_CANCELLED;
    default: return VE_DBQ7_SQL_ENGINE;
  }
}

VError DBQ7Connection::ThrowSqlite(int rc) const {
  VError err = ErrorFromSqlite(rc);
  if (err == VE_OK) return VE_OK;
  return ThrowError(err, VString(fDb ? sqlite3_errmsg(fDb) : sqlite3_errstr(rc)), VString(fPath));
}

sqlite3_stmt* DBQ7Connection::Prepare(const std::string& sql) {
  if (!fDb) { ThrowError(VE_DBQ7_NO_DATA_FILE); return nullptr; }
  auto it = fStatements.find(sql);
  if (it != fStatements.end()) return it->second;
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v3(fDb, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  if (rc != SQLITE_OK) { ThrowSqlite(rc); return nullptr; }
  fStatements.emplace(sql, s);
  return s;
}

VError DBQ7Connection::Exec(const std::string& sql) {
  if (!fDb) return ThrowError(VE_DBQ7_NO_DATA_FILE);
  int rc = sqlite3_exec(fDb, sql.c_str(), nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? VE_OK : ThrowSqlite(rc);
}

VError DBQ7Connection::QueryInteger(const std::string& sql, sLONG8& out, sLONG8 def) {
  StDBQ7Statement st(Prepare(sql));
  if (!st) return GetLastError();
  int rc = sqlite3_step(st.Get());
  if (rc == SQLITE_ROW) { out = sqlite3_column_type(st.Get(), 0) == SQLITE_NULL ? def : sqlite3_column_int64(st.Get(), 0); return VE_OK; }
  if (rc == SQLITE_DONE) { out = def; return VE_OK; }
  return ThrowSqlite(rc);
}

}  // namespace vkit
