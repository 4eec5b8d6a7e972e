#include "platform/dbq7/CDBQ7Base.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/streams/VPtrStream.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Context.h"
#include "platform/dbq7/CDBQ7Manager.h"
#include "platform/dbq7/DBQ7BagBytes.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace vkit {

namespace {

// SQLite's application id marks our files: "Q7B " for structures, "Q7D " for data files.
constexpr sLONG kStructureAppID = sLONG(FourCC("Q7B "));
constexpr sLONG kDataAppID = sLONG(FourCC("Q7D "));

void SetErr(VError* out, VError err) { if (out) *out = err; }
bool FileExists(const std::string& p) { struct stat sb; return ::stat(p.c_str(), &sb) == 0; }

const char* SqlType(sWORD kind) {
  switch (kind) {
    case DBQ7_Real: case DBQ7_Float: return "REAL";
    case DBQ7_String: case DBQ7_Text: case DBQ7_Object: return "TEXT COLLATE Q7";
    case DBQ7_Blob: case DBQ7_BlobField: case DBQ7_Picture: case DBQ7_UUID: return "BLOB";
    default: return "INTEGER";
  }
}

bool ValidKind(sWORD k) { return DBQ7IsValidFieldKind(k); }

bool ValidName(const VString& name) { return DBQ7IsValidName(name); }

VError AppID(DBQ7Connection& c, sLONG8& out) { return c.QueryInteger("PRAGMA application_id", out); }

VError BindText(DBQ7Connection& c, sqlite3_stmt* s, int idx, const VString& v) {
  return BindVString(s, idx, v) == SQLITE_OK ? VE_OK : c.ThrowSqlite(SQLITE_ERROR);
}

VString ColumnText(sqlite3_stmt* s, int i) {
  const void* p = sqlite3_column_text16(s, i);
  return p ? VString(static_cast<const UniChar*>(p), VIndex(sqlite3_column_bytes16(s, i) / 2)) : VString();
}

std::string ColumnString(sqlite3_stmt* s, int i) {
  const unsigned char* p = sqlite3_column_text(s, i);
  return p ? std::string(reinterpret_cast<const char*>(p), size_t(sqlite3_column_bytes(s, i))) : std::string();
}

VUUID ColumnUUID(sqlite3_stmt* s, int i) {
  VUUID u;
  DBQ7UUIDFromText(ColumnString(s, i), u);
  return u;
}

// Runs one step of a statement that gives no rows.
VError StepDone(DBQ7Connection& c, sqlite3_stmt* s) {
  int rc = sqlite3_step(s);
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? VE_OK : c.ThrowSqlite(rc);
}

}  // namespace

CDBQ7Base::~CDBQ7Base() {
  StErrorContextInstaller quiet(false, true);
  Close();
}

VError CDBQ7Base::Close() {
  CloseDataFile();
  fStructureBase.Clear();
  fCatalog.Close();
  return VE_OK;
}

// --- opening and the catalogue ---------------------------------------------------------

CDBQ7Base* CDBQ7Base::_Open(CDBQ7Manager* manager, const std::string& path, bool create, bool writable,
                            const std::string& prefix, VError* outErr) {
  VRefPtr<CDBQ7Base> base = AdoptRef(new CDBQ7Base(manager));
  base->fStructurePath = path;
  base->fPrefix = prefix;
  base->fIsStructureBase = prefix != "q7_";
  VError err = VE_OK;
  if (create) {
    if (FileExists(path)) err = ThrowError(VE_FILE_ALREADY_EXISTS, VString(path));
    if (err == VE_OK) err = base->fCatalog.Open(path, true, false);
    if (err == VE_OK) err = base->_CreateCatalog();
  } else {
    if (!FileExists(path)) err = ThrowError(VE_DBQ7_CANNOT_OPEN_STRUCTURE, VString(path));
    if (err == VE_OK) err = base->fCatalog.Open(path, false, !writable);
    sLONG8 app = 0;
    if (err == VE_OK) err = AppID(base->fCatalog, app);
    if (err == VE_OK && app != kStructureAppID) err = ThrowError(VE_DBQ7_NOT_A_BASE_FILE, VString(path));
    if (err == VE_OK) err = base->_LoadCatalog();
  }
  if (err != VE_OK) {
    if (err == VE_DBQ7_DATA_NEEDS_RECOVERY || err == VE_DBQ7_SQL_ENGINE) err = ThrowError(VE_DBQ7_NOT_A_BASE_FILE, VString(path));
    SetErr(outErr, err);
    return nullptr;
  }
  SetErr(outErr, VE_OK);
  return base.Forget();
}

VError CDBQ7Base::_CreateCatalog() {
  DBQ7Connection& c = fCatalog;
  VError err = c.Exec("PRAGMA application_id=" + std::to_string(kStructureAppID));
  if (err) return err;
  if ((err = c.Exec("BEGIN IMMEDIATE"))) return err;
  // Both catalogues: the application's tables, and the structure base's own ("Resources").
  for (const char* p : {"q7_", "q7s_"}) {
    std::string P = p;
    std::string ddl =
        "CREATE TABLE \"" + P + "info\"(key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
        "CREATE TABLE \"" + P + "table\"(num INTEGER PRIMARY KEY, name TEXT NOT NULL, uuid TEXT NOT NULL, stamp INTEGER NOT NULL);"
        "CREATE TABLE \"" + P + "field\"(tbl INTEGER NOT NULL, num INTEGER NOT NULL, name TEXT NOT NULL, uuid TEXT NOT NULL,"
        " kind INTEGER NOT NULL, length INTEGER NOT NULL, is_unique INTEGER NOT NULL, not_null INTEGER NOT NULL,"
        " stamp INTEGER NOT NULL, PRIMARY KEY(tbl, num)) WITHOUT ROWID;"
        "CREATE TABLE \"" + P + "relation\"(num INTEGER PRIMARY KEY, name TEXT, opposite_name TEXT, src_table INTEGER,"
        " src_field INTEGER, dst_table INTEGER, dst_field INTEGER, auto_n1 INTEGER, auto_1n INTEGER);"
        "CREATE TABLE \"" + P + "index\"(num INTEGER PRIMARY KEY, name TEXT NOT NULL, kind INTEGER NOT NULL,"
        " is_unique INTEGER NOT NULL, tbl INTEGER NOT NULL, fields TEXT NOT NULL);";
    if ((err = c.Exec(ddl))) break;
  }
  fUUID = VUUID(true);
  for (const char* p : {"q7_", "q7s_"}) {
    if (err) break;
    sqlite3_stmt* s = c.Prepare("INSERT INTO \"" + std::string(p) + "info\"(key,value) VALUES('uuid',?1),('stamp',1)");
    if (!s) { err = GetLastError(); break; }
    StDBQ7Statement st(s);
    std::string id = std::string(p) == "q7_" ? DBQ7UUIDToText(fUUID) : DBQ7UUIDToText(VUUID(true));
    sqlite3_bind_text(s, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    err = StepDone(c, s);
  }
  if (err == VE_OK) {
    // The structure base's "Resources" table (number 1) and its data, kept in this file.
    static const struct { const char* name; sWORD kind; } kFields[] = {
        {"type", DBQ7_Long}, {"id", DBQ7_Long}, {"data", DBQ7_BlobField}, {"native_order", DBQ7_Bool},
        {"stamp", DBQ7_Long}, {"options", DBQ7_Long}, {"name", DBQ7_String}, {"attributes", DBQ7_Text},
        {"mtime", DBQ7_Time}};
    sqlite3_stmt* t = c.Prepare("INSERT INTO \"q7s_table\"(num,name,uuid,stamp) VALUES(1,'Resources',?1,1)");
    if (!t) err = GetLastError();
    else {
      StDBQ7Statement st(t);
      sqlite3_bind_text(t, 1, DBQ7UUIDToText(VUUID(true)).c_str(), -1, SQLITE_TRANSIENT);
      err = StepDone(c, t);
    }
    std::string create = "CREATE TABLE \"T1\"(\"ID\" INTEGER PRIMARY KEY";
    for (size_t i = 0; i < 9 && err == VE_OK; ++i) {
      sqlite3_stmt* f = c.Prepare(
          "INSERT INTO \"q7s_field\"(tbl,num,name,uuid,kind,length,is_unique,not_null,stamp) VALUES(1,?1,?2,?3,?4,0,0,0,1)");
      if (!f) { err = GetLastError(); break; }
      StDBQ7Statement st(f);
      sqlite3_bind_int(f, 1, int(i + 1));
      sqlite3_bind_text(f, 2, kFields[i].name, -1, SQLITE_STATIC);
      sqlite3_bind_text(f, 3, DBQ7UUIDToText(VUUID(true)).c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(f, 4, kFields[i].kind);
      err = StepDone(c, f);
      create += ",\"F" + std::to_string(i + 1) + "\" " + SqlType(kFields[i].kind);
    }
    if (err == VE_OK) err = c.Exec(create + ")");
    if (err == VE_OK)
      err = c.Exec("CREATE TABLE \"q7_data\"(key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
                   "CREATE TABLE \"q7_sequence\"(tbl INTEGER PRIMARY KEY, next INTEGER NOT NULL)");
  }
  if (err == VE_OK) {
    // The structure base's data is this file: link it to the structure base.
    sLONG8 unused;
    (void)unused;
    sqlite3_stmt* s = c.Prepare(
        "INSERT INTO \"q7_data\"(key,value) SELECT 'structure_uuid', value FROM \"q7s_info\" WHERE key='uuid'"
        " UNION ALL SELECT 'data_uuid', ?1");
    if (!s) err = GetLastError();
    else {
      StDBQ7Statement st(s);
      sqlite3_bind_text(s, 1, DBQ7UUIDToText(VUUID(true)).c_str(), -1, SQLITE_TRANSIENT);
      err = StepDone(c, s);
    }
  }
  if (err == VE_OK) err = c.Exec("COMMIT");
  else { StErrorContextInstaller quiet(false, true); c.Exec("ROLLBACK"); }
  if (err == VE_OK) err = _LoadCatalog();
  return err;
}

VError CDBQ7Base::_LoadCatalog() {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  DBQ7Connection& c = fCatalog;
  fTables.assign(1, {});
  fRelations.clear();
  fIndexes.clear();
  VError err = VE_OK;
  {
    StDBQ7Statement st(c.Prepare("SELECT key, value FROM " + _Cat("info")));
    if (!st) return GetLastError();
    int rc;
    bool haveUUID = false;
    while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) {
      std::string key = ColumnString(st.Get(), 0);
      if (key == "uuid") haveUUID = DBQ7UUIDFromText(ColumnString(st.Get(), 1), fUUID);
      else if (key == "stamp") fStamp = sqlite3_column_int(st.Get(), 1);
    }
    if (rc != SQLITE_DONE) return c.ThrowSqlite(rc);
    if (!haveUUID) return ThrowError(VE_DBQ7_NOT_A_BASE_FILE, VString(fStructurePath));
  }
  {
    StDBQ7Statement st(c.Prepare("SELECT num, name, uuid, stamp FROM " + _Cat("table") + " ORDER BY num"));
    if (!st) return GetLastError();
    int rc;
    while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) {
      DBQ7TableDef def;
      def.fNumber = sqlite3_column_int(st.Get(), 0);
      def.fName = ColumnText(st.Get(), 1);
      def.fUUID = ColumnUUID(st.Get(), 2);
      if (def.fNumber < 1 || def.fNumber > 32767) return ThrowError(VE_DBQ7_NOT_A_BASE_FILE, VString(fStructurePath));
      auto* t = new CDBQ7Table(this, def);
      t->_SetStamp(sqlite3_column_int(st.Get(), 3));
      if (fTables.size() <= size_t(def.fNumber)) fTables.resize(size_t(def.fNumber) + 1);
      fTables[size_t(def.fNumber)].Adopt(t);
    }
    if (rc != SQLITE_DONE) return c.ThrowSqlite(rc);
  }
  {
    StDBQ7Statement st(c.Prepare("SELECT tbl, num, name, uuid, kind, length, is_unique, not_null, stamp FROM " +
                                 _Cat("field") + " ORDER BY tbl, num"));
    if (!st) return GetLastError();
    int rc;
    while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) {
      CDBQ7Table* t = GetTable(sqlite3_column_int(st.Get(), 0));
      DBQ7FieldDef def;
      def.fNumber = sqlite3_column_int(st.Get(), 1);
      def.fName = ColumnText(st.Get(), 2);
      def.fUUID = ColumnUUID(st.Get(), 3);
      def.fKind = sWORD(sqlite3_column_int(st.Get(), 4));
      def.fLength = sqlite3_column_int(st.Get(), 5);
      def.fUnique = sqlite3_column_int(st.Get(), 6) != 0;
      def.fNotNull = sqlite3_column_int(st.Get(), 7) != 0;
      if (!t || def.fNumber < 1 || def.fNumber > 32767 || !ValidKind(def.fKind))
        return ThrowError(VE_DBQ7_NOT_A_BASE_FILE, VString(fStructurePath));
      auto* f = new CDBQ7Field(t, def);
      f->_SetStamp(sqlite3_column_int(st.Get(), 8));
      t->_AddField(f);
      f->Release();
    }
    if (rc != SQLITE_DONE) return c.ThrowSqlite(rc);
  }
  {
    StDBQ7Statement st(c.Prepare("SELECT num, name, opposite_name, src_table, src_field, dst_table, dst_field, auto_n1,"
                                 " auto_1n FROM " + _Cat("relation") + " ORDER BY num"));
    if (!st) return GetLastError();
    int rc;
    while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) {
      DBQ7RelationDef d;
      d.fName = ColumnText(st.Get(), 1);
      d.fOppositeName = ColumnText(st.Get(), 2);
      d.fSourceTable = sqlite3_column_int(st.Get(), 3);
      d.fSourceField = sqlite3_column_int(st.Get(), 4);
      d.fDestTable = sqlite3_column_int(st.Get(), 5);
      d.fDestField = sqlite3_column_int(st.Get(), 6);
      d.fAutoManyToOne = sqlite3_column_int(st.Get(), 7) != 0;
      d.fAutoOneToMany = sqlite3_column_int(st.Get(), 8) != 0;
      fRelations.push_back(AdoptRef(new CDBQ7Relation(sqlite3_column_int(st.Get(), 0), d)));
    }
    if (rc != SQLITE_DONE) return c.ThrowSqlite(rc);
  }
  {
    StDBQ7Statement st(c.Prepare("SELECT num, name, kind, is_unique, tbl, fields FROM " + _Cat("index") + " ORDER BY num"));
    if (!st) return GetLastError();
    int rc;
    while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) {
      IndexEntry e;
      e.fNumber = sqlite3_column_int(st.Get(), 0);
      e.fDef.fName = ColumnText(st.Get(), 1);
      e.fDef.fKind = sqlite3_column_int(st.Get(), 2);
      e.fDef.fUnique = sqlite3_column_int(st.Get(), 3) != 0;
      e.fDef.fTable = sqlite3_column_int(st.Get(), 4);
      for (const VString& part : [&] { std::vector<VString> v; VString(ColumnString(st.Get(), 5)).GetSubStrings(u',', v, false); return v; }())
        e.fDef.fFields.push_back(part.GetLong());
      fIndexes.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) return c.ThrowSqlite(rc);
  }
  for (const auto& e : fIndexes)
    if (e.fDef.fFields.size() == 1)
      if (CDBQ7Table* t = GetTable(e.fDef.fTable))
        if (CDBQ7Field* f = t->GetNthField(e.fDef.fFields[0])) f->_SetIndexed(true);
  return err;
}

sLONG CDBQ7Base::CountTables() const {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  sLONG n = 0;
  for (const auto& t : fTables) if (t) ++n;
  return n;
}

CDBQ7Table* CDBQ7Base::RetainTable(sLONG number) const {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  CDBQ7Table* t = GetTable(number);
  if (t) t->Retain();
  return t;
}

CDBQ7Table* CDBQ7Base::RetainTable(const VString& name) const {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  for (const auto& t : fTables)
    if (t && t->GetName().EqualToString(name, false)) { t->Retain(); return t.Get(); }
  return nullptr;
}

CDBQ7Table* CDBQ7Base::RetainTableByUUID(const VUUID& id) const {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  for (const auto& t : fTables)
    if (t && t->GetUUID() == id) { t->Retain(); return t.Get(); }
  return nullptr;
}

void CDBQ7Base::GetTablesStamps(std::vector<sLONG>& out) const {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  out.clear();
  for (size_t i = 1; i < fTables.size(); ++i) out.push_back(fTables[i] ? fTables[i]->GetStamp() : 0);
}

VError CDBQ7Base::CheckTableName(const VString& name) const {
  if (!ValidName(name)) return ThrowError(VE_DBQ7_INVALID_NAME, name);
  VRefPtr<CDBQ7Table> t = AdoptRef(RetainTable(name));
  if (t) return ThrowError(VE_DBQ7_NAME_ALREADY_USED, name);
  return VE_OK;
}

VError CDBQ7Base::_BumpStamp() {
  ++fStamp;
  StDBQ7Statement st(fCatalog.Prepare("UPDATE " + _Cat("info") + " SET value=?1 WHERE key='stamp'"));
  if (!st) return GetLastError();
  sqlite3_bind_int(st.Get(), 1, fStamp);
  return StepDone(fCatalog, st.Get());
}

CDBQ7Table* CDBQ7Base::CreateTable(const DBQ7TableDef& defIn, VError* outErr) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  if (VError err = CheckTableName(defIn.fName)) { SetErr(outErr, err); return nullptr; }
  DBQ7TableDef def = defIn;
  if (def.fNumber == 0) def.fNumber = sLONG(std::max<size_t>(fTables.size(), 1));
  if (def.fNumber < 1 || def.fNumber > 32767 || GetTable(def.fNumber)) {
    SetErr(outErr, ThrowError(VE_DBQ7_BAD_DEFINITION, def.fName));
    return nullptr;
  }
  if (def.fUUID.IsNull()) def.fUUID = VUUID(true);
  // Check every field before anything is written.
  sLONG next = 1;
  std::vector<DBQ7FieldDef> fields;
  for (DBQ7FieldDef f : def.fFields) {
    if (f.fNumber == 0) f.fNumber = next;
    next = std::max(next, f.fNumber + 1);
    bool dup = std::any_of(fields.begin(), fields.end(), [&](const DBQ7FieldDef& o) {
      return o.fNumber == f.fNumber || o.fName.EqualToString(f.fName, false);
    });
    if (!ValidName(f.fName) || !ValidKind(f.fKind) || f.fNumber < 1 || f.fNumber > 32767 || dup) {
      SetErr(outErr, ThrowError(VE_DBQ7_BAD_DEFINITION, def.fName, f.fName));
      return nullptr;
    }
    if (f.fUUID.IsNull()) f.fUUID = VUUID(true);
    fields.push_back(f);
  }
  std::sort(fields.begin(), fields.end(), [](auto& a, auto& b) { return a.fNumber < b.fNumber; });
  if (!fields.empty() && fields.back().fNumber != sLONG(fields.size())) {
    SetErr(outErr, ThrowError(VE_DBQ7_BAD_DEFINITION, def.fName, VString("field numbers must follow each other")));
    return nullptr;
  }
  DBQ7Connection& c = fCatalog;
  VError err = c.Exec("SAVEPOINT q7cat");
  if (err) { SetErr(outErr, err); return nullptr; }
  {
    StDBQ7Statement st(c.Prepare("INSERT INTO " + _Cat("table") + "(num,name,uuid,stamp) VALUES(?1,?2,?3,1)"));
    if (!st) err = GetLastError();
    else {
      sqlite3_bind_int(st.Get(), 1, def.fNumber);
      BindText(c, st.Get(), 2, def.fName);
      sqlite3_bind_text(st.Get(), 3, DBQ7UUIDToText(def.fUUID).c_str(), -1, SQLITE_TRANSIENT);
      err = StepDone(c, st.Get());
    }
  }
  for (const auto& f : fields) {
    if (err) break;
    StDBQ7Statement st(c.Prepare("INSERT INTO " + _Cat("field") +
                                 "(tbl,num,name,uuid,kind,length,is_unique,not_null,stamp) VALUES(?1,?2,?3,?4,?5,?6,?7,?8,1)"));
    if (!st) { err = GetLastError(); break; }
    sqlite3_bind_int(st.Get(), 1, def.fNumber);
    sqlite3_bind_int(st.Get(), 2, f.fNumber);
    BindText(c, st.Get(), 3, f.fName);
    sqlite3_bind_text(st.Get(), 4, DBQ7UUIDToText(f.fUUID).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st.Get(), 5, f.fKind);
    sqlite3_bind_int(st.Get(), 6, f.fLength);
    sqlite3_bind_int(st.Get(), 7, f.fUnique);
    sqlite3_bind_int(st.Get(), 8, f.fNotNull);
    err = StepDone(c, st.Get());
  }
  if (err == VE_OK) err = _BumpStamp();
  if (err) {
    StErrorContextInstaller quiet(false, true);
    c.Exec("ROLLBACK TO q7cat");
    c.Exec("RELEASE q7cat");
    SetErr(outErr, err);
    return nullptr;
  }
  err = c.Exec("RELEASE q7cat");
  if (err) { SetErr(outErr, err); return nullptr; }
  def.fFields.clear();
  auto* t = new CDBQ7Table(this, def);
  for (const auto& f : fields) {
    auto* field = new CDBQ7Field(t, f);
    t->_AddField(field);
    field->Release();
  }
  t->_SetNextRecordNumber(0);
  if (fTables.size() <= size_t(def.fNumber)) fTables.resize(size_t(def.fNumber) + 1);
  fTables[size_t(def.fNumber)].Set(t);
  if (IsDataOpen() && !fReadOnly) err = _CreateDataTable(fData, t);
  // Unique and indexed fields get their one-field index.
  for (const auto& f : fields) {
    if (err) break;
    if (f.fUnique || f.fIndexed) {
      DBQ7IndexDef idx;
      idx.fName = def.fName + VString(".") + f.fName;
      idx.fUnique = f.fUnique;
      idx.fTable = def.fNumber;
      idx.fFields = {f.fNumber};
      err = CreateIndex(idx);
    }
  }
  SetErr(outErr, err);
  return t;
}

VError CDBQ7Base::CreateRelation(const DBQ7RelationDef& d) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  CDBQ7Table* src = GetTable(d.fSourceTable);
  CDBQ7Table* dst = GetTable(d.fDestTable);
  if (!src || !dst) return ThrowError(VE_DBQ7_WRONG_TABLE);
  if (!src->GetNthField(d.fSourceField) || !dst->GetNthField(d.fDestField)) return ThrowError(VE_DBQ7_WRONG_FIELD);
  sLONG num = fRelations.empty() ? 1 : fRelations.back()->GetNum() + 1;
  StDBQ7Statement st(fCatalog.Prepare("INSERT INTO " + _Cat("relation") +
                                      "(num,name,opposite_name,src_table,src_field,dst_table,dst_field,auto_n1,auto_1n)"
                                      " VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9)"));
  if (!st) return GetLastError();
  sqlite3_bind_int(st.Get(), 1, num);
  BindText(fCatalog, st.Get(), 2, d.fName);
  BindText(fCatalog, st.Get(), 3, d.fOppositeName);
  sqlite3_bind_int(st.Get(), 4, d.fSourceTable);
  sqlite3_bind_int(st.Get(), 5, d.fSourceField);
  sqlite3_bind_int(st.Get(), 6, d.fDestTable);
  sqlite3_bind_int(st.Get(), 7, d.fDestField);
  sqlite3_bind_int(st.Get(), 8, d.fAutoManyToOne);
  sqlite3_bind_int(st.Get(), 9, d.fAutoOneToMany);
  if (VError err = StepDone(fCatalog, st.Get())) return err;
  fRelations.push_back(AdoptRef(new CDBQ7Relation(num, d)));
  return _BumpStamp();
}

void CDBQ7Base::GetRelations(std::vector<VRefPtr<CDBQ7Relation>>& out) const {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  out = fRelations;
}

VError CDBQ7Base::CreateIndex(const DBQ7IndexDef& d) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  CDBQ7Table* t = GetTable(d.fTable);
  if (!t) return ThrowError(VE_DBQ7_WRONG_TABLE);
  if (d.fFields.empty() || (d.fKind != 1 && d.fKind != 3)) return ThrowError(VE_DBQ7_BAD_DEFINITION, d.fName);
  std::string fields;
  for (sLONG f : d.fFields) {
    CDBQ7Field* field = t->GetNthField(f);
    if (!field) return ThrowError(VE_DBQ7_WRONG_FIELD, VString::FromLongValue(f));
    if (!field->IsIndexable() || (d.fKind == 3 && !field->IsText())) return ThrowError(VE_DBQ7_BAD_DEFINITION, d.fName);
    fields += (fields.empty() ? "" : ",") + std::to_string(f);
  }
  for (const auto& e : fIndexes)
    if (!d.fName.IsEmpty() && e.fDef.fName.EqualToString(d.fName, false)) return ThrowError(VE_DBQ7_NAME_ALREADY_USED, d.fName);
  sLONG num = 1;
  for (const auto& e : fIndexes) num = std::max(num, e.fNumber + 1);
  StDBQ7Statement st(fCatalog.Prepare("INSERT INTO " + _Cat("index") + "(num,name,kind,is_unique,tbl,fields) VALUES(?1,?2,?3,?4,?5,?6)"));
  if (!st) return GetLastError();
  sqlite3_bind_int(st.Get(), 1, num);
  BindText(fCatalog, st.Get(), 2, d.fName);
  sqlite3_bind_int(st.Get(), 3, d.fKind);
  sqlite3_bind_int(st.Get(), 4, d.fUnique);
  sqlite3_bind_int(st.Get(), 5, d.fTable);
  sqlite3_bind_text(st.Get(), 6, fields.c_str(), -1, SQLITE_TRANSIENT);
  if (VError err = StepDone(fCatalog, st.Get())) return err;
  if (IsDataOpen() && !fReadOnly) {
    if (VError err = _CreateSqlIndex(fData, num, d)) {
      // A unique index that the data refuses is not kept.
      StDBQ7Statement del(fCatalog.Prepare("DELETE FROM " + _Cat("index") + " WHERE num=?1"));
      if (del) { sqlite3_bind_int(del.Get(), 1, num); StepDone(fCatalog, del.Get()); }
      return err;
    }
  }
  fIndexes.push_back({num, d});
  if (d.fFields.size() == 1) t->GetNthField(d.fFields[0])->_SetIndexed(true);
  return VE_OK;
}

VError CDBQ7Base::DropIndex(const VString& name) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  auto it = std::find_if(fIndexes.begin(), fIndexes.end(), [&](const IndexEntry& e) { return e.fDef.fName.EqualToString(name, false); });
  if (it == fIndexes.end()) return ThrowError(VE_DBQ7_INDEX_NOT_FOUND, name);
  StDBQ7Statement st(fCatalog.Prepare("DELETE FROM " + _Cat("index") + " WHERE num=?1"));
  if (!st) return GetLastError();
  sqlite3_bind_int(st.Get(), 1, it->fNumber);
  if (VError err = StepDone(fCatalog, st.Get())) return err;
  if (IsDataOpen() && !fReadOnly) {
    if (VError err = fData.Exec("DROP INDEX IF EXISTS \"X" + std::to_string(it->fNumber) + "\"")) return err;
  }
  if (it->fDef.fFields.size() == 1)
    if (CDBQ7Table* t = GetTable(it->fDef.fTable))
      if (CDBQ7Field* f = t->GetNthField(it->fDef.fFields[0])) f->_SetIndexed(false);
  fIndexes.erase(it);
  return VE_OK;
}

bool CDBQ7Base::IsIndexed(sLONG table, sLONG field) const {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  for (const auto& e : fIndexes)
    if (e.fDef.fTable == table && !e.fDef.fFields.empty() && e.fDef.fFields[0] == field) return true;
  return false;
}

void CDBQ7Base::GetDefinition(DBQ7StructureDef& out) const {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  out = DBQ7StructureDef();
  out.fUUID = fUUID;
  for (const auto& t : fTables) {
    if (!t) continue;
    out.fTables.push_back(t->GetDefinition());
    out.fTables.back().fPrimaryKey = GetPrimaryKey(t->GetNum());
  }
  for (const auto& r : fRelations) out.fRelations.push_back(r->GetDefinition());
  for (const auto& e : fIndexes) out.fIndexes.push_back(e.fDef);
}

VError CDBQ7Base::AddDefinition(const DBQ7StructureDef& def) {
  std::vector<std::pair<sLONG, const std::vector<sLONG>*>> keys;
  for (const auto& t : def.fTables) {
    VError err = VE_OK;
    VRefPtr<CDBQ7Table> table = AdoptRef(CreateTable(t, &err));
    if (!table || err) return err ? err : ThrowError(VE_DBQ7_BAD_DEFINITION);
    if (!t.fPrimaryKey.empty()) keys.emplace_back(table->GetNum(), &t.fPrimaryKey);
  }
  for (const auto& r : def.fRelations) if (VError err = CreateRelation(r)) return err;
  for (const auto& i : def.fIndexes) if (VError err = CreateIndex(i)) return err;
  for (const auto& [table, fields] : keys)
    if (VError err = SetPrimaryKey(table, *fields)) return err;
  return VE_OK;
}

VError CDBQ7Base::CreateElements(const VValueBag& bag, const VBagLoader& loader, DBQ7DefinitionCheck* outCheck) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  DBQ7StructureDef def;
  if (VError err = DBQ7DefinitionFromBag(bag, loader, def, outCheck)) return err;
  // Names already in the catalogue are refused before anything is written.
  for (const auto& t : def.fTables) {
    if (VError err = CheckTableName(t.fName)) return err;
    if (GetTable(t.fNumber)) return ThrowError(VE_DBQ7_BAD_DEFINITION, t.fName);
  }
  if (!def.fUUID.IsNull() && CountTables() == 0 && !IsDataOpen()) {
    StDBQ7Statement st(fCatalog.Prepare("UPDATE " + _Cat("info") + " SET value=?1 WHERE key='uuid'"));
    if (!st) return GetLastError();
    std::string text = DBQ7UUIDToText(def.fUUID);
    sqlite3_bind_text(st.Get(), 1, text.c_str(), -1, SQLITE_TRANSIENT);
    if (VError err = StepDone(fCatalog, st.Get())) return err;
    fUUID = def.fUUID;
  }
  return AddDefinition(def);
}

VError CDBQ7Base::CheckStructureDefinition(const VValueBag& bag, DBQ7DefinitionCheck& outCheck) {
  DBQ7StructureDef def;
  StErrorContextInstaller quiet(false, true);
  return DBQ7DefinitionFromBag(bag, VBagLoader(true, true), def, &outCheck);
}

VValueBag* CDBQ7Base::RetainStructureDefinitionAsBag() const {
  DBQ7StructureDef def;
  GetDefinition(def);
  auto* bag = new VValueBag();
  DBQ7DefinitionToBag(def, *bag);
  return bag;
}

CDBQ7Base* CDBQ7Base::RetainStructure(VError* outErr) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  if (fIsStructureBase) { SetErr(outErr, ThrowError(VE_DBQ7_INVALID_ARGUMENT)); return nullptr; }
  if (!fStructureBase) {
    VError err = VE_OK;
    VRefPtr<CDBQ7Base> s = AdoptRef(_Open(fManager, fStructurePath, false, !fCatalog.Get() ? false : !sqlite3_db_readonly(fCatalog.Get(), "main"), "q7s_", &err));
    if (s) err = s->OpenDataFile(fStructurePath, DBQ7_OpenNoCheck | (sqlite3_db_readonly(fCatalog.Get(), "main") ? DBQ7_OpenReadOnly : 0));
    if (!s || err) { SetErr(outErr, err ? err : ThrowError(VE_DBQ7_CANNOT_OPEN_STRUCTURE)); return nullptr; }
    fStructureBase = s;
  }
  SetErr(outErr, VE_OK);
  fStructureBase->Retain();
  return fStructureBase.Get();
}

// --- extra properties -----------------------------------------------------------------

VValueBag* CDBQ7Base::RetainExtraProperties(VError* outErr) const {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  VValueBag* bag = nullptr;
  VError err = VE_OK;
  StDBQ7Statement st(const_cast<DBQ7Connection&>(fCatalog).Prepare("SELECT value FROM " + _Cat("info") + " WHERE key='extra'"));
  if (!st) err = GetLastError();
  else {
    int rc = sqlite3_step(st.Get());
    if (rc == SQLITE_ROW) err = BagFromBytes(sqlite3_column_blob(st.Get(), 0), size_t(sqlite3_column_bytes(st.Get(), 0)), &bag);
    else if (rc != SQLITE_DONE) err = fCatalog.ThrowSqlite(rc);
  }
  if (outErr) *outErr = err;
  return bag;
}

VError CDBQ7Base::SetExtraProperties(const VValueBag* bag) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  std::vector<uint8_t> data;
  if (bag) if (VError err = BagToBytes(*bag, data)) return err;
  StDBQ7Statement st(fCatalog.Prepare("INSERT OR REPLACE INTO " + _Cat("info") + "(key,value) VALUES('extra',?1)"));
  if (!st) return GetLastError();
  if (data.empty()) sqlite3_bind_zeroblob(st.Get(), 1, 0);
  else sqlite3_bind_blob(st.Get(), 1, data.data(), int(data.size()), SQLITE_STATIC);
  return StepDone(fCatalog, st.Get());
}

VError CDBQ7Base::_ReadDataInfo(DBQ7Connection& c, const char* key, std::string& out) {
  out.clear();
  StDBQ7Statement st(c.Prepare("SELECT value FROM \"q7_data\" WHERE key=?1"));
  if (!st) return GetLastError();
  sqlite3_bind_text(st.Get(), 1, key, -1, SQLITE_STATIC);
  int rc = sqlite3_step(st.Get());
  if (rc == SQLITE_ROW) {
    // Texts come back in UTF-8 whatever the file's encoding; bags are kept as blobs.
    const char* p = sqlite3_column_type(st.Get(), 0) == SQLITE_TEXT
                        ? reinterpret_cast<const char*>(sqlite3_column_text(st.Get(), 0))
                        : static_cast<const char*>(sqlite3_column_blob(st.Get(), 0));
    out.assign(p ? p : "", size_t(sqlite3_column_bytes(st.Get(), 0)));
    return VE_OK;
  }
  return rc == SQLITE_DONE ? VE_OK : c.ThrowSqlite(rc);
}

VError CDBQ7Base::_WriteDataInfo(DBQ7Connection& c, const char* key, const std::string& value) {
  StDBQ7Statement st(c.Prepare("INSERT OR REPLACE INTO \"q7_data\"(key,value) VALUES(?1,?2)"));
  if (!st) return GetLastError();
  sqlite3_bind_text(st.Get(), 1, key, -1, SQLITE_STATIC);
  sqlite3_bind_text(st.Get(), 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
  return StepDone(c, st.Get());
}

VValueBag* CDBQ7Base::RetainDataExtraProperties(VError* outErr) {
  VValueBag* bag = nullptr;
  VError err = VE_OK;
  std::string bytes;
  if (!IsDataOpen()) err = ThrowError(VE_DBQ7_NO_DATA_FILE);
  else if ((err = _ReadDataInfo(fData, "extra", bytes)) == VE_OK) err = BagFromBytes(bytes.data(), bytes.size(), &bag);
  if (outErr) *outErr = err;
  return bag;
}

VError CDBQ7Base::SetDataExtraProperties(const VValueBag* bag) {
  if (!IsDataOpen()) return ThrowError(VE_DBQ7_NO_DATA_FILE);
  std::vector<uint8_t> data;
  if (bag) if (VError err = BagToBytes(*bag, data)) return err;
  StDBQ7Statement st(fData.Prepare("INSERT OR REPLACE INTO \"q7_data\"(key,value) VALUES('extra',?1)"));
  if (!st) return GetLastError();
  if (data.empty()) sqlite3_bind_zeroblob(st.Get(), 1, 0);
  else sqlite3_bind_blob(st.Get(), 1, data.data(), int(data.size()), SQLITE_STATIC);
  return StepDone(fData, st.Get());
}

CDBQ7Context* CDBQ7Base::NewContext() { return new CDBQ7Context(VUUID(true)); }

DBQ7TriggerManager* CDBQ7Base::SetTriggerManager(DBQ7TriggerManager* manager) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  return std::exchange(fTriggers, manager);
}

// --- record locks ---------------------------------------------------------------------

VError CDBQ7Base::_LockRecord(sLONG table, sLONG record, CDBQ7BaseContext* context) {
  std::lock_guard<std::mutex> lock(fLockMutex);
  auto [it, inserted] = fLocks.try_emplace(_LockKey(table, record), LockEntry{context, 0});
  if (!inserted && it->second.fOwner != context) return VE_DBQ7_RECORD_LOCKED;
  ++it->second.fCount;
  return VE_OK;
}

void CDBQ7Base::_UnlockRecord(sLONG table, sLONG record, CDBQ7BaseContext*) { _UnlockRecordKey(_LockKey(table, record)); }

void CDBQ7Base::_UnlockRecordKey(uint64_t key) {
  std::lock_guard<std::mutex> lock(fLockMutex);
  auto it = fLocks.find(key);
  if (it != fLocks.end() && --it->second.fCount <= 0) fLocks.erase(it);
}

CDBQ7BaseContext* CDBQ7Base::_WhoLocked(sLONG table, sLONG record) const {
  std::lock_guard<std::mutex> lock(fLockMutex);
  auto it = fLocks.find(_LockKey(table, record));
  return it == fLocks.end() ? nullptr : it->second.fOwner;
}

void CDBQ7Base::GetLockedRecords(sLONG table, std::vector<std::pair<sLONG, CDBQ7BaseContext*>>& out) const {
  std::lock_guard<std::mutex> lock(fLockMutex);
  out.clear();
  for (const auto& [key, entry] : fLocks)
    if (sLONG(key >> 32) == table) out.emplace_back(sLONG(uint32_t(key)), entry.fOwner);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

void CDBQ7Base::_RegisterContext(CDBQ7BaseContext* c) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  fContexts.push_back(c);
}

void CDBQ7Base::_UnregisterContext(CDBQ7BaseContext* c) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  fContexts.erase(std::remove(fContexts.begin(), fContexts.end(), c), fContexts.end());
}

}  // namespace vkit
