// A structure made through the engine in a temporary folder, with an open data file and its
// table proxies installed as the running application database's. For tests of the layers
// that read tables through proxies.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/TableProxies.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Context.h"
#include "platform/dbq7/CDBQ7Manager.h"

namespace q7::test {

// A field of a test table: name, engine kind, declared length.
struct TestField {
  const char* fName;
  vkit::sWORD fKind = vkit::DBQ7_Long;
  vkit::sLONG fLength = 0;
};

inline vkit::DBQ7TableDef TestTableDef(const char* name, std::initializer_list<TestField> fields) {
  vkit::DBQ7TableDef t;
  t.fName = name;
  for (const TestField& f : fields) {
    vkit::DBQ7FieldDef d;
    d.fName = f.fName;
    d.fKind = f.fKind;
    d.fLength = f.fLength;
    t.fFields.push_back(d);
  }
  return t;
}

// A relation from sourceTable.sourceField to destTable.destField (a subtable field as
// destination makes the source table that subtable's records).
inline vkit::DBQ7RelationDef TestRelation(vkit::sLONG sourceTable, vkit::sLONG sourceField, vkit::sLONG destTable,
                                          vkit::sLONG destField) {
  vkit::DBQ7RelationDef r;
  r.fSourceTable = sourceTable;
  r.fSourceField = sourceField;
  r.fDestTable = destTable;
  r.fDestField = destField;
  return r;
}

// Makes table sub (a number) hold the records of the subtable field of table master: a key
// field "parent" is appended to sub and related to that field.
inline void AddSubTable(vkit::DBQ7StructureDef& def, vkit::sLONG master, vkit::sLONG field, vkit::sLONG sub) {
  vkit::DBQ7FieldDef key;
  key.fName = "parent";
  key.fKind = vkit::DBQ7_SubTableKey;
  auto& fields = def.fTables[size_t(sub - 1)].fFields;
  fields.push_back(key);
  def.fRelations.push_back(TestRelation(sub, vkit::sLONG(fields.size()), master, field));
}

class TestStructure {
 public:
  explicit TestStructure(const vkit::DBQ7StructureDef& def, bool install = true) {
    char tmpl[] = "/tmp/q7data-XXXXXX";
    fDir = mkdtemp(tmpl);
    fManager = vkit::AdoptRef(vkit::CDBQ7Manager::RetainManager());
    fBase = vkit::AdoptRef(fManager->CreateBase(Path("app.Q7B"), 2, &def));
    if (fBase) fBase->CreateDataFile(Path("app.Q7D"));
    Open(install);
  }
  // The structure and data files another test made in dir, opened again (and left there).
  explicit TestStructure(const std::string& dir, bool install = true) : fDir(dir), fKeepDir(true) {
    fManager = vkit::AdoptRef(vkit::CDBQ7Manager::RetainManager());
    fBase = vkit::AdoptRef(fManager->OpenBase(Path("app.Q7B"), 32));
    if (fBase) fBase->OpenDataFile(Path("app.Q7D"));
    Open(install);
  }
  ~TestStructure() {
    Close();
    if (!fKeepDir) std::filesystem::remove_all(fDir);
  }
  // Makes the proxies anew (after a reopen).
  void Open(bool install = true) {
    if (!fBase) return;
    fContext = vkit::AdoptRef(fBase->NewContext());
    fBC = vkit::AdoptRef(fContext->RetainDataBaseContext(fBase.Get()));
    fTables = std::make_unique<VDBQ7TableProxyList>();
    fInitOK = fTables->Init(fBase.Get());
    if (install) SetApplicationTables(fTables.get());
  }
  void Close() {
    fTables.reset();
    fBC.Clear();
    fContext.Clear();
    if (fBase) fBase->Close();
    fBase.Clear();
  }
  // Closes everything and opens the same files again.
  void Reopen() {
    Close();
    fBase = vkit::AdoptRef(fManager->OpenBase(Path("app.Q7B"), 32));
    if (fBase) fBase->OpenDataFile(Path("app.Q7D"));
    Open();
  }

  std::string Path(const char* name) const { return fDir + "/" + name; }
  const std::string& Dir() const { return fDir; }
  VDBQ7TableProxyList& Tables() { return *fTables; }
  VDBQ7TableProxy* Table(sWORD n) { return fTables->GetCritHandle(n); }
  vkit::CDBQ7Base* Base() { return fBase.Get(); }
  vkit::CDBQ7BaseContext* Context() { return fBC.Get(); }
  bool InitOK() const { return fInitOK; }

 private:
  std::string fDir;
  bool fKeepDir = false;
  vkit::VRefPtr<vkit::CDBQ7Manager> fManager;
  vkit::VRefPtr<vkit::CDBQ7Base> fBase;
  vkit::VRefPtr<vkit::CDBQ7Context> fContext;
  vkit::VRefPtr<vkit::CDBQ7BaseContext> fBC;
  std::unique_ptr<VDBQ7TableProxyList> fTables;
  bool fInitOK = false;
};

}  // namespace q7::test
