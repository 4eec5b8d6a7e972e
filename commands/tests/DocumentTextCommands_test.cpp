// Whole documents to and from texts: every character set and line-ending mode round-trips,
// and the document holds iconv's bytes for the text with that mode's line endings.
#include <unistd.h>

#include <fstream>
#include <string>

#include "CommandsTestSupport.h"

namespace q7::test {
namespace {

using DocumentTextCommands = CommandsTest;

TEST_F(DocumentTextCommands, CharsetsAndLineEndingsRoundTrip) {
  const std::string path = ::testing::TempDir() + "doctext_" + std::to_string(getpid());
  // The text in the language's form (CR line endings), and in each mode's.
  const std::string text = "Caf\u00e9 \u00e0 5\r\u00fcber\r\nline\nend";
  const std::pair<const char*, std::string> modes[] = {
      {"2", "Caf\u00e9 \u00e0 5\r\n\u00fcber\r\nline\r\nend"},
      {"3", "Caf\u00e9 \u00e0 5\r\u00fcber\rline\rend"},
      {"1", "Caf\u00e9 \u00e0 5\r\u00fcber\rline\rend"},
      {"4", "Caf\u00e9 \u00e0 5\n\u00fcber\nline\nend"},
  };
  const std::pair<const char*, const char*> charsets[] = {{"UTF-8", "UTF-8"},
                                                          {"UTF-16LE", "UTF-16LE"},
                                                          {"UTF-16BE", "UTF-16BE"},
                                                          {"windows-1252", "WINDOWS-1252"},
                                                          {"ISO-8859-1", "ISO-8859-1"},
                                                          {"macintosh", "MACINTOSH"}};
  for (const auto& [ours, iconvName] : charsets) {
    for (const auto& [mode, form] : modes) {
      SetText("t", text);
      ASSERT_EQ(Run({"#1237(\"" + path + "\";t;\"" + ours + "\";" + mode + ")", "r:=#1236(\"" + path + "\";\"" +
                         ours + "\";" + mode + ")"}),
                0)
          << ours << " " << mode;
      const std::string expected = Iconv(form, iconvName);
      ASSERT_FALSE(expected.empty());
      EXPECT_EQ(ReadFileBytes(path), expected) << ours << " " << mode;
      EXPECT_EQ(Text("r"), form) << ours << " " << mode;
    }
  }
  // Defaults: UTF-8 with CR both ways; a document with LF reads back with CR.
  SetText("t", text);
  ASSERT_EQ(Run({"#1237(\"" + path + "\";t)"}), 0);
  EXPECT_EQ(ReadFileBytes(path), "Caf\u00e9 \u00e0 5\r\u00fcber\rline\rend");
  std::ofstream(path, std::ios::binary) << "a\nb\r\nc";
  ASSERT_EQ(Run({"r:=#1236(\"" + path + "\")", "u:=#1236(\"" + path + "\";\"UTF-8\";0)"}), 0);
  EXPECT_EQ(Text("r"), "a\rb\rc");
  EXPECT_EQ(Text("u"), "a\nb\r\nc");  // a mode outside 1 to 4 leaves them
  // An unknown set writes nothing; a missing document reads nothing.
  EXPECT_EQ(Run({"#1237(\"" + path + "\";\"x\";\"no-such-set\")"}), -10512);
  EXPECT_EQ(ReadFileBytes(path), "a\nb\r\nc");
  std::remove(path.c_str());
  EXPECT_EQ(Run({"r:=#1236(\"" + path + "\")"}), -43);
}

}  // namespace
}  // namespace q7::test
