#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/system/VLogger.h"
#include "platform/system/VSplitableLogFile.h"
#include "platform/system/VSysLogOutput.h"

using namespace vkit;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(VSplitableLogFile, SplitsBySizeAndKeepsNFiles) {
  TempFolder tmp;
  // Each line is 24 (time stamp) + 1 + 10 + 1 = 36 bytes: two lines to a 80-byte file.
  VRefPtr<VSplitableLogFile> log = AdoptRef(new VSplitableLogFile(VString(tmp.fPath.string()), VString("app"), 80, 3));
  for (int i = 0; i < 9; ++i) ASSERT_EQ(log->AppendLine(VString("line-" + std::to_string(1000 + i))), VE_OK);

  // 9 lines, 2 to a file: 5 files were written, the 3 newest kept.
  EXPECT_TRUE(fs::exists(tmp.fPath / "app.log"));
  EXPECT_TRUE(fs::exists(tmp.fPath / "app_1.log"));
  EXPECT_TRUE(fs::exists(tmp.fPath / "app_2.log"));
  EXPECT_FALSE(fs::exists(tmp.fPath / "app_3.log"));
  std::string current = ReadAll(tmp.fPath / "app.log");
  EXPECT_NE(current.find("line-1008\n"), std::string::npos);
  std::string previous = ReadAll(tmp.fPath / "app_1.log");
  EXPECT_LT(previous.find(" line-1006\n"), previous.find(" line-1007\n"));
  EXPECT_NE(previous.find(" line-1007\n"), std::string::npos);
  EXPECT_NE(ReadAll(tmp.fPath / "app_2.log").find("line-1005"), std::string::npos);
  EXPECT_EQ(current[4], '-');   // "2024-05-01T12:34:56.789Z line-1008"
  EXPECT_EQ(current[23], 'Z');

  // A reopened log goes on in the same file; a message cannot forge a line.
  log = AdoptRef(new VSplitableLogFile(VString(tmp.fPath.string()), VString("app"), 1000, 3));
  log->Put(VLogEntry{EML_Error, FourCC("APPL"), VString("two\nlines")});
  current = ReadAll(tmp.fPath / "app.log");
  EXPECT_NE(current.find("line-1008\n"), std::string::npos);
  EXPECT_NE(current.find(" [Error] APPL: two\\nlines\n"), std::string::npos) << current;
  EXPECT_EQ(VSplitableLogFile::sDefaultMaxLogsToKeep, 10);
}

namespace {

class CollectingListener : public ILogListener {
 public:
  std::vector<VString> fMessages;
  void Put(const VLogEntry& inEntry) override { fMessages.push_back(inEntry.fMessage); }
};

}  // namespace

TEST(VLogger, FiltersByLevelForEachListener) {
  VLogger logger;
  VRefPtr<CollectingListener> errorsOnly = AdoptRef(new CollectingListener);
  VRefPtr<CollectingListener> all = AdoptRef(new CollectingListener);
  errorsOnly->SetLevelFilter(0xE0);  // warning, error, fatal
  logger.AddLogListener(errorsOnly.Get());
  logger.AddLogListener(all.Get());
  for (sLONG level = EML_Dump; level <= EML_Fatal; ++level)
    logger.Log(EMessageLevel(level), 0, VString(std::to_string(level)));
  EXPECT_EQ(errorsOnly->fMessages, (std::vector<VString>{VString("5"), VString("6"), VString("7")}));
  EXPECT_EQ(all->fMessages.size(), 8u);
  logger.RemoveLogListener(all.Get());
  EXPECT_FALSE(logger.ShouldLog(EML_Information));
  EXPECT_TRUE(logger.ShouldLog(EML_Error));

  // The system log: the filter applies the same way; a '%' in a message is text, not format.
  VRefPtr<VSysLogOutput> syslogOutput = AdoptRef(new VSysLogOutput(VString("Q7 tests")));
  syslogOutput->SetLevelFilter(0xE0);
  EXPECT_FALSE(syslogOutput->AcceptsLevel(EML_Information));
  EXPECT_TRUE(syslogOutput->AcceptsLevel(EML_Fatal));
  EXPECT_FALSE(syslogOutput->AcceptsLevel(EMessageLevel(40)));
  logger.AddLogListener(syslogOutput.Get());
  logger.Log(EML_Debug, 0, VString("not sent %s%n"));
  logger.Log(EML_Warning, 0, VString("Q7 test entry %s%n"));
}
