// Selections related through a relation (the authors of the selected books, the books of
// the selected authors) and queries on object fields of a related table, on a data file
// made through the engine; every answer is checked against the sqlite3 tool.
#include <gtest/gtest.h>

#include "data/language/VQueryLines.h"
#include "data/process/DataServices.h"
#include "data/process/tests/ProcessData.h"
#include "data/tests/ShopStructure.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"

namespace q7::test {
namespace {

enum : sWORD { kAuthors = 1, kBooks = 2 };
enum : sWORD { kAuthorID = 1, kProfile = 2 };
enum : sWORD { kBookAuthor = 1, kTitle = 2, kMeta = 3 };

DBQ7StructureDef LibraryDefinition() {
  DBQ7StructureDef def;
  def.fTables.push_back(TestTableDef("Authors", {{"id", DBQ7_Long}, {"profile", DBQ7_Object}}));
  def.fTables.push_back(TestTableDef("Books", {{"author_id", DBQ7_Long}, {"title", DBQ7_String, 40}, {"meta", DBQ7_Object}}));
  def.fRelations.push_back(TestRelation(kBooks, kBookAuthor, kAuthors, kAuthorID));
  return def;
}

class RelatedSelections : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InstallDataServices();
    fLibrary = new TestStructure(LibraryDefinition());
    CDBQ7Base* base = fLibrary->Base();
    VRefPtr<CDBQ7Context> engine = AdoptRef(base->NewContext());
    VRefPtr<CDBQ7BaseContext> bc = AdoptRef(engine->RetainDataBaseContext(base));
    const char* countries[] = {"fr", "de", "it"};
    for (int id = 1; id <= 12; ++id) {
      VRefPtr<CDBQ7Record> a = AdoptRef(base->GetTable(kAuthors)->NewRecord(bc.Get()));
      a->SetLong(kAuthorID, id);
      a->SetString(kProfile, VString(("{\"country\":\"" + std::string(countries[id % 3]) + "\",\"born\":" +
                                      std::to_string(1900 + id * 7) + "}").c_str()));
      ASSERT_EQ(VE_OK, a->Save());
    }
    // Books of authors 1 to 15 (13 to 15 do not exist).
    for (int i = 0; i < 60; ++i) {
      VRefPtr<CDBQ7Record> b = AdoptRef(base->GetTable(kBooks)->NewRecord(bc.Get()));
      b->SetLong(kBookAuthor, 1 + i % 15);
      b->SetString(kTitle, VString(("Book " + std::to_string(i)).c_str()));
      b->SetString(kMeta, VString(("{\"pages\":" + std::to_string(100 + i * 13 % 400) + ",\"tags\":[\"" +
                                   (i % 4 ? "novel" : "essay") + "\",\"t" + std::to_string(i % 5) + "\"]}").c_str()));
      ASSERT_EQ(VE_OK, b->Save());
    }
  }
  static void TearDownTestSuite() {
    delete fLibrary;
    fLibrary = nullptr;
  }

  static std::vector<sLONG> Sql(const char* table, const std::string& where) {
    return SqlRecordNumbers(fLibrary->Path("app.Q7D"), table, where);
  }
  std::vector<sLONG> Found(sWORD table) {
    const CDBQ7Selection* s = fP.Table(table)->GetDBQ7Selection();
    return s ? s->GetRecords() : std::vector<sLONG>{};
  }
  bool QueryText(sWORD table, const char* text) {
    return fP.Table(table)->QueryByString(fP.fLanguage.Get(), VString(text), Settings());
  }
  VQuerySettings& Settings() { return fP.fBase->GetQuerySettings(); }

  static inline TestStructure* fLibrary = nullptr;
  Process fP{*fLibrary};
};

TEST_F(RelatedSelections, OneAndManySides) {
  VDBTableContext_dbq7_Table* authors = fP.Table(kAuthors);
  VDBTableContext_dbq7_Table* books = fP.Table(kBooks);
  // The authors of the books found, in record-number order, and the first one loaded.
  ASSERT_TRUE(QueryText(kBooks, "meta.pages > 300"));
  ASSERT_TRUE(authors->RelateOneSelection(fP.fLanguage.Get(), kBooks, Settings()));
  const std::string books300 = "SELECT F1 FROM T2 WHERE json_extract(F3,'$.pages')>300";
  EXPECT_EQ(Found(kAuthors), Sql("T1", "F1 IN (" + books300 + ")"));
  EXPECT_EQ(authors->GetCurrentLoadedRecordNumber(), Found(kAuthors).at(0));
  // The books of the authors found.
  ASSERT_TRUE(QueryText(kAuthors, "profile.country = 'fr'"));
  ASSERT_TRUE(books->RelateManySelection(fP.fLanguage.Get(), kBookAuthor, fLibrary->Table(kAuthors), Settings()));
  const std::string french = "SELECT F1 FROM T1 WHERE json_extract(F2,'$.country')='fr'";
  EXPECT_EQ(Found(kBooks), Sql("T2", "F1 IN (" + french + ")"));
  // Added to the current selection.
  ASSERT_TRUE(QueryText(kBooks, "title = 'Book 1@'"));
  Settings().SetScope(kQueryScopeAdd);
  ASSERT_TRUE(books->RelateManySelection(fP.fLanguage.Get(), kBookAuthor, fLibrary->Table(kAuthors), Settings()));
  Settings().SetScope(kQueryScopeTable);
  EXPECT_EQ(Found(kBooks), Sql("T2", "F2 LIKE 'Book 1%' OR F1 IN (" + french + ")"));
  // A field that holds no relation finds nothing.
  EXPECT_FALSE(books->RelateManySelection(fP.fLanguage.Get(), kTitle, fLibrary->Table(kAuthors), Settings()));
  EXPECT_TRUE(Found(kBooks).empty());
  // Without a selection on the other side the answer is empty.
  Process other{*fLibrary};
  ASSERT_TRUE(other.Table(kAuthors)->RelateOneSelection(other.fLanguage.Get(), kBooks, other.fBase->GetQuerySettings()));
  EXPECT_EQ(other.Table(kAuthors)->CountSelectedRecords(), 0);
}

// Criteria on an object field of a related table, from either side, by text and by lines.
TEST_F(RelatedSelections, ObjectFieldsOfRelatedTables) {
  const struct {
    sWORD table;
    const char* text;
    const char* sqlTable;
    std::string where;
  } cases[] = {
      {kBooks, "[Authors]profile.country = 'de' & meta.pages < 250", "T2",
       "F1 IN (SELECT F1 FROM T1 WHERE json_extract(F2,'$.country')='de') AND json_extract(F3,'$.pages')<250"},
      {kBooks, "[Authors]profile.born >= 1960", "T2", "F1 IN (SELECT F1 FROM T1 WHERE json_extract(F2,'$.born')>=1960)"},
      {kAuthors, "[Books]meta.tags[] = 'essay'", "T1",
       "F1 IN (SELECT F1 FROM T2 WHERE EXISTS (SELECT 1 FROM json_each(F3,'$.tags') AS e WHERE e.value='essay'))"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(QueryText(c.table, c.text)) << c.text;
    EXPECT_EQ(Found(c.table), Sql(c.sqlTable, c.where)) << c.text;
    EXPECT_FALSE(Found(c.table).empty()) << c.text;
  }
  // A query line on the related table's object field.
  VQueryLines lines;
  champvar value;
  VStringToCV(VString("it"), value);
  const std::vector<VString> path{VString("country")};
  ASSERT_TRUE(lines.Add(fLibrary->Table(kAuthors), kProfile, kQueryEqual, kQueryAnd, value, &path));
  effcv(value);
  ASSERT_TRUE(fP.Table(kBooks)->Query(fP.fLanguage.Get(), lines, Settings()));
  EXPECT_EQ(Found(kBooks), Sql("T2", "F1 IN (SELECT F1 FROM T1 WHERE json_extract(F2,'$.country')='it')"));
}

}  // namespace
}  // namespace q7::test
