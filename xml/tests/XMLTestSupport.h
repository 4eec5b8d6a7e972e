// Methods running the XML commands through the program's catalogue, the errors they
// raise, and helpers for files, xmllint and a local HTTP server.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "commands/tests/CommandsTestSupport.h"
#include "platform/wirenet/tests/LocalHTTPServer.h"
#include "language/values/conversions/CellConversions.h"
#include "xml/XMLLibrary.h"

namespace q7::test {

using vkit::test::LocalHTTPServer;

class XMLCommandsTest : public CommandsTest {
 protected:
  static void SetUpTestSuite() {
    RegisterXMLLibrary();  // before the catalogue binds the handlers
    CommandsTest::SetUpTestSuite();
  }
  void SetUp() override {
    char pattern[] = "/tmp/q7-xml-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    fFolder = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + fFolder + "'").c_str()); }

  // The description of the last error of the last run.
  std::string LastErrorText() {
    std::string text;
    if (const vkit::VErrorContext* errors = fContext->GetCopiedErrors())
      for (const auto& e : errors->GetErrors()) {
        vkit::VString description;
        e->GetErrorDescription(description);
        text = description.ToUTF8();
      }
    return text;
  }
  // A text variable's value without quotes.
  std::string Str(const char* name) {
    const champvar* v = Variable(name);
    vkit::VString s;
    if (v) CVToString(*v, s);
    return s.ToUTF8();
  }
  std::string Write(const std::string& name, const std::string& content) {
    const std::string path = fFolder + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  // The output of a shell command.
  static std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buffer[4096];
      size_t n;
      while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
      pclose(p);
    }
    return out;
  }
  // The canonical form xmllint gives the file.
  static std::string Canonical(const std::string& path) { return Shell("xmllint --c14n '" + path + "' 2>&1"); }
  // A text literal of the test lines, which have no escapes: the text holds no '"'.
  static std::string Quoted(const std::string& text) {
    EXPECT_EQ(text.find('"'), std::string::npos) << text;
    return "\"" + text + "\"";
  }

  std::string fFolder;
};

}  // namespace q7::test
