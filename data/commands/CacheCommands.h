// The commands that tune and inspect the database engine: flushing, the cache size, the
// cache weights of tables, BLOBs and indexes, the cache information, measures, record
// locks, tables that cannot be journaled, primary key checks, fragmentation, the REST
// selection marker and the engine's test entry.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_flushbuff(runtimeq7Link* link);
void do_SetCacheSize(runtimeq7Link* link);
void do_GetCacheSize(runtimeq7Link* link);
void do_SetTableCacheWeight(runtimeq7Link* link);
void do_SetBlobsCacheWeight(runtimeq7Link* link);
void do_SetIndexCacheWeight(runtimeq7Link* link);
void do_AdjusteTableCacheWeight(runtimeq7Link* link);
void do_AdjusteBlobsCacheWeight(runtimeq7Link* link);
void do_AdjusteIndexCacheWeight(runtimeq7Link* link);
void do_GetTableCacheWeight(runtimeq7Link* link);
void do_GetBlobsCacheWeight(runtimeq7Link* link);
void do_GetIndexCacheWeight(runtimeq7Link* link);
void do_CacheInfo(runtimeq7Link* link);
void do_TestDBQ7(runtimeq7Link* link);
void do_GetMeasures(runtimeq7Link* link);
void do_GetLocks(runtimeq7Link* link);
void do_SomeTablesCannotBeLogged(runtimeq7Link* link);
void do_CheckPrimaryKeys(runtimeq7Link* link);
void do_GetTableFragmentation(runtimeq7Link* link);
void do_RestReturnSelection(runtimeq7Link* link);

}  // namespace q7
