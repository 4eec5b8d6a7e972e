// Compress, expand and describe BLOBs through the dispatcher: the container in both
// codecs, gzip members checked and made by the gzip tool, and damage refused with -10600.
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "CommandsTestSupport.h"

namespace q7::test {
namespace {

using BlobCompressionCommands = CommandsTest;

std::string Prose(size_t n) {
  static const char* kWords[] = {"record ", "table ", "field ", "the ", "of ", "selection ", "query\n", "42 "};
  std::mt19937 random(21);
  std::string out;
  while (out.size() < n) out += kWords[random() % 8];
  out.resize(n);
  return out;
}

std::string TempPath(const char* name) { return ::testing::TempDir() + name + std::to_string(getpid()); }

void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// The command's output and exit status.
std::string Shell(const std::string& command, int* status) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    *status = pclose(p);
  }
  return out;
}

TEST_F(BlobCompressionCommands, ContainerInBothCodecs) {
  const std::string text = Prose(100000);
  for (const char* mode : {"", ";1", ";2", ";0", ";3"}) {
    SetBlob("b", text);
    ASSERT_EQ(Run({std::string("#534(b") + mode + ")", "ok1:=OK", "#536(b;k;n;c)", "#534(b;2)", "ok2:=OK"}), 0)
        << mode;
    const std::string packed = Bytes("b");
    EXPECT_EQ(packed.substr(0, 8), std::string(mode) == ";2" ? "ViVaLZ3a" : "ViVaLZSS") << mode;
    EXPECT_EQ(Text("k"), std::string(mode) == ";2" ? "2" : "1");
    EXPECT_EQ(Text("n"), "100000");
    EXPECT_EQ(Text("c"), std::to_string(packed.size()));
    EXPECT_LT(packed.size(), text.size() / 2);
    EXPECT_EQ(Text("ok1") + Text("ok2"), "10");  // compressing again is refused
    ASSERT_EQ(Run({"#535(b)", "was:=OK", "#536(b;k;n;c)"}), 0);
    EXPECT_EQ(Bytes("b"), text);
    EXPECT_EQ(Text("was") + Text("k") + Text("n") + Text("c"), "10100000100000");
  }
  // Below 255 bytes nothing changes, OK 1; 255 bytes become a container.
  SetBlob("b", std::string(254, 'a'));
  ASSERT_EQ(Run({"#534(b)", "was:=OK"}), 0);
  EXPECT_EQ(Bytes("b") + Text("was"), std::string(254, 'a') + "1");
  SetBlob("b", std::string(255, 'a'));
  ASSERT_EQ(Run({"#534(b)", "#536(b;k)"}), 0);
  EXPECT_EQ(Text("k"), "1");
}

TEST_F(BlobCompressionCommands, DamageGivesTheErrorAndLeavesTheBlob) {
  SetBlob("b", Prose(50000));
  ASSERT_EQ(Run({"#534(b)"}), 0);
  std::string damaged = Bytes("b");
  damaged[200] ^= 1;
  SetBlob("b", damaged);
  EXPECT_EQ(Run({"was:=1", "#535(b)"}), -10600);
  EXPECT_EQ(Bytes("b"), damaged);
  // Plain bytes are neither form.
  SetBlob("p", "plain bytes");
  EXPECT_EQ(Run({"#535(p)"}), -10600);
  EXPECT_EQ(Bytes("p"), "plain bytes");
  ASSERT_EQ(Run({"#536(p;k;n;c)"}), 0);
  EXPECT_EQ(Text("k") + Text("n") + Text("c"), "01111");
}

TEST_F(BlobCompressionCommands, GzipMembersPassTheGzipTool) {
  const std::string text = Prose(300000);
  const std::string path = TempPath("member_");
  for (const auto& [mode, kind] : {std::pair{"0-1", "-1"}, std::pair{"0-2", "-2"}}) {
    SetBlob("b", text);
    ASSERT_EQ(Run({std::string("#534(b;") + mode + ")", "was:=OK", "#536(b;k;n;c)"}), 0);
    const std::string member = Bytes("b");
    EXPECT_EQ(Text("was") + "," + Text("k") + "," + Text("n"), std::string("1,") + kind + ",300000");
    WriteFile(path, member);
    int status = -1;
    Shell("gzip -t '" + path + "'", &status);
    EXPECT_EQ(status, 0) << mode;
    EXPECT_EQ(Shell("gzip -dc '" + path + "'", &status), text) << mode;
    ASSERT_EQ(Run({"#534(b)", "was:=OK"}), 0);
    EXPECT_EQ(Bytes("b").substr(0, 4), member.substr(0, 4));
    ASSERT_EQ(Run({"#535(b)", "ok2:=OK"}), 0);
    EXPECT_EQ(Text("was") + Text("ok2"), "01");
    EXPECT_EQ(Bytes("b"), text);
  }
  // A member made by gzip -9 expands; a damaged one gives OK 0 and stays.
  WriteFile(path, text);
  int status = -1;
  const std::string member = Shell("gzip -9 -c '" + path + "'", &status);
  ASSERT_EQ(status, 0);
  SetBlob("g", member);
  ASSERT_EQ(Run({"#536(g;k)", "#535(g)", "was:=OK"}), 0);
  EXPECT_EQ(Text("k") + Text("was"), "-11");
  EXPECT_EQ(Bytes("g"), text);
  std::string damaged = member;
  damaged[damaged.size() / 2] ^= 0x55;
  SetBlob("g", damaged);
  ASSERT_EQ(Run({"#535(g)", "was:=OK"}), 0);
  EXPECT_EQ(Text("was"), "0");
  EXPECT_EQ(Bytes("g"), damaged);
  std::remove(path.c_str());
}

TEST_F(BlobCompressionCommands, UnknownNegativeModeIsTheComponentsError) {
  SetBlob("b", Prose(1000));
  EXPECT_NE(Run({"#534(b;0-3)"}), 0);
  EXPECT_EQ(Bytes("b"), Prose(1000));
}

}  // namespace
}  // namespace q7::test
