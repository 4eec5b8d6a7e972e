// Every method of the language corpus through its text form: GetCode then SetCode leaves
// the stored code and the method's record unchanged, and the attributes line is JSON jq reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "language/code/tests/naming/CodeStoreFixture.h"
#include "platform/bedrock/streams/VMemoryBuffer.h"

namespace q7::test {
namespace {

using vkit::VString;

std::string Packed(VQ7StructureDatabase& db, const VString& name) {
  sWORD error = 0;
  vkit::VRefPtr<VQ7Tokens> code = vkit::AdoptRef(LoadTokens(&db, db.GetMethodIDFromName(name), &error));
  EXPECT_EQ(0, error);
  vkit::VMemoryBuffer<> bytes;
  if (code) {
    EXPECT_TRUE(code->Pack(bytes, true, false));
  }
  return std::string(static_cast<const char*>(bytes.GetDataPtr()), bytes.GetDataSize());
}

TEST_F(CodeStore, CorpusThroughTheTextForm) {
  const std::filesystem::path corpus = std::filesystem::path(Q7_SOURCE_DIR) / "tests/e2e/language";
  std::vector<std::filesystem::path> files;
  for (const auto& folder : {corpus, corpus / "lib"})
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().extension() == ".q7m") files.push_back(entry.path());
  ASSERT_GT(files.size(), 50u);
  // Every name first, so that calls between methods read as calls.
  for (const auto& file : files) ASSERT_EQ(0, Set(file.stem().c_str(), VString())) << file;
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string name = file.stem().string();
    ASSERT_EQ(0, Set(name.c_str(), VString(text.str().c_str())));
    const std::string before = Packed(*fDatabase, VString(name.c_str()));
    const procrec record = *Record(name.c_str());
    const VString written = Get(name.c_str());
    ASSERT_EQ(0, Set(name.c_str(), written));
    EXPECT_EQ(before, Packed(*fDatabase, VString(name.c_str())));
    EXPECT_EQ(0, memcmp(record.bytes, Record(name.c_str())->bytes, procrec::kSize));
    EXPECT_EQ(written.ToUTF8(), Get(name.c_str()).ToUTF8());
  }
  // jq reads the JSON between the fixed prefix and suffix of an attributes line.
  ASSERT_EQ(0, Set("Fact", VString("//%attributes = {\"shared\":true,\"preemptive\":\"capable\"}\r$0:=1")));
  const std::string line = Get("Fact").ToUTF8().substr(0, Get("Fact").ToUTF8().find('\r'));
  const std::string prefix = kAttributesLinePrefix, suffix = kAttributesLineSuffix;
  const std::string json = line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
  const std::string path = fFolder / "attributes.json";
  std::ofstream(path) << json;
  int status = 0;
  EXPECT_EQ("true capable en\n", RunCommand("jq -j '.shared, \" \", .preemptive, \" \", .lang, \"\\n\"' '" + path + "'", &status));
  EXPECT_EQ(0, status);
}

}  // namespace
}  // namespace q7::test
