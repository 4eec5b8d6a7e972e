// A process's table context beside the raw SQLite C API doing the same work: saving a
// million new records (one transaction, four fields each) and loading them all again one
// by one through the selection of all records, reading every field.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/TableProxies.h"
#include "data/language/VDBRecord.h"
#include "data/process/VDBBaseContext_dbq7.h"
#include "data/process/VDBTableContext_dbq7.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Context.h"
#include "platform/dbq7/CDBQ7Manager.h"
#include "BenchStructure.h"
#include "SqlitePeer.h"

using namespace vkit;
using namespace q7;
using namespace bench;

namespace {

// DATA_BENCH_RECORDS shrinks the data for a quick look.
const sLONG kRecords = getenv("DATA_BENCH_RECORDS") ? atoi(getenv("DATA_BENCH_RECORDS")) : 1000000;

// A base of one table (a, b, c, name) and one process's data state over it.
struct OurData {
  VRefPtr<CDBQ7Manager> fManager = AdoptRef(CDBQ7Manager::RetainManager());
  VRefPtr<CDBQ7Base> fBase;
  VRefPtr<CDBQ7Context> fContext;
  VDBQ7TableProxyList fTables;
  VRefPtr<VDBBaseContext_dbq7> fBaseContext;
  std::string fData;

  explicit OurData(const std::string& name) {
    const std::string structure = TempDir() + "/" + name + ".Q7B";
    fData = TempDir() + "/" + name + ".Q7D";
    for (auto& p : {structure, fData}) std::filesystem::remove(p);
    const DBQ7StructureDef def = BenchStructure(false);
    fBase = AdoptRef(fManager->CreateBase(structure, 0, &def));
    fBase->CreateDataFile(fData);
    fTables.Init(fBase.Get());
    fContext = AdoptRef(fBase->NewContext());
    VRefPtr<CDBQ7BaseContext> bc = AdoptRef(fContext->RetainDataBaseContext(fBase.Get()));
    fBaseContext = AdoptRef(new VDBBaseContext_dbq7(&fTables, bc.Get()));
  }
  ~OurData() {
    fBaseContext->ReleaseDependencies();
    fBaseContext.Clear();
    fContext.Clear();
    fBase->Close();
  }
  VDBTableContext* Table() { return fBaseContext->GetTableContext(fTables.GetCritHandle(1), true); }

  void Save(sLONG n) {
    VDBTableContext* t = Table();
    VString names[5];
    for (int k = 0; k < 5; ++k) names[k] = kNames[k];
    fBaseContext->StartTransaction();
    champvar cell;
    for (sLONG i = 0; i < n; ++i) {
      t->CreateRecord(0);
      VDBRecord* r = t->GetCurrentRecord();
      BuildEmptyCV(kCV_Long, 0, cell);
      cell.SetLong(A(i));
      r->SetFieldValue(1, cell, 0);
      cell.SetLong(B(i));
      r->SetFieldValue(2, cell, 0);
      BuildEmptyCV(kCV_Real, 0, cell);
      cell.SetReal(C(i));
      r->SetFieldValue(3, cell, 0);
      VStringToCV(names[i % 5], cell);
      r->SetFieldValue(4, cell, kRecordTakesValue);
      t->SaveCurrentRecord(0);
    }
    fBaseContext->CommitTransaction();
    t->UnloadCurrentRecord(false);
  }
};

OurData& Shared() {
  static OurData* data = [] {
    auto* d = new OurData("shared");
    d->Save(kRecords);
    return d;
  }();
  return *data;
}

void BM_ContextSave1M_ours(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* d = new OurData("save");
    state.ResumeTiming();
    d->Save(kRecords);
    state.PauseTiming();
    delete d;
    state.ResumeTiming();
  }
}

void BM_ContextSave1M_peer(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3* db = OpenPeer(TempDir() + "/peer_save.db", true, false);
    state.ResumeTiming();
    PeerInsert(db, kRecords);
    state.PauseTiming();
    sqlite3_close(db);
    state.ResumeTiming();
  }
}

// Every record through the selection of all records, read-only, every field read as the
// language reads it.
void BM_ContextLoadAll1M_ours(benchmark::State& state) {
  OurData& d = Shared();
  VDBTableContext* t = d.Table();
  t->SetReadOnly(true);
  champvar cell;
  for (auto _ : state) {
    sLONG8 sum = 0;
    t->AllRecords(0);
    while (!t->EndSelection()) {
      VDBRecord* r = t->GetCurrentRecord();
      for (sWORD f = 1; f <= 3; ++f) {
        r->GetFieldValue(f, false, cell);
        sum += cell.fKind == kCV_Real ? sLONG8(cell.GetReal()) : cell.GetLong();
      }
      r->GetFieldValue(4, false, cell);
      sum += cell.fKind;
      DisposeCV(cell);
      t->NextRecord(0);
    }
    benchmark::DoNotOptimize(sum);
  }
}

void BM_ContextLoadAll1M_peer(benchmark::State& state) {
  Shared();
  sqlite3* db = OpenPeer(Shared().fData, false, false);
  sqlite3_stmt* ids;
  sqlite3_stmt* row;
  sqlite3_prepare_v2(db, "SELECT rowid FROM T1", -1, &ids, nullptr);
  sqlite3_prepare_v2(db, "SELECT F1,F2,F3,F4 FROM T1 WHERE rowid=?", -1, &row, nullptr);
  for (auto _ : state) {
    sLONG8 sum = 0;
    std::vector<sLONG8> all;
    while (sqlite3_step(ids) == SQLITE_ROW) all.push_back(sqlite3_column_int64(ids, 0));
    sqlite3_reset(ids);
    std::string name;
    for (sLONG8 id : all) {
      sqlite3_bind_int64(row, 1, id);
      if (sqlite3_step(row) == SQLITE_ROW) {
        sum += sqlite3_column_int(row, 0) + sqlite3_column_int(row, 1) + sLONG8(sqlite3_column_double(row, 2));
        name.assign(reinterpret_cast<const char*>(sqlite3_column_text(row, 3)), size_t(sqlite3_column_bytes(row, 3)));
        sum += sLONG8(name.size());
      }
      sqlite3_reset(row);
    }
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_finalize(ids);
  sqlite3_finalize(row);
  sqlite3_close(db);
}

}  // namespace

BENCHMARK(BM_ContextSave1M_ours)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ContextSave1M_peer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ContextLoadAll1M_ours)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ContextLoadAll1M_peer)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
