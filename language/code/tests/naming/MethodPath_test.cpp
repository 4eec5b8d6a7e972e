// Method paths: parsing, building back, escapes and the database method names.
#include <gtest/gtest.h>

#include "language/code/naming/VMethodPath.h"

namespace q7 {
namespace {

using vkit::VString;

struct PathCase {
  const char* text;
  EMethodPathKind kind;
  const char* name;
  const char* table;
  const char* object;
  const char* rebuilt;  // what GetPath gives back
};

TEST(MethodPath, ParsesAndBuildsBack) {
  const PathCase cases[] = {
      {"", ePath_None, "", "", "", ""},
      {"///", ePath_None, "", "", "", "///"},
      {"[trigger]", ePath_None, "", "", "", "[trigger]"},
      {"[trigger]/a/b", ePath_None, "", "", "", "[trigger]/a/b"},
      {"[projectForm]/F", ePath_None, "", "", "", "[projectForm]/F"},
      {"[tableForm]/T/F", ePath_None, "", "", "", "[tableForm]/T/F"},
      {"[databaseMethod]", ePath_None, "", "", "", "[databaseMethod]"},
      {"[databaseMethod]/onStartup/x", ePath_None, "", "", "", "[databaseMethod]/onStartup/x"},
      {"[projectForm]/F/{formMethod}", ePath_ProjectForm, "F", "", "", "[projectForm]/F/{formMethod}"},
      {"[projectForm]/F/Btn", ePath_ProjectForm, "F", "", "Btn", "[projectForm]/F/Btn"},
      {"[tableForm]/Clients/Input/{formMethod}", ePath_TableForm, "Input", "Clients", "",
       "[tableForm]/Clients/Input/{formMethod}"},
      {"[tableForm]/Clients/Input/bOK", ePath_TableForm, "Input", "Clients", "bOK",
       "[tableForm]/Clients/Input/bOK"},
      {"[trigger]/Orders", ePath_Trigger, "", "Orders", "", "[trigger]/Orders"},
      {"[trigger]/A%2FB", ePath_Trigger, "", "A/B", "", "[trigger]/A%2FB"},
      {"[databaseMethod]/onStartup", ePath_DatabaseMethod, "onStartup", "", "", "[databaseMethod]/onStartup"},
      {"[databaseMethod]/a%2Fb", ePath_DatabaseMethod, "a%2Fb", "", "", "[databaseMethod]/a%2Fb"},  // never unescaped
      {"[TRIGGER]/T", ePath_Trigger, "", "T", "", "[trigger]/T"},  // markers compared as names
      {"A%2FB", ePath_ProjectMethod, "A/B", "", "", "A%2FB"},
      {"Method/Extra", ePath_ProjectMethod, "Method", "", "", "Method"},
      {"/lead", ePath_ProjectMethod, "lead", "", "", "lead"},
      {"x%4", ePath_ProjectMethod, "x4", "", "", "x4"},
      {"%", ePath_ProjectMethod, "", "", "", ""},
      {"%41%7c", ePath_ProjectMethod, "A|", "", "", "A%7C"},
      {"[projectForm]/F%2F1/a%3Ab", ePath_ProjectForm, "F/1", "", "a:b", "[projectForm]/F%2F1/a%3Ab"},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.text);
    VMethodPath path{VString(c.text)};
    EXPECT_EQ(c.kind, path.GetKind());
    EXPECT_EQ(c.name, path.GetName().ToUTF8());
    EXPECT_EQ(c.table, path.GetTableName().ToUTF8());
    EXPECT_EQ(c.object, path.GetObjectName().ToUTF8());
    EXPECT_EQ(c.rebuilt, path.GetPath().ToUTF8());
  }
}

TEST(MethodPath, BuildsFromPartsAndParsesBack) {
  VMethodPath p;
  p.InitFromProjectMethod(VString("100%"));
  EXPECT_EQ("100%25", p.GetPath().ToUTF8());
  p.InitFromProjectMethod(VString("a\\/:*?\"<>|%"));
  EXPECT_EQ("a%5C%2F%3A%2A%3F%22%3C%3E%7C%25", p.GetPath().ToUTF8());
  EXPECT_EQ("a\\/:*?\"<>|%", VMethodPath(p.GetPath()).GetName().ToUTF8());

  // A name that is a marker builds to the marker, which does not parse back.
  p.InitFromProjectMethod(VString("[trigger]"));
  EXPECT_EQ(ePath_None, VMethodPath(p.GetPath()).GetKind());
  // An object named like the form method suffix builds to the form method's path.
  p.InitFromProjectFormObjectMethod(VString("F"), VString("{formMethod}"));
  EXPECT_EQ("[projectForm]/F/{formMethod}", p.GetPath().ToUTF8());
  EXPECT_FALSE(VMethodPath(p.GetPath()).IsFormObjectMethod());

  // An initialiser forgets the text given before.
  p.InitFromPath(VString("///"));
  p.InitFromTriggerMethod(VString(""));
  EXPECT_EQ("[trigger]/", p.GetPath().ToUTF8());
  p.Clear();
  EXPECT_EQ("", p.GetPath().ToUTF8());
}

TEST(MethodPath, FormPredicates) {
  VMethodPath p;
  p.InitFromTableFormMethod(VString("T"), VString("F"));
  EXPECT_TRUE(p.IsTableFormMethod());
  EXPECT_FALSE(p.IsFormObjectMethod());
  p.InitFromTableFormObjectMethod(VString("T"), VString("F"), VString("o"));
  EXPECT_TRUE(p.IsTableFormMethod());
  EXPECT_TRUE(p.IsFormObjectMethod());
  p.InitFromTableFormObjectMethod(VString(""), VString("F"), VString("o"));
  EXPECT_FALSE(p.IsTableFormMethod());
  EXPECT_FALSE(p.IsFormObjectMethod());
  p.InitFromProjectFormObjectMethod(VString(""), VString("o"));
  EXPECT_FALSE(p.IsFormObjectMethod());
  p.InitFromProjectFormObjectMethod(VString("F"), VString("o"));
  EXPECT_TRUE(p.IsFormObjectMethod());
}

TEST(MethodPath, DatabaseMethodNames) {
  VString out("kept");
  EXPECT_FALSE(VMethodPath::GetDatabaseMethodPathName(0, out));
  EXPECT_FALSE(VMethodPath::GetDatabaseMethodPathName(17, out));
  EXPECT_EQ("kept", out.ToUTF8());
  ASSERT_TRUE(VMethodPath::GetDatabaseMethodPathName(16, out));
  EXPECT_EQ("onRESTAuthentication", out.ToUTF8());

  int32_t number = -1;
  EXPECT_TRUE(VMethodPath::GetDatabaseMethodIndexFromPathName(VString("onStartup"), number));
  EXPECT_EQ(1, number);
  EXPECT_TRUE(VMethodPath::GetDatabaseMethodIndexFromPathName(VString("onExit"), number));
  EXPECT_EQ(3, number);
  for (const char* refused : {"none", "", "onNothing"}) {
    number = -1;
    EXPECT_FALSE(VMethodPath::GetDatabaseMethodIndexFromPathName(VString(refused), number)) << refused;
    EXPECT_EQ(0, number);
  }
  // Every number's name leads back to it.
  for (int32_t n = 1; n <= VMethodPath::kDatabaseMethodCount; ++n) {
    ASSERT_TRUE(VMethodPath::GetDatabaseMethodPathName(n, out));
    ASSERT_TRUE(VMethodPath::GetDatabaseMethodIndexFromPathName(out, number));
    EXPECT_EQ(n, number);
  }
}

}  // namespace
}  // namespace q7
