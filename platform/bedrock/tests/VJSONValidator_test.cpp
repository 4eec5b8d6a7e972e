// The schema validator: unit cases, then every test of the JSON-Schema test suite's draft
// files (drafts 4, 6 and 7, optional files included) against python3-jsonschema's verdict.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONImporter.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/bedrock/json/VJSONValidator.h"
#include "platform/bedrock/kernel/VRefPtr.h"

using namespace vkit;

namespace {

namespace fs = std::filesystem;

const char* const kSuite = "/usr/share/json-schema-test-suite";

VJSONValue Parse(const std::string& text) {
  StErrorContextInstaller quiet(false, true);
  VJSONValue v;
  VJSONImporter::ParseUTF8(text.data(), text.size(), v, 0);
  return v;
}

bool ReadFile(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

bool Valid(const std::string& schema, const std::string& value, std::vector<VJSONValidator::Error>* errors = nullptr) {
  VJSONValidator validator(Parse(schema));
  const bool valid = validator.Validate(Parse(value));
  if (errors) *errors = validator.GetErrors();
  return valid;
}

TEST(VJSONValidator, KeywordsAndErrors) {
  const std::string schema = R"({"type":"object","required":["name"],
      "properties":{"name":{"type":"string","minLength":2},"tags":{"type":"array","items":{"type":"string"},"uniqueItems":true}},
      "additionalProperties":false})";
  EXPECT_TRUE(Valid(schema, R"({"name":"ab","tags":["x","y"]})"));
  std::vector<VJSONValidator::Error> errors;
  EXPECT_FALSE(Valid(schema, R"({"name":"a","tags":["x","x",3],"other":1})", &errors));
  std::set<std::string> seen;
  for (const auto& e : errors) seen.insert(e.fJSONPath.ToUTF8() + " " + std::to_string(e.fCode));
  EXPECT_TRUE(seen.count("/name " + std::to_string(VJSONValidator::kErrMinLength)));
  EXPECT_TRUE(seen.count("/tags " + std::to_string(VJSONValidator::kErrUniqueItems)));
  EXPECT_TRUE(seen.count("/tags/2 " + std::to_string(VJSONValidator::kErrType)));
  EXPECT_TRUE(seen.count(" " + std::to_string(VJSONValidator::kErrAdditionalProperties)));
  EXPECT_FALSE(Valid(schema, R"({"tags":[]})"));
  // The result object.
  VJSONValidator validator(Parse(R"({"maximum":3})"));
  EXPECT_FALSE(validator.Validate(Parse("4")));
  VRefPtr<VJSONObject> result = AdoptRef(validator.CreateResultObject(false));
  VString text;
  VJSONValue(result.Get()).Stringify(text);
  EXPECT_EQ(text.ToUTF8(),
            R"({"success":false,"errors":[{"jsonPath":"","code":6,"message":"the number is above 3","schemaPaths":["/maximum"]}]})");
}

TEST(VJSONValidator, ReferencesThatLoopOrLeadNowhereFailWithoutHanging) {
  EXPECT_FALSE(Valid(R"({"$ref":"#"})", "1"));
  EXPECT_FALSE(Valid(R"({"anyOf":[{"$ref":"#"},{"$ref":"#"}]})", "1"));
  // Branching references that consume the value: bounded work, not 2^depth.
  std::string deep = "1";
  for (int i = 0; i < 40; ++i) deep = "[" + deep + "]";
  EXPECT_FALSE(Valid(R"({"anyOf":[{"items":{"$ref":"#"}},{"items":{"$ref":"#"}}],"type":"string"})", deep));
  EXPECT_FALSE(Valid(R"({"$ref":"other.json"})", "1"));  // no loader: nothing is read
  EXPECT_TRUE(Valid(R"({"definitions":{"a":{"type":"integer"}},"$ref":"#/definitions/a"})", "1"));
}

TEST(VJSONValidator, ResolvesURIs) {
  EXPECT_EQ(VJSONValidator::ResolveURI("http://x.org/a/b.json", "c.json").ToUTF8(), "http://x.org/a/c.json");
  EXPECT_EQ(VJSONValidator::ResolveURI("http://x.org/a/b.json", "../c.json#/d").ToUTF8(), "http://x.org/c.json#/d");
  EXPECT_EQ(VJSONValidator::ResolveURI("http://x.org/a/b.json", "#foo").ToUTF8(), "http://x.org/a/b.json#foo");
  EXPECT_EQ(VJSONValidator::ResolveURI("http://x.org/a/", "/z").ToUTF8(), "http://x.org/z");
  EXPECT_EQ(VJSONValidator::ResolveURI("", "urn:x").ToUTF8(), "urn:x");
}

// The suite's tests (its optional files too), each compared with python3-jsonschema's verdict (or, where the
// library cannot answer, with the suite's own expectation).
TEST(VJSONValidator, AgreesWithPythonOnTheTestSuite) {
  if (!fs::is_directory(fs::path(kSuite) / "tests")) GTEST_SKIP() << "json-schema-test-suite is not installed";
  const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  int compared = 0, byExpectation = 0;
  for (const char* draft : {"draft4", "draft6", "draft7"}) {
    const fs::path folder = fs::path(kSuite) / "tests" / draft;
    std::vector<fs::path> files;
    for (const fs::path& dir : {folder, folder / "optional"})
      if (fs::is_directory(dir))
        for (const auto& entry : fs::directory_iterator(dir))
          // Left out: draft 4's "1.0 is not an integer" needs the text of the number, which
          // the JSON model does not keep (a number is a double).
          if (entry.is_regular_file() && entry.path().extension() == ".json" &&
              !(draft == std::string("draft4") && entry.path().filename() == "zeroTerminatedFloats.json"))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::string command = python + " '" + Q7_ORACLE_SCRIPT + "' '" + kSuite + "' " + draft;
    for (const auto& f : files) command += " '" + f.string() + "'";
    std::string output;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buffer[65536];
      for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) output.append(buffer, n);
      ASSERT_EQ(pclose(p), 0) << "the oracle failed (python3-jsonschema missing?)";
    }
    const VJSONValue oracle = Parse(output);
    ASSERT_TRUE(oracle.IsObject()) << output.substr(0, 200);
    const std::string schemas = oracle.GetObject()->GetProperty("schemas").GetString().ToUTF8();
    const VJSONObject* verdicts = oracle.GetObject()->GetProperty("verdicts").GetObject();
    ASSERT_NE(verdicts, nullptr);
    // The suite's remotes and the drafts' meta-schemas are what references may read.
    auto loader = [&](const VString& uri, VJSONValue& out) {
      std::string u = uri.ToUTF8();
      fs::path path;
      if (u.rfind("http://localhost:1234/", 0) == 0) path = fs::path(kSuite) / "remotes" / u.substr(22);
      else if (u == "http://json-schema.org/draft-04/schema") path = fs::path(schemas) / "draft4.json";
      else if (u == "http://json-schema.org/draft-06/schema") path = fs::path(schemas) / "draft6.json";
      else if (u == "http://json-schema.org/draft-07/schema") path = fs::path(schemas) / "draft7.json";
      std::string text;
      if (path.empty() || !ReadFile(path, text)) return false;
      out = Parse(text);
      return true;
    };
    const VJSONValidator::EDraft draftCode = draft == std::string("draft4")   ? VJSONValidator::kDraft4
                                             : draft == std::string("draft6") ? VJSONValidator::kDraft6
                                                                              : VJSONValidator::kDraft7;
    for (const auto& f : files) {
      std::string text;
      ASSERT_TRUE(ReadFile(f, text));
      const VJSONValue groups = Parse(text);
      const VJSONArray* fileVerdicts = verdicts->GetProperty(VString(f.filename().string().c_str())).GetArray();
      ASSERT_TRUE(groups.IsArray() && fileVerdicts) << f;
      for (VIndex g = 0; g < groups.GetArray()->GetCount(); ++g) {
        const VJSONObject* group = groups.GetArray()->GetAt(g).GetObject();
        VJSONValidator validator(group->GetProperty("schema"), draftCode);
        validator.SetLoader(loader);
        const VJSONArray* tests = group->GetProperty("tests").GetArray();
        for (VIndex t = 0; t < tests->GetCount(); ++t) {
          const VJSONObject* test = tests->GetAt(t).GetObject();
          const VJSONValue& verdict = fileVerdicts->GetAt(g).GetArray()->GetAt(t);
          bool expected;
          if (verdict.IsBool()) {
            expected = verdict.IsTrue();
            ++compared;
          } else {
            expected = test->GetProperty("valid").IsTrue();
            ++byExpectation;
          }
          EXPECT_EQ(validator.Validate(test->GetProperty("data")), expected)
              << draft << "/" << f.filename().string() << ": " << group->GetProperty("description").GetString().ToUTF8()
              << " / " << test->GetProperty("description").GetString().ToUTF8();
        }
      }
    }
  }
  std::printf("compared with python3-jsonschema: %d tests; with the suite's expectation: %d\n", compared, byExpectation);
  EXPECT_GT(compared, 600);
}

}  // namespace
