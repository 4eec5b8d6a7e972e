#include "data/commands/CacheCommands.h"

#include <cmath>
#include <vector>

#include "data/TableProxies.h"
#include "data/VDBQ7TableProxy.h"
#include "data/commands/DataCommandContexts.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/arguments/TableArguments.h"
#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Context.h"
#include "platform/dbq7/CDBQ7Manager.h"
#include "platform/dbq7/CDBQ7Table.h"

namespace q7 {

using namespace vkit;

namespace {

// What the language's weights become in the engine: 1500 is added, -1 stands for 0.
constexpr sLONG kWeightOffset = 1500;
sLONG StoredWeight(sLONG weight) { return weight == -1 ? 0 : weight + kWeightOffset; }

// The engine table of the table argument (first, mandatory); none without one.
CDBQ7Table* EngineTableParam(runtimeq7Link* link) {
  sWORD table = 0;
  ParseFirstTableParam(link, &table, true);
  VDBTableContext* context = CommandTableContext(link, table);
  return context ? context->GetDBQ7Table() : nullptr;
}

// The engine table and field number of the field argument 1 (mandatory).
CDBQ7Table* EngineFieldParam(runtimeq7Link* link, sLONG* outField) {
  VDBQ7TableProxy* proxy = nullptr;
  sWORD field = 0;
  if (!GetFieldParam(link, 1, &proxy, &field, true) || !proxy) return nullptr;
  const critere* entry = proxy->GetEntry(field);
  if (!entry || !entry->fField) return nullptr;
  *outField = entry->fField->GetNum();
  return entry->fField->GetOwner();
}

uint64_t UnsignedParam(runtimeq7Link* link, sLONG n) {
  Real r = 0;
  GetRealOptParam(link, n, r);
  return r > 0 && std::isfinite(r) ? uint64_t(std::trunc(r)) : 0;
}

void ReturnObject(runtimeq7Link* link, VJSONObject* object) {
  returnJSONObject(link, object);
  object->Release();
}

}  // namespace

void do_flushbuff(runtimeq7Link* link) {
  // The engine writes every commit through to the data file; a flush moves what its
  // write-ahead log holds into the file itself.
  if (CDBQ7Base* base = RunningEngineBase()) base->FlushData();
}

void do_SetCacheSize(runtimeq7Link* link) {
  VRefPtr<CDBQ7Manager> manager = AdoptRef(CDBQ7Manager::RetainManager());
  const uint64_t size = UnsignedParam(link, 1);
  manager->SetCacheSize(sLONG8(size));
  manager->SetMinimumToFree(sLONG8(HasArgument(link, 2) ? UnsignedParam(link, 2) : size / 10));
}

void do_GetCacheSize(runtimeq7Link* link) {
  VRefPtr<CDBQ7Manager> manager = AdoptRef(CDBQ7Manager::RetainManager());
  returnReal(link, Real(manager->GetCacheSize()));
}

void do_SetTableCacheWeight(runtimeq7Link* link) {
  if (CDBQ7Table* table = EngineTableParam(link)) table->SetCacheWeight(StoredWeight(GetLongParam(link, 2)));
}

void do_SetBlobsCacheWeight(runtimeq7Link* link) {
  if (CDBQ7Table* table = EngineTableParam(link)) table->SetBlobsCacheWeight(StoredWeight(GetLongParam(link, 2)));
}

void do_SetIndexCacheWeight(runtimeq7Link* link) {
  sLONG field = 0;
  if (CDBQ7Table* table = EngineFieldParam(link, &field))
    table->SetIndexCacheWeight(field, StoredWeight(GetLongParam(link, 2)));
}

void do_AdjusteTableCacheWeight(runtimeq7Link* link) {
  if (CDBQ7Table* table = EngineTableParam(link)) table->SetCacheWeight(table->GetCacheWeight() + GetLongParam(link, 2));
}

void do_AdjusteBlobsCacheWeight(runtimeq7Link* link) {
  if (CDBQ7Table* table = EngineTableParam(link))
    table->SetBlobsCacheWeight(table->GetBlobsCacheWeight() + GetLongParam(link, 2));
}

void do_AdjusteIndexCacheWeight(runtimeq7Link* link) {
  sLONG field = 0;
  if (CDBQ7Table* table = EngineFieldParam(link, &field))
    table->SetIndexCacheWeight(field, table->GetIndexCacheWeight(field) + GetLongParam(link, 2));
}

void do_GetTableCacheWeight(runtimeq7Link* link) {
  CDBQ7Table* table = EngineTableParam(link);
  returnLong(link, table ? table->GetCacheWeight() : 0);
}

void do_GetBlobsCacheWeight(runtimeq7Link* link) {
  CDBQ7Table* table = EngineTableParam(link);
  returnLong(link, table ? table->GetBlobsCacheWeight() : 0);
}

void do_GetIndexCacheWeight(runtimeq7Link* link) {
  sLONG field = 0;
  CDBQ7Table* table = EngineFieldParam(link, &field);
  returnLong(link, table ? table->GetIndexCacheWeight(field) : 0);
}

void do_CacheInfo(runtimeq7Link* link) {
  VRefPtr<CDBQ7Manager> manager = AdoptRef(CDBQ7Manager::RetainManager());
  auto* info = new VJSONObject;
  info->SetProperty("cacheSize", VJSONValue(sLONG8(manager->GetCacheSize())));
  info->SetProperty("minimumToFree", VJSONValue(manager->GetMinimumToFree()));
  // One database runs: the filter ("all" or the host database) gives the same list.
  auto* databases = new VJSONArray;
  if (CDBQ7Base* base = RunningEngineBase()) {
    VJSONObject* db = new VJSONObject;
    db->SetProperty("dataFile", VJSONValue(VString(base->GetDataPath().c_str())));
    db->SetProperty("tables", VJSONValue(base->CountTables()));
    databases->Push(VJSONValue(db));
    db->Release();
  }
  info->SetProperty("databases", VJSONValue(databases));
  databases->Release();
  ReturnObject(link, info);
}

// The engine's test entry does nothing in this engine.
void do_TestDBQ7(runtimeq7Link* link) {}

void do_GetMeasures(runtimeq7Link* link) {
  auto* measures = new VJSONObject;
  CDBQ7Base* base = RunningEngineBase();
  VDBBaseContext* process = CommandBaseContext(link);
  CDBQ7BaseContext* context = process ? process->GetDBQ7BaseContext() : nullptr;
  if (base && context) {
    auto* tables = new VJSONArray;
    for (sLONG n = 1; n <= base->GetMaxTableNum(); ++n) {
      CDBQ7Table* table = base->GetTable(n);
      if (!table) continue;
      auto* entry = new VJSONObject;
      entry->SetProperty("name", VJSONValue(table->GetName()));
      entry->SetProperty("records", VJSONValue(table->CountRecordsInTable(context)));
      tables->Push(VJSONValue(entry));
      entry->Release();
    }
    measures->SetProperty("dataFile", VJSONValue(VString(base->GetDataPath().c_str())));
    measures->SetProperty("tables", VJSONValue(tables));
    tables->Release();
  }
  ReturnObject(link, measures);
}

void do_GetLocks(runtimeq7Link* link) {
  sWORD number = 0;
  VDBTableContext* context = GetTableParam(link, 1, &number, true) ? CommandTableContext(link, number) : nullptr;
  CDBQ7Table* table = context ? context->GetDBQ7Table() : nullptr;
  if (!table) return ReturnObject(link, new VJSONObject);
  std::vector<std::pair<sLONG, CDBQ7BaseContext*>> locked;
  table->GetOwner()->GetLockedRecords(table->GetNum(), locked);
  auto* records = new VJSONArray;
  for (const auto& [record, holder] : locked) {
    auto* entry = new VJSONObject;
    entry->SetProperty("record", VJSONValue(record));
    if (holder && holder->GetOwner()) {
      VString id;
      holder->GetOwner()->GetID().GetString(id);
      entry->SetProperty("contextID", VJSONValue(id));
    }
    records->Push(VJSONValue(entry));
    entry->Release();
  }
  auto* locks = new VJSONObject;
  locks->SetProperty("records", VJSONValue(records));
  records->Release();
  ReturnObject(link, locks);
}

void do_SomeTablesCannotBeLogged(runtimeq7Link* link) {
  // Every table of this engine can be journaled: the list is empty.
  auto* result = new VJSONObject;
  auto* tables = new VJSONArray;
  result->SetProperty("tables", VJSONValue(tables));
  tables->Release();
  ReturnObject(link, result);
}

void do_CheckPrimaryKeys(runtimeq7Link* link) {
  auto* result = new VJSONObject;
  CDBQ7Base* base = RunningEngineBase();
  VDBBaseContext* process = CommandBaseContext(link);
  if (base && process && process->GetDBQ7BaseContext())
    base->CheckPrimaryKeys(process->GetDBQ7BaseContext(), nullptr, result);
  ReturnObject(link, result);
}

void do_GetTableFragmentation(runtimeq7Link* link) {
  // Records live in the rows of an SQL table, which does not fragment record by record.
  EngineTableParam(link);
  returnReal(link, 0);
}

void do_RestReturnSelection(runtimeq7Link* link) {
  sWORD table = 0;
  GetTableParam(link, 1, &table, true);
  auto* marker = new VJSONObject;
  marker->SetProperty("__$SELECTION", VJSONValue(true));
  marker->SetProperty("__$TABLE", VJSONValue(sLONG(table)));
  ReturnObject(link, marker);
}

}  // namespace q7
