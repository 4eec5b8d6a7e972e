// Queries, sorts and sums on a million records: ours through the commands run by a method
// in a process (query on an indexed field, order by two fields, sum of a field), the peer
// doing the same work through the raw SQLite C API on the same layout.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/TableProxies.h"
#include "data/process/DataServices.h"
#include "data/process/VDBBaseContext_dbq7.h"
#include "data/process/VDBTableContext_dbq7.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/context/VDBLanguageContext_modeinterp.h"
#include "language/engine/context/VDBLanguageRoot.h"
#include "language/engine/tests/TokenMethodsDatabase.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/variables/TokenNames.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Context.h"
#include "platform/dbq7/CDBQ7Manager.h"
#include "platform/dbq7/CDBQ7Record.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "tools/methodrun/MethodCatalogue.h"
#include "BenchStructure.h"
#include "SqlitePeer.h"

using namespace vkit;
using namespace q7;
using namespace bench;

namespace {

// QUERY_BENCH_RECORDS shrinks the data for a quick look.
const sLONG kRecords = getenv("QUERY_BENCH_RECORDS") ? atoi(getenv("QUERY_BENCH_RECORDS")) : 1000000;

// A base of one table Bench(a indexed, b, c, name) filled with the records of SqlitePeer.h,
// and one process whose language context runs token-line methods over it.
struct OurProcess {
  VRefPtr<CDBQ7Manager> fManager = AdoptRef(CDBQ7Manager::RetainManager());
  VRefPtr<CDBQ7Base> fBase;
  VRefPtr<CDBQ7Context> fContext;
  VDBQ7TableProxyList fTables;
  VRefPtr<VDBBaseContext_dbq7> fBaseContext;
  VRefPtr<test::TokenMethodsDatabase> fMethods = AdoptRef(new test::TokenMethodsDatabase(true));
  VRefPtr<VDBLanguageRoot> fRoot;
  VRefPtr<VDBLanguageContext> fLanguage;
  bool fReady = false;

  OurProcess() {
    if (!methodrun::LoadCatalogue(Q7_RESOURCES_DIR)) return;
    const std::string structure = TempDir() + "/query.Q7B", data = TempDir() + "/query.Q7D";
    const DBQ7StructureDef def = BenchStructure(true);
    fBase = AdoptRef(fManager->CreateBase(structure, 0, &def));
    fBase->CreateDataFile(data);
    fTables.Init(fBase.Get());
    SetApplicationTables(&fTables);
    InstallDataServices();
    fContext = AdoptRef(fBase->NewContext());
    VRefPtr<CDBQ7BaseContext> bc = AdoptRef(fContext->RetainDataBaseContext(fBase.Get()));
    CDBQ7Table* table = fBase->GetTable(1);
    bc->StartTransaction();
    const VString names[] = {VString(kNames[0]), VString(kNames[1]), VString(kNames[2]), VString(kNames[3]), VString(kNames[4])};
    for (sLONG i = 0; i < kRecords; ++i) {
      VRefPtr<CDBQ7Record> r = AdoptRef(table->NewRecord(bc.Get()));
      r->SetLong(1, A(i));
      r->SetLong(2, B(i));
      r->SetReal(3, C(i));
      r->SetString(4, names[i % 5]);
      r->Save();
    }
    bc->CommitTransaction();
    fBaseContext = AdoptRef(new VDBBaseContext_dbq7(&fTables, bc.Get()));
    fRoot = AdoptRef(CreateLanguageRootForDatabase(fMethods.Get(), nullptr, true, false));
    fLanguage = AdoptRef(fRoot->CreateContext(fBaseContext.Get(), nullptr, "en"));
    fBaseContext->SetLanguageContext(fLanguage.Get());
    fReady = true;
  }
  VDBTableContext_dbq7_Table* Table() {
    return static_cast<VDBTableContext_dbq7_Table*>(fBaseContext->GetTableContext(sWORD(1), true));
  }
  bool Run(const char* name) {
    champvar result[1];
    BuildEmptyCV(kCV_Undefined, 0, result[0]);
    const sWORD err = fLanguage->ExecuteRunnableProjectMethod(VString(name), 0, result);
    effcv(result[0]);
    return err == 0;
  }
  double Number(const char* name) {
    uint8_t token[256];
    VStringToTokenString(VString(name), token, 256);
    const champvar* v = fLanguage->GetVariableValue(kScopeProcess, token, 0);
    return v && v->GetKind() == kCV_Real ? v->GetReal() : -1;
  }
};

OurProcess& Ours() {
  static OurProcess* p = new OurProcess();
  return *p;
}

sqlite3* Peer() {
  static sqlite3* db = [] {
    sqlite3* d = OpenPeer(TempDir() + "/peer_query.db", true, true);
    PeerInsert(d, kRecords);
    return d;
  }();
  return db;
}

// One query on the indexed field per iteration, the value moving on each time (about ten
// records found each).
void BM_IndexedQuery1M_ours(benchmark::State& state) {
  OurProcess& p = Ours();
  if (!p.fReady) return state.SkipWithError("no catalogue");
  p.fMethods->Add("Setup", {"v:=0"});
  p.fMethods->Add("Query", {"v:=(v+7)%100000", "#277(`1.0`;`1.1`;=;v)"});
  if (!p.Run("Setup")) return state.SkipWithError("the method failed");
  sLONG found = 0;
  for (auto _ : state) {
    if (!p.Run("Query")) return state.SkipWithError("the method failed");
    found += p.Table()->CountSelectedRecords();
  }
  state.counters["found"] = double(found) / double(state.iterations());
}

void BM_IndexedQuery1M_peer(benchmark::State& state) {
  sqlite3* db = Peer();
  sqlite3_stmt* s;
  sqlite3_prepare_v2(db, "SELECT rowid FROM T1 WHERE F1=? ORDER BY rowid", -1, &s, nullptr);
  sLONG v = 0, found = 0;
  std::vector<sLONG> ids;
  for (auto _ : state) {
    v = (v + 7) % 100000;
    ids.clear();
    sqlite3_bind_int(s, 1, v);
    while (sqlite3_step(s) == SQLITE_ROW) ids.push_back(sLONG(sqlite3_column_int64(s, 0)));
    sqlite3_reset(s);
    found += sLONG(ids.size());
  }
  sqlite3_finalize(s);
  state.counters["found"] = double(found) / double(state.iterations());
}

// Every record ordered by b ascending, then c descending.
void BM_SortTwoFields1M_ours(benchmark::State& state) {
  OurProcess& p = Ours();
  if (!p.fReady) return state.SkipWithError("no catalogue");
  p.fMethods->Add("Sort", {"#49(`1.0`;`1.2`;>;`1.3`;<)"});
  for (auto _ : state) {
    state.PauseTiming();
    p.Table()->AllRecords(0);
    state.ResumeTiming();
    if (!p.Run("Sort")) return state.SkipWithError("the method failed");
  }
}

void BM_SortTwoFields1M_peer(benchmark::State& state) {
  sqlite3* db = Peer();
  sqlite3_stmt* s;
  sqlite3_prepare_v2(db, "SELECT rowid FROM T1 ORDER BY F2, F3 DESC", -1, &s, nullptr);
  std::vector<sLONG> ids;
  for (auto _ : state) {
    ids.clear();
    while (sqlite3_step(s) == SQLITE_ROW) ids.push_back(sLONG(sqlite3_column_int64(s, 0)));
    sqlite3_reset(s);
    benchmark::DoNotOptimize(ids.data());
  }
  sqlite3_finalize(s);
}

// The sum of c over the selection of every record.
void BM_Sum1M_ours(benchmark::State& state) {
  OurProcess& p = Ours();
  if (!p.fReady) return state.SkipWithError("no catalogue");
  p.fMethods->Add("Sum", {"s:=#1(`1.3`)"});
  p.Table()->AllRecords(0);
  for (auto _ : state)
    if (!p.Run("Sum")) return state.SkipWithError("the method failed");
  benchmark::DoNotOptimize(p.Number("s"));
}

void BM_Sum1M_peer(benchmark::State& state) {
  sqlite3* db = Peer();
  sqlite3_stmt* s;
  sqlite3_prepare_v2(db, "SELECT sum(F3) FROM T1", -1, &s, nullptr);
  for (auto _ : state) {
    double sum = 0;
    if (sqlite3_step(s) == SQLITE_ROW) sum = sqlite3_column_double(s, 0);
    sqlite3_reset(s);
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_finalize(s);
}

}  // namespace

BENCHMARK(BM_IndexedQuery1M_ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndexedQuery1M_peer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortTwoFields1M_ours)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortTwoFields1M_peer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Sum1M_ours)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Sum1M_peer)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
