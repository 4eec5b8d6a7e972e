#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/markup/VXMLErrors.h"
#include "platform/markup/VXMLParser.h"
#include "platform/markup/VXercesModuleLoader.h"

using namespace vkit;

namespace {

// Records every event as one line of text: "<name", "@attr=value", "'text", ">name".
class TraceHandler : public IXMLHandler {
 public:
  explicit TraceHandler(std::string* trace) : fTrace(trace) {}
  IXMLHandler* StartElement(const VString& name) override {
    *fTrace += "<" + name.ToUTF8() + "\n";
    return new TraceHandler(fTrace);
  }
  void EndElement(const VString& name) override { *fTrace += ">" + name.ToUTF8() + "\n"; }
  void SetAttribute(const VString& name, const VString& value) override {
    *fTrace += "@" + name.ToUTF8() + "=" + value.ToUTF8() + "\n";
  }
  void SetText(const VString& text) override { *fTrace += "'" + text.ToUTF8() + "\n"; }

 private:
  std::string* fTrace;
};

std::string Trace(std::string_view xml, uLONG options = XML_TrimText, VError* outErr = nullptr,
                  IXMLHandler* configured = nullptr) {
  std::string trace;
  auto* h = new TraceHandler(&trace);
  if (configured) h->SetEntitiesLocalFolder(configured->GetEntitiesBaseURI(), configured->GetEntitiesLocalFolder());
  StErrorContextInstaller errors(false, true);
  VError err = VXMLParser::Parse(xml, h, options);
  h->Release();
  if (outErr) *outErr = err;
  return trace;
}

}  // namespace

TEST(VXMLParser, DeliversElementsAttributesAndTextsInOrder) {
  EXPECT_EQ(Trace("<?xml version=\"1.0\"?><a x=\"1\" y=\"&amp;\"><b>hi &#233;</b> <c/></a>"),
            "<a\n@x=1\n@y=&\n<b\n'hi \xC3\xA9\n>b\n<c\n>c\n>a\n");
  // Text given as a VString parses from its UTF-16 form.
  std::string trace;
  auto* h = new TraceHandler(&trace);
  EXPECT_EQ(VXMLParser::Parse(VString("<r>\xE2\x82\xAC</r>"), h, XML_Default), VE_OK);
  h->Release();
  EXPECT_EQ(trace, "<r\n'\xE2\x82\xAC\n>r\n");
}

TEST(VXMLParser, MalformedDocumentsGiveAnErrorWithItsPlace) {
  for (const char* bad : {"", "<a>", "<a></b>", "<a x=1/>", "not xml", "<a>&undefined;</a>", "<a/><b/>"}) {
    VError err = VE_OK;
    Trace(bad, XML_Default, &err);
    EXPECT_EQ(err, VE_XML_PARSE) << bad;
  }
  StErrorContextInstaller errors(false, true);
  auto* h = new VNullXMLHandler;
  VXMLParser::Parse(std::string_view("<a>\n<b></a>"), h);
  h->Release();
  VString message;
  ASSERT_NE(errors.GetContext()->GetLastError(), nullptr);
  errors.GetContext()->GetLastError()->GetParameter(VString("p1"), message);
  EXPECT_NE(message.ToUTF8().find("line 2"), std::string::npos) << message.ToUTF8();
}

TEST(VXMLParser, ExternalEntitiesAreNeverFetchedButMapToTheLocalFolder) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "q7_xml_entities";
  fs::create_directories(dir);
  std::ofstream(dir / "doc.dtd") << "<!ENTITY greeting \"hello\">";
  std::ofstream(dir / "secret.txt") << "SECRET";

  IXMLHandler* config = new VNullXMLHandler;
  config->SetEntitiesLocalFolder(VString("http://example.invalid/dtd/"), VString(dir.string()));
  // A DTD from the mapped base URI is read locally and its entities resolve.
  VError err = VE_OK;
  std::string t = Trace(
      "<!DOCTYPE a SYSTEM \"http://example.invalid/dtd/doc.dtd\"><a>&greeting;</a>", XML_ValidateDTD, &err, config);
  EXPECT_NE(t.find("'hello"), std::string::npos) << t;

  // A file entity elsewhere is not read.
  std::string fileEntity = "<!DOCTYPE a [<!ENTITY x SYSTEM \"file://" + (dir / "secret.txt").string() +
                           "\">]><a>&x;</a>";
  EXPECT_EQ(Trace(fileEntity, XML_Default, &err, config).find("SECRET"), std::string::npos);
  // Nor a name that climbs out of the folder.
  std::string climbing = "<!DOCTYPE a [<!ENTITY x SYSTEM \"http://example.invalid/dtd/../" +
                         dir.filename().string() + "/secret.txt\">]><a>&x;</a>";
  EXPECT_EQ(Trace(climbing, XML_Default, &err, config).find("SECRET"), std::string::npos);
  config->Release();
  fs::remove_all(dir);
}

TEST(VXMLParser, EntityExpansionIsBounded) {
  std::string bomb = "<!DOCTYPE a [<!ENTITY a \"aaaaaaaaaa\">";
  const char* prev = "a";
  std::string names[] = {"b", "c", "d", "e", "f", "g"};
  for (auto& n : names) {
    bomb += "<!ENTITY " + n + " \"";
    for (int i = 0; i < 10; ++i) bomb += std::string("&") + prev + ";";
    bomb += "\">";
    prev = n.c_str();
  }
  bomb += "]><a>&g;</a>";
  VError err = VE_OK;
  Trace(bomb, XML_Default, &err);
  EXPECT_EQ(err, VE_XML_PARSE);
}

namespace {

// The file the library module was loaded from, or "" when it cannot be loaded.
std::string LoadedModuleFile() {
  std::string why;
  const VXercesModule* module = VXercesModuleLoader::Get(why);
  Dl_info info{};
  if (!module || !dladdr(reinterpret_cast<void*>(module->fParse), &info) || !info.dli_fname) return std::string();
  return info.dli_fname;
}

}  // namespace

// The module is looked for next to the program first, then where it was built.
TEST(VXMLParser, TheLibraryModuleIsFoundNextToTheProgramFirst) {
  namespace fs = std::filesystem;
  const fs::path built = Q7_MARKUP_XERCES_MODULE;
  const fs::path folder = fs::temp_directory_path() / ("q7_xml_module_" + std::to_string(getpid()));
  const fs::path missing = "/nonexistent/q7/libq7_markup_xerces.so";
  fs::create_directories(folder);
  fs::copy_file(built, folder / built.filename(), fs::copy_options::overwrite_existing);

  VXercesModuleLoader::SetSearchForTesting(folder.string(), built.string());
  EXPECT_EQ(LoadedModuleFile(), (folder / built.filename()).string());
  EXPECT_EQ(Trace("<a>&amp;</a>"), "<a\n'&\n>a\n");
  VXercesModuleLoader::SetSearchForTesting("/nonexistent/q7", built.string());
  EXPECT_EQ(LoadedModuleFile(), built.string());
  // Neither there: both files are named.
  VXercesModuleLoader::SetSearchForTesting("/nonexistent/bin", missing.string());
  std::string why;
  EXPECT_EQ(VXercesModuleLoader::Get(why), nullptr);
  EXPECT_NE(why.find("/nonexistent/bin/libq7_markup_xerces.so"), std::string::npos) << why;
  EXPECT_NE(why.find(missing.string()), std::string::npos) << why;

  VXercesModuleLoader::SetSearchForTesting("", "");
  fs::remove_all(folder);
}

// Documents that need the XML library load its module on first need; when it cannot be
// loaded, the parse fails with an error naming the file tried, while plain documents are
// still read, and the library works again once the module is found.
TEST(VXMLParser, AMissingLibraryModuleIsAnErrorNamingTheFile) {
  const std::string missing = "/nonexistent/q7/libq7_markup_xerces.so";
  VXercesModuleLoader::SetSearchForTesting("/nonexistent/q7", missing);
  struct Case {
    std::string_view xml;
    VError expected;
  } cases[] = {
      {"<a>&amp;</a>", VE_XML_LIBRARY_NOT_LOADED},
      {"<a><![CDATA[x]]></a>", VE_XML_LIBRARY_NOT_LOADED},
      {"<a x=\"1\">plain</a>", VE_OK},
  };
  for (const Case& c : cases) {
    StErrorContextInstaller errors(false, true);
    auto* h = new VNullXMLHandler;
    EXPECT_EQ(VXMLParser::Parse(c.xml, h), c.expected) << c.xml;
    h->Release();
    if (c.expected == VE_OK) continue;
    ASSERT_NE(errors.GetContext()->GetLastError(), nullptr);
    EXPECT_EQ(errors.GetContext()->GetLastError()->GetError(), c.expected);
    VString message;
    errors.GetContext()->GetLastError()->GetParameter(VString("p1"), message);
    EXPECT_NE(message.ToUTF8().find(missing), std::string::npos) << message.ToUTF8();
  }
  EXPECT_FALSE(VXMLParser::Init());

  VXercesModuleLoader::SetSearchForTesting("", "");
  EXPECT_EQ(Trace("<a>&amp;</a>"), "<a\n'&\n>a\n");
}

// Threads that all need the library at once load the module once and start it in turn.
TEST(VXMLParser, ThreadsLoadAndStartTheLibraryTogether) {
  VXercesModuleLoader::SetSearchForTesting("", "");
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20; ++i)
        if (Trace("<a>&amp;<b>&#65;</b></a>") != "<a\n'&\n<b\n'A\n>b\n>a\n") ++failures;
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures.load(), 0);
}
