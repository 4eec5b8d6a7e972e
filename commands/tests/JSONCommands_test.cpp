// The JSON commands run from methods through the program's catalogue.
#include "CommandsTestSupport.h"
#include "platform/bedrock/json/VJSONValue.h"

namespace q7::test {
namespace {

class JSONCommands : public CommandsTest {
 protected:
  // An object or collection variable as JSON text.
  std::string JSON(const char* name) {
    const champvar* v = Variable(name);
    if (!v) return "<undefined>";
    vkit::VJSONValue value;
    if (v->GetKind() == kCV_Object) value = vkit::VJSONValue(v->GetObject());
    else if (v->GetKind() == kCV_Collection) value = vkit::VJSONValue(v->GetCollection());
    vkit::VString text;
    value.Stringify(text);
    return text.ToUTF8();
  }
};

TEST_F(JSONCommands, NewObjectsAndCollections) {
  ASSERT_EQ(Run({"o:=#1471", "p:=#1471(\"a\";1;\"b\")", "q:=#1471(\"a\";1;\"b\";\"x\")", "c:=#1472",
                 "d:=#1472(1;\"t\";u)"}),
            0);
  EXPECT_EQ(Kind("o"), kCV_Object);
  EXPECT_EQ(JSON("o"), "{}");
  EXPECT_EQ(JSON("p"), "{\"a\":1}");  // a trailing name alone is ignored
  EXPECT_EQ(JSON("q"), "{\"a\":1,\"b\":\"x\"}");
  EXPECT_EQ(Kind("c"), kCV_Collection);
  EXPECT_EQ(JSON("c"), "[]");
  EXPECT_EQ(JSON("d"), "[1,\"t\",null]");  // undefined becomes null
}

}  // namespace
}  // namespace q7::test
