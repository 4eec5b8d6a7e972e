// File references of JSON values resolved inside one folder, and only there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/json/VJSONImporter.h"
#include "platform/bedrock/json/VJSONPointerResolver.h"

using namespace vkit;

namespace {

namespace fs = std::filesystem;

class VJSONPointerResolverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: CTest runs the tests of the fixture at the same time.
    fRoot = fs::path(::testing::TempDir()) /
            (std::string("pointer_resolver_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(fRoot);
    fs::create_directories(fRoot / "Resources" / "sub");
    Write("Resources/defs.json", R"({"int":{"type":"integer"},"list":[1,{"$ref":"sub/leaf.json"}]})");
    Write("Resources/sub/leaf.json", R"({"leaf":true})");
    Write("Resources/self.json", R"({"$ref":"self.json"})");
    Write("secret.json", R"({"secret":1})");
    fs::create_symlink(fRoot / "secret.json", fRoot / "Resources" / "link.json");
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(fRoot / name) << text; }

  // The value resolved as JSON text, or "error" when the resolution failed.
  std::string Resolve(const std::string& text, bool recursive = true) {
    StErrorContextInstaller quiet(false, true);
    VJSONValue value;
    VJSONImporter::ParseUTF8(text.data(), text.size(), value, 0);
    VJSONPointerResolver resolver((fRoot / "Resources").string());
    if (resolver.ResolvePointers(value, recursive) != VE_OK) return "error";
    VString out;
    value.Stringify(out);
    return out.ToUTF8();
  }

  fs::path fRoot;
};

TEST_F(VJSONPointerResolverTest, ResolvesFileReferencesInsideTheFolder) {
  EXPECT_EQ(Resolve(R"({"a":{"$ref":"defs.json#/int"},"b":{"$ref":"#/a"}})"),
            R"({"a":{"type":"integer"},"b":{"$ref":"#/a"}})");
  EXPECT_EQ(Resolve(R"([{"$ref":"defs.json#/list"}])"), R"([[1,{"leaf":true}]])");
  EXPECT_EQ(Resolve(R"([{"$ref":"defs.json#/list"}])", false), R"([[1,{"$ref":"sub/leaf.json"}]])");
}

TEST_F(VJSONPointerResolverTest, RefusesWhatLeavesTheFolderOrLeadsNowhere) {
  EXPECT_EQ(Resolve(R"({"$ref":"../secret.json"})"), "error");
  EXPECT_EQ(Resolve(R"({"$ref":")" + (fRoot / "secret.json").string() + R"("})"), "error");
  EXPECT_EQ(Resolve(R"({"$ref":"link.json"})"), "error");  // a link out of the folder
  EXPECT_EQ(Resolve(R"({"$ref":"missing.json"})"), "error");
  EXPECT_EQ(Resolve(R"({"$ref":"defs.json#/nothing"})"), "error");
  EXPECT_EQ(Resolve(R"({"$ref":"self.json"})"), "error");  // a cycle
}

}  // namespace
