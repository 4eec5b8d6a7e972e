// The structure of the database benchmarks on our side: one table Bench(a, b, c, name), the
// layout of the peer's T1 (SqlitePeer.h), with an index on a when asked.
#pragma once

#include <utility>

#include "platform/dbq7/DBQ7Definition.h"

namespace bench {

inline vkit::DBQ7StructureDef BenchStructure(bool indexed) {
  using namespace vkit;
  DBQ7StructureDef def;
  DBQ7TableDef t;
  t.fName = "Bench";
  const std::pair<const char*, sWORD> fields[] = {{"a", DBQ7_Long}, {"b", DBQ7_Long}, {"c", DBQ7_Real}, {"name", DBQ7_Text}};
  for (auto& [n, k] : fields) {
    DBQ7FieldDef f;
    f.fName = n;
    f.fKind = k;
    f.fIndexed = indexed && t.fFields.empty();
    t.fFields.push_back(f);
  }
  def.fTables.push_back(t);
  return def;
}

}  // namespace bench
