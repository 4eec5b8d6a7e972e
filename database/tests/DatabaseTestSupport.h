// Fixtures the database object's tests share: a fresh structure file opened as a
// resource container, and the bytes the fixture script writes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/CPseudoResManager.h"
#include "database/resources/CPseudoResDBQ7.h"
#include "database/tests/ResourceTestSupport.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Manager.h"

namespace q7::test {

// The folder the fixture script fills once per test program.
inline const std::string& CatalogueFixtures() {
  static TempFolder folder;
  static bool made = [] {
    int status = 0;
    RunCommand("python3 '" Q7_TEST_DATA_DIR "/make_catalogues.py' '" + folder.Path() + "'", &status);
    return status == 0;
  }();
  EXPECT_TRUE(made);
  return folder.Path();
}

inline std::vector<uint8_t> FixtureBytes(const std::string& name) {
  std::string bytes = ReadFileBytes(CatalogueFixtures() + "/" + name);
  EXPECT_FALSE(bytes.empty()) << name;
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Whether the bytes equal the fixture file, as `cmp` says.
inline bool SameAsFixture(const std::vector<uint8_t>& bytes, const std::string& name, const TempFolder& scratch) {
  const std::string path = scratch / ("written-" + name);
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  int status = 0;
  RunCommand("cmp '" + path + "' '" + CatalogueFixtures() + "/" + name + "'", &status);
  return status == 0;
}

class StructureContainer : public ::testing::Test {
 protected:
  void SetUp() override {
    vkit::VRefPtr<vkit::CDBQ7Manager> engine = vkit::AdoptRef(vkit::CDBQ7Manager::RetainManager());
    vkit::VRefPtr<vkit::CDBQ7Base> base = vkit::AdoptRef(engine->CreateBase(fFolder / "app.Q7B", 0));
    ASSERT_TRUE(base);
    base->Close();
    fContainer = fManager.OpenDBQ7(fFolder / "app.Q7B", nullptr, false);
    ASSERT_TRUE(fContainer);
  }
  void Put(vkit::OsType type, vkit::sLONG id, const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(0, fContainer->AddResData(type, id, bytes.data(), vkit::VSize(bytes.size())));
  }
  std::vector<uint8_t> Get(vkit::OsType type, vkit::sLONG id) {
    std::vector<uint8_t> data;
    EXPECT_EQ(0, fContainer->GetResBytes(type, id, data));
    return data;
  }

  TempFolder fFolder;
  CPseudoResManager fManager;
  std::unique_ptr<CPseudoResDBQ7> fContainer;
};

}  // namespace q7::test
