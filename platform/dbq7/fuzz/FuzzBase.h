// What the engine's query fuzz targets share: a new base of one table, made from its fields
// in a temporary folder, with its data file, a context and a base context to query it in.
// The process aborts when any of it cannot be made (the fuzzer then reports the set-up).
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Context.h"
#include "platform/dbq7/CDBQ7Manager.h"
#include "platform/dbq7/CDBQ7Table.h"

namespace vkit::fuzz {

struct FuzzBase {
  FuzzBase(const char* tableName, std::initializer_list<std::pair<const char*, sWORD>> fields) {
    char tmpl[] = "/tmp/q7-fuzz-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    const std::string dir = tmpl;
    manager = AdoptRef(CDBQ7Manager::RetainManager());
    DBQ7StructureDef def;
    DBQ7TableDef table;
    table.fName = tableName;
    for (const auto& [name, kind] : fields) {
      DBQ7FieldDef f;
      f.fName = name;
      f.fKind = kind;
      table.fFields.push_back(f);
    }
    def.fTables.push_back(table);
    base = AdoptRef(manager->CreateBase(dir + "/app.Q7B", 2, &def));
    if (!base || base->CreateDataFile(dir + "/app.Q7D") != VE_OK) std::abort();
    context = AdoptRef(base->NewContext());
    bc = AdoptRef(context->RetainDataBaseContext(base.Get()));
    table1 = base->GetTable(1);
  }
  VRefPtr<CDBQ7Manager> manager;
  VRefPtr<CDBQ7Base> base;
  VRefPtr<CDBQ7Context> context;
  VRefPtr<CDBQ7BaseContext> bc;
  CDBQ7Table* table1 = nullptr;
};

}  // namespace vkit::fuzz
