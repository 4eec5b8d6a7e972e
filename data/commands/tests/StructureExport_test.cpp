// The structure exported as XML: xmllint reads it, tables in parentheses and their indexes
// are left out, and the text given back as a definition makes a structure whose data file
// sqlite3 shows with the same schema.
#include "data/commands/tests/DataCommandsFixture.h"
#include "language/values/conversions/CellConversions.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/markup/VBagXML.h"
#include "platform/dbq7/VBagLoader.h"

namespace q7::test {
namespace {

using namespace vkit;

class StructureExport : public DataCommandsFixture {
 protected:
  std::string Exported() {
    EXPECT_EQ(Run({"#1311(xml)"}), 0);
    VString text;
    if (const champvar* v = Variable("xml")) CVToString(*v, text);
    return text.ToUTF8();
  }
  std::string Save(const std::string& text, const char* name) {
    const std::string path = fShop.Path(name);
    FILE* f = fopen(path.c_str(), "w");
    fputs(text.c_str(), f);
    fclose(f);
    return path;
  }
};

TEST_F(StructureExport, XmlThatMakesTheSameStructure) {
  // A table in parentheses, with an index, is left out.
  DBQ7TableDef hidden = TestTableDef("(Old)", {{"x", DBQ7_Long}});
  ASSERT_TRUE(fShop.Base()->CreateTable(hidden));
  DBQ7IndexDef index;
  index.fName = "old_x";
  index.fTable = fShop.Base()->GetMaxTableNum();
  index.fFields = {1};
  ASSERT_EQ(fShop.Base()->CreateIndex(index), VE_OK);
  const std::string xml = Exported();
  const std::string file = Save(xml, "structure.xml");
  EXPECT_EQ(Shell("xmllint --noout '" + file + "' 2>&1"), "");
  EXPECT_EQ(xml.find("(Old)"), std::string::npos);
  EXPECT_EQ(xml.find("old_x"), std::string::npos);
  EXPECT_NE(xml.find("<!DOCTYPE base"), std::string::npos);

  // Given back as a definition to a new structure.
  VValueBag bag;
  ASSERT_EQ(LoadBagFromXML(VString(xml.c_str()), VString("base"), bag), VE_OK);
  VRefPtr<CDBQ7Manager> manager = AdoptRef(CDBQ7Manager::RetainManager());
  VRefPtr<CDBQ7Base> copy = AdoptRef(manager->CreateBase(fShop.Path("copy.Q7B"), 2));
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy->CreateDataFile(fShop.Path("copy.Q7D")), VE_OK);
  ASSERT_EQ(copy->CreateElements(bag, VBagLoader(false, true)), VE_OK);
  copy->Close();
  // The original without the table in parentheses.
  const std::string schema = Sqlite3(fShop.Path("app.Q7D"), ".schema");
  std::string expected;
  std::istringstream lines(schema);
  const std::string hiddenTable = "\"T" + std::to_string(index.fTable) + "\"";
  for (std::string line; std::getline(lines, line);)
    if (line.find(hiddenTable) == std::string::npos) expected += line + "\n";
  EXPECT_EQ(Sqlite3(fShop.Path("copy.Q7D"), ".schema"), expected);
}

// The structure is imported from XML text; a text that is not XML is refused with the
// parser's error and changes nothing.
TEST_F(StructureExport, ImportAddsTheDescribedTables) {
  const std::string xml = Exported();
  const sLONG before = fShop.Base()->CountTables();
  EXPECT_NE(Run({"#1310(\"<base><oops\")"}), 0);
  EXPECT_EQ(fShop.Base()->CountTables(), before);
  ASSERT_EQ(Run({"#1310(\"<base><table name='Extra' id='9'><field name='n' id='1' type='4'/></table></base>\")"}), 0);
  EXPECT_EQ(fShop.Base()->CountTables(), before + 1);
  EXPECT_FALSE(xml.empty());
}

}  // namespace
}  // namespace q7::test
