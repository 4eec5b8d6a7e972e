// The preference tree: paths, indices, typed values, arrays and records, serialisation,
// and files checked by xmllint.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/markup/VXercesDomAccess.h"
#include "xml/prefs/VXmlPrefs.h"
#include "xml/prefs/VXmlPrefsFile.h"

namespace q7 {
namespace {

using vkit::VString;

std::string Xml(VXmlPrefs& tree) {
  VString text;
  tree.SerializeInXml(false, nullptr, &text, nullptr);
  return text.ToUTF8();
}

class Folder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/q7-xmlprefs-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    fFolder = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + fFolder + "'").c_str()); }
  std::string fFolder;
};

struct Server : VXmlComplexNode {
  Server() : VXmlComplexNode("Server", 2) {}
  std::unique_ptr<VXmlComplexNode> CreateInstance() const override { return std::make_unique<Server>(); }
  void GetFieldName(vkit::uLONG i, VString& out) const override { out = VString(i == 1 ? "Host" : "Port"); }
  void GetFieldValue(vkit::uLONG i, VString& out) const override { out = i == 1 ? fHost : fPort; }
  void SetFieldValue(vkit::uLONG i, const VString& v) override { (i == 1 ? fHost : fPort) = v; }
  VString fHost, fPort;
};

TEST(XmlPrefs, PathsCreateAndReadElements) {
  VXmlPrefs tree;
  ASSERT_TRUE(tree.SetNodeText(VString("Settings/General/Size"), VString("12")));
  VString text;
  EXPECT_TRUE(tree.GetNodeText(VString("Settings/General/Size"), &text));
  EXPECT_EQ(text.ToUTF8(), "12");
  EXPECT_TRUE(tree.GetNodeText(VString("/Settings//General/Size/"), &text));
  EXPECT_EQ(text.ToUTF8(), "12");
  EXPECT_FALSE(tree.GetNodeText(VString("//Settings/General/Size"), &text));  // an empty first name
  EXPECT_FALSE(tree.GetNodeText(VString("Settings/General/Missing"), &text));
  EXPECT_TRUE(tree.GetNodeText(VString("Settings/General"), &text));  // first child an element
  EXPECT_EQ(text.ToUTF8(), "");

  // Another root name changes nothing.
  const std::string before = Xml(tree);
  EXPECT_FALSE(tree.SetNodeText(VString("Other/General/Size"), VString("1")));
  EXPECT_EQ(Xml(tree), before);

  // An index creates the fillers before the n-th element.
  ASSERT_TRUE(tree.SetNodeText(VString("Settings/Entry[3]"), VString("third")));
  EXPECT_NE(Xml(tree).find("<Entry/><Entry/><Entry>third</Entry>"), std::string::npos) << Xml(tree);
  // A name XML cannot carry fails and leaves the tree as it was.
  const std::string kept = Xml(tree);
  EXPECT_FALSE(tree.SetNodeText(VString("Settings/bad name"), VString("x")));
  EXPECT_EQ(Xml(tree), kept);
}

TEST(XmlPrefs, TypedValues) {
  VXmlPrefs tree;
  ASSERT_TRUE(tree.SetNodeLong(VString("P/N"), -42));
  vkit::sLONG n = 0;
  EXPECT_TRUE(tree.GetNodeLong(VString("P/N"), &n));
  EXPECT_EQ(n, -42);

  ASSERT_TRUE(tree.SetNodeBool(VString("P/B"), 1));
  VString text;
  tree.GetNodeText(VString("P/B"), &text);
  EXPECT_EQ(text.ToUTF8(), "True");
  for (const auto& [stored, ok, value] : {std::tuple{"TRUE", true, true}, {"true", true, true}, {"False", true, false},
                                          {"yes", false, true}}) {
    tree.SetNodeText(VString("P/B"), VString(stored));
    bool b = true;
    EXPECT_EQ(tree.GetNodeBool(VString("P/B"), &b), ok) << stored;
    EXPECT_EQ(b, value) << stored;  // a failed read leaves the target as it was
  }

  vkit::VTime time;
  time.FromToday(((13 * 60 + 45) * 60 + 30) * 1000);
  ASSERT_TRUE(tree.SetNodeHour(VString("P/T"), time));
  tree.GetNodeText(VString("P/T"), &text);
  EXPECT_EQ(text.ToUTF8(), "13:45:30");
  vkit::VTime back;
  ASSERT_TRUE(tree.GetNodeHour(VString("P/T"), back));
  EXPECT_EQ(back, time);
  ASSERT_TRUE(tree.SetNodeHour(VString("P/D"), vkit::VDuration(((2 * 60 + 5) * 60 + 7) * 1000)));
  vkit::VDuration duration;
  ASSERT_TRUE(tree.GetNodeHour(VString("P/D"), &duration));
  EXPECT_EQ(duration.GetLong8(), ((2 * 60 + 5) * 60 + 7) * 1000);
  tree.SetNodeText(VString("P/T"), VString("noon"));
  EXPECT_FALSE(tree.GetNodeHour(VString("P/T"), back));
}

TEST(XmlPrefs, ArraysShrinkWithTheirIndentation) {
  VXmlPrefs tree;
  ASSERT_TRUE(tree.SetNodeArrayText(VString("R/List"), {VString("a"), VString("b"), VString("c")}));
  // Reload from pretty-printed text, as a file would be, so that indentation is there.
  VString pretty;
  tree.SerializeInXml(true, nullptr, &pretty, nullptr);
  VXmlPrefs loaded;
  ASSERT_TRUE(loaded.InitFromXml(pretty.ToUTF8().c_str(), 0));
  ASSERT_TRUE(loaded.SetNodeArrayText(VString("R/List"), {VString("z")}));
  std::vector<VString> values;
  ASSERT_TRUE(loaded.GetNodeArrayText(VString("R/List"), &values));
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].ToUTF8(), "z");
  VString after;
  loaded.SerializeInXml(true, nullptr, &after, nullptr);
  EXPECT_EQ(after.ToUTF8().find("Item2"), std::string::npos);
  EXPECT_EQ(after.ToUTF8().find("\n    \n"), std::string::npos) << after.ToUTF8();

  ASSERT_TRUE(loaded.SetNodeArrayLong(VString("R/Numbers"), {1, -2, 3}));
  std::vector<vkit::sLONG> numbers;
  ASSERT_TRUE(loaded.GetNodeArrayLong(VString("R/Numbers"), &numbers));
  EXPECT_EQ(numbers, (std::vector<vkit::sLONG>{1, -2, 3}));

  // A missing item fails with what was read so far.
  VXmlPrefs broken;
  ASSERT_TRUE(broken.InitFromXml("<R><L><ItemsCount>3</ItemsCount><Item1>x</Item1><Item3>z</Item3></L></R>", 0));
  EXPECT_FALSE(broken.GetNodeArrayText(VString("R/L"), &values));
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].ToUTF8(), "x");
  EXPECT_EQ(values[1].ToUTF8(), "");
}

TEST(XmlPrefs, RecordArraysKeepSurplusItems) {
  VXmlPrefs tree;
  VXmlRecords three;
  for (const char* host : {"a", "b", "c"}) {
    auto s = std::make_unique<Server>();
    s->fHost = VString(host);
    s->fPort = VString("80");
    three.push_back(std::move(s));
  }
  ASSERT_TRUE(tree.SetNodeArrayComplexNode(VString("Cfg/Servers"), three));
  VXmlRecords two;
  two.push_back(std::make_unique<Server>());
  two.push_back(std::make_unique<Server>());
  static_cast<Server&>(*two[0]).fHost = VString("x");
  ASSERT_TRUE(tree.SetNodeArrayComplexNode(VString("Cfg/Servers"), two));
  VXmlRecords read;
  ASSERT_TRUE(tree.GetNodeArrayComplexNode(VString("Cfg/Servers"), VString("Server"), Server(), &read));
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(static_cast<Server&>(*read[0]).fHost.ToUTF8(), "x");
  EXPECT_EQ(static_cast<Server&>(*read[2]).fHost.ToUTF8(), "c");
  EXPECT_FALSE(tree.GetNodeArrayComplexNode(VString("Cfg/None"), VString("Server"), Server(), &read));
  EXPECT_TRUE(read.empty());
}

TEST(XmlPrefs, FindNodes) {
  VXmlPrefs tree;
  ASSERT_TRUE(tree.InitFromXml("<Root><Entry>1</Entry><x/><Entry>2</Entry></Root>", 0));
  std::vector<XNode> found;
  EXPECT_TRUE(tree.FindNodes(nullptr, VString("Root/Entry"), found, false, false));
  EXPECT_EQ(found.size(), 2u);
  XNode second = tree.FindNodes(nullptr, VString("Root/Entry[2]"), found, false, false);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(second, tree.FindNode(nullptr, VString("/Root/Entry[2]"), false, false));
  EXPECT_FALSE(tree.FindNode(nullptr, VString("Entry"), false, false));  // the first name is the start
  // A single name with create and append always appends.
  XNode first = tree.FindNode(nullptr, VString("Entry"), false, true);
  XNode added = tree.FindNode(nullptr, VString("Entry"), true, true);
  EXPECT_TRUE(first);
  EXPECT_TRUE(added && added != first);
  EXPECT_EQ(tree.FindNodes(nullptr, VString("Root/Entry"), found, false, false), first);
  EXPECT_EQ(found.size(), 3u);
}

TEST(XmlPrefs, ParseAndSerialise) {
  VXmlPrefs tree;
  EXPECT_TRUE(tree.InitFromXml(nullptr, 0, 0));
  EXPECT_FALSE(tree.GetDocument());
  EXPECT_FALSE(tree.InitFromXml("<a>\n<b></a>", 0));
  EXPECT_NE(tree.GetLastError().ToUTF8().find("[line: 2, column "), std::string::npos) << tree.GetLastError().ToUTF8();

  VXmlPrefs doc;
  ASSERT_TRUE(doc.InitFromXml("<?xml version=\"1.0\"?><a><b>t</b></a>", 0));
  XNode b = doc.FindNode(nullptr, VString("a/b"), false, false);
  doc.SerializeInXml(false, b, nullptr, nullptr);
  const std::string stored(doc.GetSerializedBytes().begin(), doc.GetSerializedBytes().end());
  EXPECT_EQ(stored, "\xEF\xBB\xBF<b>t</b>");
  VString text;
  doc.SerializeInXml(false, b, &text, nullptr);
  EXPECT_EQ(text.ToUTF8(), "<b>t</b>");
  doc.SerializeInXml(false, doc.FindNode(nullptr, VString("a"), false, false), &text, nullptr);
  EXPECT_EQ(text.ToUTF8().rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>", 0), 0u)
      << text.ToUTF8();
}

TEST_F(Folder, FilesPassXmllintAndAreWrittenOnlyWhenChanged) {
  const std::string path = fFolder + "/Settings.xml";
  vkit::VRefPtr<vkit::VFile> file = vkit::AdoptRef(new vkit::VFile(VString(path.c_str()), vkit::FPS_POSIX));
  {
    VXmlPrefsFile prefs(file.Get());
    ASSERT_TRUE(prefs.InitFromXmlFile(0));  // missing: an empty tree
    EXPECT_FALSE(prefs.GetDocument());
    prefs.SetNodeText(VString("Settings/General/Name"), VString("caf\u00e9 & <tea>"));
    prefs.SetNodeLong(VString("Settings/General/Size"), 12);
    prefs.SetNodeArrayText(VString("Settings/Recent"), {VString("/a"), VString("/b")});
    Server s;
    s.fHost = VString("h");
    s.fPort = VString("8080");
    prefs.SetComplexNode(VString("Settings/Server"), s);
    ASSERT_EQ(prefs.SaveOnDisk(), vkit::VE_OK);
  }
  EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0);
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF<?xml", 0), 0u);

  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  VXmlPrefsFile again(file.Get());
  ASSERT_TRUE(again.InitFromXmlFile(0));
  VString name;
  EXPECT_TRUE(again.GetNodeText(VString("Settings/General/Name"), &name));
  EXPECT_EQ(name.ToUTF8(), "caf\u00e9 & <tea>");
  ASSERT_EQ(again.SaveOnDisk(), vkit::VE_OK);
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);  // not replaced: nothing changed
  EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);

  again.SetNodeLong(VString("Settings/General/Size"), 13);
  ASSERT_EQ(again.SaveOnDisk(), vkit::VE_OK);
  VXmlPrefsFile third(file.Get());
  ASSERT_TRUE(third.InitFromXmlFile(0));
  vkit::sLONG size = 0;
  EXPECT_TRUE(third.GetNodeLong(VString("Settings/General/Size"), &size));
  EXPECT_EQ(size, 13);

  third.Clear();
  ASSERT_EQ(third.SaveOnDisk(), vkit::VE_OK);
  EXPECT_NE(access(path.c_str(), F_OK), 0);
}

}  // namespace
}  // namespace q7

#include "xml/prefs/SAX_Handlers.h"

namespace q7 {
namespace {

// A handler that knows the elements named "r" and "known" and records the characters it gets.
struct Recording : XML_Handlers {
  explicit Recording(std::string& log) : fLog(log) {}
  XML_Handlers* GetNewHandler(const vkit::VString& name) override {
    return name == vkit::VString("known") || name == vkit::VString("r") ? new Recording(fLog) : nullptr;
  }
  void characters(const char16_t* chars, uint32_t length) override {
    fLog += vkit::VString(chars, vkit::VIndex(length)).ToUTF8();
  }
  std::string& fLog;
};

TEST(SAXHandlers, UnknownElementsAreIgnoredWithWhatTheyHold) {
  std::string log;
  SAX_Handlers handlers;
  auto* root = new Recording(log);
  handlers.SetCurrentHandler(root);
  const std::string xml = "<r>a<skip>b<known>c</known></skip><known>d<known>e</known></known>f</r>";
  ASSERT_TRUE(handlers.Parse(xml.data(), xml.size()));
  EXPECT_EQ(log, "adef");  // nothing inside skip reaches anyone
  EXPECT_EQ(handlers.GetCurrentHandler(), root);  // every handler pushed was popped
  SAX_Handlers again;
  again.SetCurrentHandler(new Recording(log));
  again.startElement(u"known", 5);
  again.startElement(u"x", 1);
  again.resetDocument();
  EXPECT_EQ(again.GetCurrentHandler()->GetParent(), nullptr);  // back to the root handler
}

}  // namespace
}  // namespace q7
