// A selection to JSON, read by the jq tool, changed by it and written back into the
// records, checked against the sqlite3 tool on the same file.
#include <gtest/gtest.h>

#include <fstream>

#include "data/process/DataServices.h"
#include "data/process/QueryConversions.h"
#include "data/process/tests/ProcessData.h"
#include "data/tests/ShopStructure.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "platform/bedrock/json/VJSONObject.h"

namespace q7::test {
namespace {

using namespace vkit;

enum : sWORD { kLong = 4, kReal = 6, kAlpha = 10 };

class SelectionJSON : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallDataServices();
    VDBTableContext_dbq7_Table* t = fProcess.Table(kKinds);
    for (int i = 1; i <= 6; ++i) {
      ASSERT_TRUE(t->CreateRecord(0));
      CDBQ7Record* r = t->GetCurrentDBQ7Record();
      r->SetLong(kLong, i * 10);
      r->SetReal(kReal, i + 0.5);
      r->SetString(kAlpha, VString(("name" + std::to_string(i)).c_str()));
      ASSERT_TRUE(t->SaveCurrentRecord(0));
    }
  }
  std::string Sql(const std::string& q) { return Sqlite3(fShop.Path("app.Q7D"), q); }
  // jq's answer for a program over a text.
  std::string Jq(const std::string& program, const std::string& input) {
    const std::string file = fShop.Path("in.json");
    std::ofstream(file) << input;
    return Shell("jq -c '" + program + "' '" + file + "'");
  }
  // An object whose properties point to fields of Kinds.
  VRefPtr<VJSONObject> Template() {
    VRefPtr<VJSONObject> o = AdoptRef(new VJSONObject());
    for (auto [name, field] : {std::pair{"long", kLong}, {"real", kReal}, {"alpha", kAlpha}}) {
      VRefPtr<VQ7Pointer> p = AdoptRef(VQ7Pointer::CreateFieldPointer(fShop.Table(kKinds), field));
      VRefPtr<VJSONObject> target = AdoptRef(p->CreateJSONObject());
      o->SetProperty(VString(name), VJSONValue(target.Get()));
    }
    return o;
  }

  TestStructure fShop{ShopDefinition()};
  Process fProcess{fShop};
};

TEST_F(SelectionJSON, ToJSONThroughJqAndBack) {
  VDBTableContext_dbq7_Table* t = fProcess.Table(kKinds);
  // Records 1 to 3, by a query, each as a copy of the template.
  VQueryLines lines;
  champvar v;
  BuildEmptyCV(kCV_Long, 0, v);
  v.SetLong(40);
  ASSERT_TRUE(lines.Add(fShop.Table(kKinds), kLong, kQueryLowerOrEqual, 0, v));
  v.SetLong(20);
  ASSERT_TRUE(lines.Add(fShop.Table(kKinds), kLong, kQueryGreaterOrEqual, kQueryAnd, v));
  ASSERT_TRUE(t->Query(fProcess.fLanguage.Get(), lines, fProcess.fBase->GetQuerySettings()));
  VString text;
  ASSERT_TRUE(t->SelectionToJSON(fProcess.fLanguage.Get(), Template().Get(), text));
  EXPECT_FALSE(t->IsCurrentRecordLoaded());
  EXPECT_EQ(Jq("map([.long, .real, .alpha])", text.ToUTF8()),
            "[[20,2.5,\"name2\"],[30,3.5,\"name3\"],[40,4.5,\"name4\"]]\n");
  // Changed by jq: a field emptied by null, a property of no field, two surplus elements
  // (one not an object) that create records.
  const std::string changed =
      Jq("map(.long += 1) | .[0].alpha = null | .[1].nofield = 5 | . + [{\"long\": 777, \"alpha\": \"new\"}, 3]",
         text.ToUTF8());
  ASSERT_TRUE(t->JSONToSelection(fProcess.fLanguage.Get(), VString(changed.c_str())));
  EXPECT_EQ(t->CountSelectedRecords(), 5);
  EXPECT_EQ(Sql("SELECT rowid, F4, ifnull(F10,'(null)') FROM T4 ORDER BY rowid"),
            "0|10|name1\n1|21|(null)\n2|31|name3\n3|41|name4\n4|50|name5\n5|60|name6\n6|777|new\n7||(null)\n");
  // An empty selection gives an empty array; a text that is not JSON changes nothing.
  t->ReduceCurrentSelection(0);
  ASSERT_TRUE(t->SelectionToJSON(fProcess.fLanguage.Get(), Template().Get(), text));
  EXPECT_EQ(text, VString("[]"));
  EXPECT_FALSE(t->JSONToSelection(fProcess.fLanguage.Get(), VString("[{")));
  EXPECT_TRUE(t->JSONToSelection(fProcess.fLanguage.Get(), VString("{\"long\": 1}")));
  EXPECT_EQ(Sql("SELECT count(*) FROM T4"), "8\n");
}

}  // namespace
}  // namespace q7::test
