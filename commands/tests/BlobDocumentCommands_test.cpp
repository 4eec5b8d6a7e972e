// Documents to and from BLOBs: the data fork, the resource fork in the "._name"
// companion, the type and creator in extended attributes, and missing or damaged files.
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

#include "CommandsTestSupport.h"

namespace q7::test {
namespace {

using BlobDocumentCommands = CommandsTest;

TEST_F(BlobDocumentCommands, DataAndResourceForks) {
  const std::string dir = ::testing::TempDir() + "blobdocs_" + std::to_string(getpid());
  ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
  const std::string doc = dir + "/doc.bin";
  SetBlob("b", std::string("data\0fork", 9));
  SetBlob("r", "resource bytes");
  ASSERT_EQ(Run({"#526(\"" + doc + "\";b)", "w1:=OK", "#525(\"" + doc + "\";c)", "w2:=OK"}), 0);
  EXPECT_EQ(ReadFileBytes(doc), std::string("data\0fork", 9));
  EXPECT_EQ(Bytes("c"), std::string("data\0fork", 9));
  EXPECT_EQ(Text("w1") + Text("w2"), "11");
  char code[8] = {};
  if (getxattr(doc.c_str(), "user.q7.type", code, sizeof code) >= 0) {
    EXPECT_EQ(std::string(code, 4), "BLOB");
    ASSERT_EQ(getxattr(doc.c_str(), "user.q7.creator", code, sizeof code), 4);
    EXPECT_EQ(std::string(code, 4), "Q706");
  } else {
    EXPECT_TRUE(errno == ENOTSUP || errno == EOPNOTSUPP) << errno;
  }
  // The resource fork goes to the companion; the data fork stays.
  ASSERT_EQ(Run({"#526(\"" + doc + "\";r;*)", "#525(\"" + doc + "\";d;*)"}), 0);
  EXPECT_EQ(Bytes("d"), "resource bytes");
  EXPECT_EQ(ReadFileBytes(doc), std::string("data\0fork", 9));
  const std::string companion = ReadFileBytes(dir + "/._doc.bin");
  EXPECT_EQ(companion.substr(0, 4), std::string("\x00\x05\x16\x07", 4));
  // A shorter BLOB leaves a shorter file; a document without companion has an empty fork.
  SetBlob("b", "xy");
  ASSERT_EQ(Run({"#526(\"" + doc + "\";b)", "#526(\"" + dir + "/other\";b)", "#525(\"" + dir + "/other\";e;*)",
                 "n:=#605(e)"}),
            0);
  EXPECT_EQ(ReadFileBytes(doc), "xy");
  EXPECT_EQ(Text("n"), "0");
  // A missing document, and a companion whose entry runs past its end.
  EXPECT_EQ(Run({"#525(\"" + dir + "/missing\";c)"}), -43);
  std::string damaged = companion;
  damaged[damaged.size() - 20] = 0x7F;  // the fork's length, high byte
  std::ofstream(dir + "/._doc.bin", std::ios::binary) << damaged;
  EXPECT_EQ(Run({"#525(\"" + doc + "\";c;*)"}), -36);
  std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
}  // namespace q7::test
