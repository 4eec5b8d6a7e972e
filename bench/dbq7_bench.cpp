// The database engine beside the raw SQLite C API doing the same work on the same layout
// (WAL, synchronous FULL, record number as rowid, one index on the first field).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Context.h"
#include "platform/dbq7/CDBQ7Manager.h"
#include "SqlitePeer.h"

using namespace vkit;
using namespace bench;

namespace {

// DBQ7_BENCH_RECORDS shrinks the data for a quick look.
const sLONG kRecords = getenv("DBQ7_BENCH_RECORDS") ? atoi(getenv("DBQ7_BENCH_RECORDS")) : 1000000;
const sLONG kLoaded = kRecords / 10;

DBQ7StructureDef Definition() {
  DBQ7StructureDef def;
  DBQ7TableDef t;
  t.fName = "Bench";
  const std::pair<const char*, sWORD> fields[] = {{"a", DBQ7_Long}, {"b", DBQ7_Long}, {"c", DBQ7_Real}, {"name", DBQ7_String}};
  for (auto& [n, k] : fields) {
    DBQ7FieldDef f;
    f.fName = n;
    f.fKind = k;
    t.fFields.push_back(f);
  }
  t.fFields[0].fIndexed = true;
  def.fTables.push_back(t);
  return def;
}

struct OurBase {
  VRefPtr<CDBQ7Manager> fManager = AdoptRef(CDBQ7Manager::RetainManager());
  VRefPtr<CDBQ7Base> fBase;
  VRefPtr<CDBQ7Context> fContext;
  VRefPtr<CDBQ7BaseContext> fBC;
  VRefPtr<CDBQ7Table> fTable;
  std::string fData;

  explicit OurBase(const std::string& name) {
    std::string s = TempDir() + "/" + name + ".Q7B";
    fData = TempDir() + "/" + name + ".Q7D";
    for (auto& p : {s, fData}) std::filesystem::remove(p);
    DBQ7StructureDef def = Definition();
    fBase = AdoptRef(fManager->CreateBase(s, 0, &def));
    fBase->CreateDataFile(fData);
    fContext = AdoptRef(fBase->NewContext());
    fBC = AdoptRef(fContext->RetainDataBaseContext(fBase.Get()));
    fTable = AdoptRef(fBase->RetainTable(1));
  }
  ~OurBase() {
    fTable.Clear(); fBC.Clear(); fContext.Clear();
    fBase->Close();
  }
  void Insert(sLONG n) {
    VString names[5];
    for (int k = 0; k < 5; ++k) names[k] = kNames[k];
    fBC->StartTransaction();
    for (sLONG i = 0; i < n; ++i) {
      VRefPtr<CDBQ7Record> r = AdoptRef(fTable->NewRecord(fBC.Get()));
      r->SetLong(1, A(i));
      r->SetLong(2, B(i));
      r->SetReal(3, C(i));
      r->SetString(4, names[i % 5]);
      r->Save();
    }
    fBC->CommitTransaction();
  }
};

// The shared million-record base for the reading benchmarks, and a raw connection to it.
OurBase& Shared() {
  static OurBase* base = [] {
    auto* b = new OurBase("shared");
    b->Insert(kRecords);
    return b;
  }();
  return *base;
}

sqlite3* SharedPeer() {
  static sqlite3* db = OpenPeer(Shared().fData, false, true);
  return db;
}

std::vector<sLONG> PeerIDs(sqlite3* db, const char* sql, sLONG param) {
  sqlite3_stmt* s;
  sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (param >= 0) sqlite3_bind_int(s, 1, param);
  std::vector<sLONG> ids;
  while (sqlite3_step(s) == SQLITE_ROW) ids.push_back(sLONG(sqlite3_column_int64(s, 0)));
  sqlite3_finalize(s);
  return ids;
}

void BM_Insert1M_ours(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      auto* b = new OurBase("insert");
      state.ResumeTiming();
      b->Insert(kRecords);
      state.PauseTiming();
      delete b;
    }
    state.ResumeTiming();
  }
}

void BM_Insert1M_peer(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3* db = OpenPeer(TempDir() + "/peer_insert.db", true, true);
    state.ResumeTiming();
    PeerInsert(db, kRecords);
    state.PauseTiming();
    sqlite3_close(db);
    state.ResumeTiming();
  }
}

void QueryOurs(benchmark::State& state, sLONG field, sLONG (*value)(sLONG)) {
  OurBase& b = Shared();
  sLONG i = 0;
  for (auto _ : state) {
    VRefPtr<CDBQ7Query> q = AdoptRef(b.fTable->NewQuery());
    q->AddCriteria(b.fTable->GetNthField(field), DBQ7_Equal, sLONG8(value(i++)));
    VRefPtr<CDBQ7Selection> sel = AdoptRef(b.fTable->ExecuteQueryToSelection(q.Get(), b.fBC.Get()));
    benchmark::DoNotOptimize(sel->CountRecordsInSelection());
  }
}

void QueryPeer(benchmark::State& state, const char* sql, sLONG (*value)(sLONG)) {
  Shared();
  sLONG i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(PeerIDs(SharedPeer(), sql, value(i++)).size());
}

void BM_QueryIndexed_ours(benchmark::State& state) { QueryOurs(state, 1, A); }
void BM_QueryIndexed_peer(benchmark::State& state) { QueryPeer(state, "SELECT ID FROM T1 WHERE F1=?", A); }
void BM_QueryNotIndexed_ours(benchmark::State& state) { QueryOurs(state, 2, B); }
void BM_QueryNotIndexed_peer(benchmark::State& state) { QueryPeer(state, "SELECT ID FROM T1 WHERE F2=?", B); }

void BM_Sort1MTwoFields_ours(benchmark::State& state) {
  OurBase& b = Shared();
  VRefPtr<CDBQ7Selection> all = AdoptRef(b.fTable->AllRecords(b.fBC.Get()));
  VRefPtr<CDBQ7SortingCriteria> crit = AdoptRef(b.fTable->NewSortingCriteria());
  crit->AddCriterion(b.fTable->GetNthField(2), true);
  crit->AddCriterion(b.fTable->GetNthField(3), false);
  for (auto _ : state) {
    state.PauseTiming();
    VRefPtr<CDBQ7Selection> sel = AdoptRef(all->Clone());
    state.ResumeTiming();
    sel->SortSelection(crit.Get(), b.fBC.Get());
    benchmark::DoNotOptimize(sel->GetRecordID(1));
  }
}

void BM_Sort1MTwoFields_peer(benchmark::State& state) {
  Shared();
  for (auto _ : state)
    benchmark::DoNotOptimize(PeerIDs(SharedPeer(), "SELECT ID FROM T1 ORDER BY F2, F3 DESC", -1).size());
}

void BM_Load100k_ours(benchmark::State& state) {
  OurBase& b = Shared();
  VRefPtr<CDBQ7Selection> sel = AdoptRef(b.fTable->NewSelection());
  for (sLONG i = 0; i < kLoaded; ++i) sel->AppendRecordID(sLONG((sLONG8(i) * 7) % kRecords));
  for (auto _ : state) {
    sLONG8 sum = 0;
    VString name;
    for (sLONG pos = 1; pos <= kLoaded; ++pos) {
      VRefPtr<CDBQ7Record> r = AdoptRef(sel->LoadRecord(pos, DBQ7_ReadOnly, b.fBC.Get()));
      sum += r->GetLong(1) + r->GetLong(2) + sLONG8(r->GetReal(3));
      r->GetString(4, name);
      sum += name.GetLength();
    }
    benchmark::DoNotOptimize(sum);
  }
}

void BM_Load100k_peer(benchmark::State& state) {
  Shared();
  sqlite3* db = SharedPeer();
  sqlite3_stmt* s;
  sqlite3_prepare_v2(db, "SELECT F1,F2,F3,F4 FROM T1 WHERE ID=?", -1, &s, nullptr);
  for (auto _ : state) {
    sLONG8 sum = 0;
    std::string name;
    for (sLONG i = 0; i < kLoaded; ++i) {
      sqlite3_bind_int64(s, 1, (sLONG8(i) * 7) % kRecords);
      if (sqlite3_step(s) == SQLITE_ROW) {
        sum += sqlite3_column_int(s, 0) + sqlite3_column_int(s, 1) + sLONG8(sqlite3_column_double(s, 2));
        name.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 3)), size_t(sqlite3_column_bytes(s, 3)));
        sum += sLONG8(name.size());
      }
      sqlite3_reset(s);
    }
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_finalize(s);
}

}  // namespace

BENCHMARK(BM_Insert1M_ours)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Insert1M_peer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QueryIndexed_ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryIndexed_peer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryNotIndexed_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryNotIndexed_peer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort1MTwoFields_ours)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Sort1MTwoFields_peer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Load100k_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load100k_peer)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
