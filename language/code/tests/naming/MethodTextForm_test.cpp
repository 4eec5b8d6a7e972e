// The method text form: attributes line, indentation, round trips and the errors of
// storing text.
#include <gtest/gtest.h>

#include "language/code/naming/MethodAttributes.h"
#include "language/code/tests/naming/CodeStoreFixture.h"
#include "platform/bedrock/json/VJSONImporter.h"
#include "platform/bedrock/json/VJSONValue.h"

namespace q7::test {
namespace {

using vkit::VString;

VString Lines(std::initializer_list<const char*> lines) {
  VString out;
  for (const char* line : lines) {
    if (!out.IsEmpty() || line != *lines.begin()) out.AppendUniChar('\r');
    out.AppendString(VString(line));
  }
  return out;
}

// The JSON of a text's attributes line, as jq would read it after the fixed prefix and suffix.
vkit::VJSONValue AttributesOf(const VString& text) {
  const std::string first = text.ToUTF8().substr(0, text.ToUTF8().find('\r'));
  const std::string prefix = kAttributesLinePrefix, suffix = kAttributesLineSuffix;
  EXPECT_EQ(0u, first.find(prefix));
  EXPECT_EQ(first.size() - suffix.size(), first.rfind(suffix));
  vkit::VJSONValue value;
  EXPECT_EQ(vkit::VE_OK, vkit::VJSONImporter::ParseString(
                             VString(first.substr(prefix.size(), first.size() - prefix.size() - suffix.size())), value));
  return value;
}

TEST_F(CodeStore, CreatesAMethodAndGivesItsTextBack) {
  ASSERT_EQ(0, Set("Total", Lines({"$a:=1", "If ($a=1)", "$a:=2", "Else", "$a:=3", "End if"})));
  const procrec* record = Record("Total");
  ASSERT_TRUE(record);
  EXPECT_EQ(0, record->GetOwner());
  EXPECT_FALSE(record->IsInvisible());
  const VString text = Get("Total");
  EXPECT_EQ(std::string(kAttributesLinePrefix) + "{\"lang\":\"en\"}" + kAttributesLineSuffix +
                "\r$a:=1\rIf ($a=1)\r\t$a:=2\rElse \r\t$a:=3\rEnd if ",  // keywords alone keep a space
            text.ToUTF8());
  // Stored again unchanged, it gives the same text.
  ASSERT_EQ(0, Set("Total", text));
  EXPECT_EQ(text.ToUTF8(), Get("Total").ToUTF8());
}

TEST_F(CodeStore, Indentation) {
  // Levels never go below 0, and a Case of opens two levels.
  ASSERT_EQ(0, Set("Levels", Lines({"End if", "Case of", ": ($1=1)", "$a:=1", "Else", "$a:=2", "End case",
                                    "While (False)", "Repeat", "Until (True)", "End while", "End case"})));
  const std::string text = Get("Levels").ToUTF8();
  EXPECT_EQ("\rEnd if \rCase of \r\t: ($1=1)\r\t\t$a:=1\r\tElse \r\t\t$a:=2\rEnd case \rWhile (False)\r\tRepeat "
            "\r\tUntil (True)\rEnd while \rEnd case ",
            text.substr(text.find('\r')));
}

TEST_F(CodeStore, AttributesLines) {
  // An attributes line sets what it holds and resets what it omits.
  ASSERT_EQ(0, Set("Web", Lines({"  //%attributes = {\"invisible\":true,\"publishedWeb\":true,\"preemptive\":\"CAPABLE\","
                                 "\"publishedWsdl\":true,\"lang\":\"en\"} comment added and reserved by Q7.",
                                 "$a:=1"})));
  const procrec* record = Record("Web");
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->IsInvisible());
  EXPECT_TRUE(record->IsPublishedWeb());
  EXPECT_FALSE(record->IsPublishedWsdl());  // only beside SOAP
  EXPECT_EQ(2, record->GetPreemptiveMode());
  const vkit::VJSONValue attributes = AttributesOf(Get("Web"));
  ASSERT_TRUE(attributes.IsObject());
  VString json;
  attributes.Stringify(json);
  EXPECT_EQ("{\"invisible\":true,\"publishedWeb\":true,\"preemptive\":\"capable\",\"lang\":\"en\"}", json.ToUTF8());

  // A text without attributes line changes the code only.
  ASSERT_EQ(0, Set("Web", VString("$b:=2")));
  EXPECT_TRUE(Record("Web")->IsInvisible());
  // One that omits them resets them.
  ASSERT_EQ(0, Set("Web", Lines({"//%attributes = {\"lang\":\"en\"}", "$b:=2"})));
  EXPECT_FALSE(Record("Web")->IsInvisible());
  EXPECT_EQ(0, Record("Web")->GetPreemptiveMode());

  // After code on a line, in the middle, twice: the comments go, the first JSON applies.
  ASSERT_EQ(0, Set("Web", Lines({"$c:=3  //%attributes = {\"shared\":true}", "$d:=4",
                                 "//%attributes = {\"publishedSql\":true}"})));
  EXPECT_TRUE(Record("Web")->IsShared());
  EXPECT_FALSE(Record("Web")->IsPublishedSql());
  std::string text = Get("Web").ToUTF8();
  EXPECT_EQ("\r$c:=3\r$d:=4", text.substr(text.find('\r')));
  // Without "=" before its "{", a line applies nothing but still goes.
  ASSERT_EQ(0, Set("Web", Lines({"//%attributes {\"shared\":false}", "$e:=5"})));
  EXPECT_TRUE(Record("Web")->IsShared());
  text = Get("Web").ToUTF8();
  EXPECT_EQ("\r$e:=5", text.substr(text.find('\r')));
  // JSON that does not parse counts as an empty object: every attribute takes its default.
  ASSERT_EQ(0, Set("Web", Lines({"//%attributes = {not json}", "$e:=5"})));
  EXPECT_FALSE(Record("Web")->IsShared());
}

TEST_F(CodeStore, RefusedTexts) {
  ASSERT_EQ(0, Set("Kept", VString("$a:=1")));
  const std::string before = Get("Kept").ToUTF8();
  // Another language than the catalogue's: nothing written.
  EXPECT_EQ(kErrorOtherLanguage, Set("Kept", Lines({"//%attributes = {\"lang\":\"fr\",\"invisible\":true}", "$a:=2"})));
  EXPECT_EQ(kErrorOtherLanguage, Set("Kept", Lines({"//%attributes = {\"lang\":\"xx-nothing\"}", "$a:=2"})));
  EXPECT_EQ(before, Get("Kept").ToUTF8());
  EXPECT_FALSE(Record("Kept")->IsInvisible());
  // More lines than stored code holds: refused whole, never cut.
  std::u16string many;
  for (int i = 0; i <= VQ7Tokens::kMaxLines; ++i) many += u"$a:=1\r";
  EXPECT_EQ(kErrorCannotStoreCode, Set("Kept", VString(std::u16string_view(many))));
  EXPECT_EQ(before, Get("Kept").ToUTF8());
  EXPECT_EQ(kErrorCannotStoreCode, Set("Huge", VString(std::u16string_view(many))));
  EXPECT_FALSE(Record("Huge"));
  // Names that cannot be method names, or paths that cannot be created.
  for (const char* path : {"a+b", "Current date", "ThisNameIsLongerThanThirtyOneChars", "[databaseMethod]/none",
                           "[trigger]/NoSuchTable", "[projectForm]/NoForm/{formMethod}"}) {
    const int32_t error = Set(path, VString("$a:=1"));
    EXPECT_TRUE(error == kErrorCannotCreateCode || error == kErrorPathNotFound) << path << " " << error;
  }
}

TEST_F(CodeStore, DatabaseMethods) {
  ASSERT_EQ(0, Set("[databaseMethod]/onStartup", VString("$a:=1")));
  EXPECT_NE(0, fDatabase->GetDatabaseMethodID(1));
  const std::string text = Get("[databaseMethod]/onStartup").ToUTF8();
  EXPECT_EQ(std::string(kAttributesLinePrefix) + "{\"lang\":\"en\"}" + kAttributesLineSuffix + "\r$a:=1", text);
  // Attributes of other code than project methods are not applied, only the language checked.
  EXPECT_EQ(kErrorOtherLanguage, Set("[databaseMethod]/onStartup", Lines({"//%attributes = {\"lang\":\"de\"}", "$a:=2"})));
  ASSERT_EQ(0, Set("[databaseMethod]/onStartup", Lines({"//%attributes = {\"invisible\":true}", "$a:=2"})));
  EXPECT_EQ("\r$a:=2", Get("[databaseMethod]/onStartup").ToUTF8().substr(text.find('\r')));
}

}  // namespace
}  // namespace q7::test
