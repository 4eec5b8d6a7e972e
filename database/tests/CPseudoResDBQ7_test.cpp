// The structure's "Resources" table as a resource container: stamps, names, IDs, the
// bookkeeping rows, reopening after a clean close and after a crash, and the companion.
#include <set>
#include <tuple>

#include "database/CPseudoResManager.h"
#include "database/resources/CPseudoResDBQ7.h"
#include "database/tests/ResourceTestSupport.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Context.h"
#include "platform/dbq7/CDBQ7Manager.h"
#include "platform/dbq7/CDBQ7Record.h"
#include "platform/dbq7/CDBQ7Table.h"

namespace q7::test {

using namespace vkit;

namespace {

constexpr OsType kTest = FourCC("TEST");
constexpr OsType kOther = FourCC("OTHR");

// A fresh structure file in a temporary folder, opened as a resource container.
class DBQ7Container : public ::testing::Test {
 protected:
  void SetUp() override {
    VRefPtr<CDBQ7Manager> engine = AdoptRef(CDBQ7Manager::RetainManager());
    VRefPtr<CDBQ7Base> base = AdoptRef(engine->CreateBase(Structure(), 0));
    ASSERT_TRUE(base);
    base->Close();
    fContainer = Open(false);
    ASSERT_TRUE(fContainer);
  }
  std::string Structure() const { return fFolder / "app.Q7B"; }
  std::unique_ptr<CPseudoResDBQ7> Open(bool readOnly) { return fManager.OpenDBQ7(Structure(), nullptr, readOnly); }
  void Add(OsType type, sLONG id, const std::string& bytes, const char* name = nullptr) {
    VResourceInfo info(true);
    if (name) info.SetName(VString(name));
    ASSERT_EQ(kRes_OK, fContainer->AddResource(type, id, bytes.data(), bytes.size(), &info, nullptr));
  }
  std::string Get(OsType type, sLONG id) {
    std::vector<uint8_t> data;
    EXPECT_EQ(kRes_OK, fContainer->GetResBytes(type, id, data));
    return std::string(data.begin(), data.end());
  }

  TempFolder fFolder;
  CPseudoResManager fManager;
  std::unique_ptr<CPseudoResDBQ7> fContainer;
};

TEST_F(DBQ7Container, EachChangeRaisesTheStampByOne) {
  uLONG stamp = fContainer->GetDatabaseStamp();
  Add(kTest, 5, "five", "Five");
  EXPECT_EQ(stamp + 1, fContainer->GetDatabaseStamp());
  uLONG rowStamp = 0;
  EXPECT_EQ(kRes_OK, fContainer->GetResStamp(kTest, 5, rowStamp));
  EXPECT_EQ(stamp + 1, rowStamp);
  EXPECT_EQ(kRes_OK, fContainer->WriteResourceData(kTest, 5, "FIVE", 4, &rowStamp));
  EXPECT_EQ(stamp + 2, rowStamp);
  EXPECT_EQ(kRes_OK, fContainer->SetResName(kTest, 5, VString("Cinq")));
  Add(kTest, 6, "six");
  EXPECT_EQ(kRes_OK, fContainer->RemoveResource(kTest, 6));
  EXPECT_EQ(stamp + 5, fContainer->GetDatabaseStamp());
  EXPECT_EQ("FIVE", Get(kTest, 5));
  VString name;
  EXPECT_EQ(kRes_OK, fContainer->GetResName(kTest, 5, name));
  EXPECT_EQ(VString("Cinq"), name);
  EXPECT_EQ(5, fContainer->GetResID(kTest, VString("Cinq")));

  std::vector<sLONG> changed;
  EXPECT_EQ(kRes_OK, fContainer->GetResIDListGreaterStamp(kTest, stamp + 2, changed));
  EXPECT_EQ(std::vector<sLONG>({5}), changed);
  auto deletions = fContainer->GetDeletions();
  ASSERT_EQ(1u, deletions.size());
  EXPECT_EQ(kTest, deletions[0].fA);
  EXPECT_EQ(6u, deletions[0].fB);
  EXPECT_EQ(stamp + 5, deletions[0].fStamp);
}

TEST_F(DBQ7Container, MissingResourcesAndReadOnlyContainers) {
  std::vector<uint8_t> data;
  EXPECT_EQ(kRes_NotFound, fContainer->GetResBytes(kTest, 1, data));
  EXPECT_EQ(-1, fContainer->GetResSize(kTest, 1));
  VString name("x");
  EXPECT_EQ(kRes_NotFound, fContainer->GetResName(kTest, 1, name));
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_EQ(kRes_Refused, fContainer->AddResource(0, 1, "x", 1, nullptr, nullptr));  // type 0 is no resource
  Add(kTest, 1, "one");  // no name given: the name stays null
  EXPECT_EQ(kRes_OK, fContainer->GetResName(kTest, 1, name));
  EXPECT_TRUE(name.IsNull());
  fContainer->Close(true);
  fContainer = Open(true);
  ASSERT_TRUE(fContainer);
  EXPECT_EQ("one", Get(kTest, 1));
  EXPECT_EQ(kRes_ReadOnly, fContainer->AddResource(kTest, 2, "x", 1, nullptr, nullptr));
  EXPECT_EQ(kRes_ReadOnly, fContainer->RemoveResource(kTest, 1));
}

TEST_F(DBQ7Container, TheStampSurvivesACleanCloseAndACrash) {
  Add(kTest, 1, "a");
  Add(kTest, 2, "b");
  Add(kTest, 3, "c");
  uLONG stamp = fContainer->GetDatabaseStamp();
  fContainer->Close(true);
  fContainer = Open(false);
  EXPECT_EQ(stamp, fContainer->GetDatabaseStamp());
  Add(kTest, 4, "d");
  EXPECT_EQ(stamp + 1, fContainer->GetDatabaseStamp());
  // Not closed: the stamp is not saved; the next opening takes the greatest of the rows.
  fContainer.reset();
  fContainer = Open(false);
  EXPECT_EQ(stamp + 1, fContainer->GetDatabaseStamp());
  EXPECT_EQ(stamp + 1, fContainer->GetDeletionsStamp());
  Add(kTest, 5, "e");
  EXPECT_EQ(stamp + 2, fContainer->GetDatabaseStamp());
  fContainer->Close(true);
  fContainer.reset();
  // The rows and their stamps, read with the sqlite3 program.
  if (HaveTool("sqlite3")) {
    std::string rows = RunCommand("sqlite3 '" + Structure() + "' 'SELECT F1, F2, F5 FROM T1 WHERE F1 > 1 ORDER BY F2'");
    std::string t = std::to_string(kTest);
    std::string expected;
    for (int i = 1; i <= 5; ++i)
      expected += t + "|" + std::to_string(i) + "|" + std::to_string(stamp - 3 + i) + "\n";
    EXPECT_EQ(expected, rows);
  }
}

TEST_F(DBQ7Container, MarkersKeepTheLastTwentyWritableOpenings) {
  for (int i = 0; i < 22; ++i) {
    fContainer->Close(true);
    fContainer = Open(false);
  }
  auto markers = fContainer->GetMarkers();
  EXPECT_EQ(CPseudoResDBQ7::kMaxMarkers, markers.size());
  EXPECT_TRUE(std::is_sorted(markers.begin(), markers.end()));
}

TEST_F(DBQ7Container, DeletionsAreKeptAcrossOpeningsUpToTwoThousand) {
  Add(kTest, 1, "x");
  EXPECT_EQ(kRes_OK, fContainer->RemoveResource(kTest, 1));
  EXPECT_EQ(kRes_OK, fContainer->RemoveResources(kOther));
  fContainer->Close(true);
  fContainer = Open(false);
  auto deletions = fContainer->GetDeletions();
  ASSERT_EQ(2u, deletions.size());
  EXPECT_EQ(0u, deletions[1].fA);
  EXPECT_EQ(kOther, deletions[1].fB);
  for (int i = 0; i < 2001; ++i) fContainer->RemoveResources(kOther);
  EXPECT_EQ(CPseudoResDBQ7::kMaxDeletions, fContainer->GetDeletions().size());
  EXPECT_EQ(fContainer->GetDeletions().front().fStamp - 1, fContainer->GetDeletionsStamp());
}

TEST_F(DBQ7Container, UniqueIDs) {
  struct Case { std::vector<sLONG> fIDs; sWORD fExpected; };
  const Case cases[] = {{{1, 2, 4}, 3}, {{1, 2, 3}, 4}, {{}, 1}, {{-5, 1, 2}, 4}};
  OsType type = FourCC("U000");
  for (const Case& c : cases) {
    ++type;
    for (sLONG id : c.fIDs) Add(type, id, "x");
    sWORD error = 1;
    EXPECT_EQ(c.fExpected, fContainer->UniqueID(type, &error)) << c.fIDs.size();
    EXPECT_EQ(0, error);
  }
  Add(kTest, 1, "x");
  Add(kTest, 2, "x");
  EXPECT_EQ(3, fContainer->UniqueID32(kTest, nullptr));
  EXPECT_EQ(4, fContainer->UniqueID32(kTest, nullptr));  // 3 is reserved until used
  Add(kOther, 1, "x");
  Add(kOther, 3, "x");
  Add(FourCC("THRD"), 2, "x");
  EXPECT_EQ(4, fContainer->UniqueID32_TwoTypes(kOther, FourCC("THRD"), nullptr));
}

TEST_F(DBQ7Container, ListsAndTypes) {
  Add(kTest, 2, "b");
  Add(kTest, 1, "a");
  Add(kOther, 7, "c");
  std::vector<sLONG> ids;
  EXPECT_EQ(kRes_OK, fContainer->GetResIDList(kTest, ids));
  EXPECT_EQ(std::set<sLONG>({1, 2}), std::set<sLONG>(ids.begin(), ids.end()));
  EXPECT_EQ(2, fContainer->CountRes(kTest));
  std::vector<uLONG> types;
  ASSERT_TRUE(fContainer->GetTypeList(types));
  std::set<uLONG> typeSet(types.begin(), types.end());
  EXPECT_TRUE(typeSet.count(kTest) && typeSet.count(kOther) && typeSet.count(1));  // with the markers row
  EXPECT_EQ(FourCC("????"), fContainer->GetIndTyp(99));
  EXPECT_TRUE(fContainer->RemoveAll());
  EXPECT_EQ(0, fContainer->CountRes(kTest));
}

TEST_F(DBQ7Container, TheCompanionFileIsMadeOnFirstWrite) {
  CPseudoResContainer* companion = fContainer->OpenCustFile();
  ASSERT_TRUE(companion);
  std::string path = fFolder / "app.Q7A";
  EXPECT_FALSE(std::filesystem::exists(path));
  std::vector<uint8_t> data;
  EXPECT_EQ(kRes_NotFound, companion->GetResBytes(kTest, 1, data));
  EXPECT_EQ(0, companion->CountRes());
  EXPECT_EQ(kRes_OK, companion->AddResource(kTest, 1, "form", 4, nullptr, nullptr));
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(kRes_OK, companion->GetResBytes(kTest, 1, data));
  EXPECT_EQ(FourCC("AlDB"), companion->GetKind());
  fContainer->Close(true);
  fContainer = Open(false);
  companion = fContainer->OpenCustFile();
  ASSERT_TRUE(companion);
  EXPECT_EQ(kRes_OK, companion->GetResBytes(kTest, 1, data));
  EXPECT_EQ("form", std::string(data.begin(), data.end()));
}

TEST(CPseudoResDBQ7, DuplicateRowsKeepTheNewest) {
  // Rows that share a type and an ID (a damaged structure, without its unique index).
  TempFolder folder;
  VRefPtr<CDBQ7Manager> engine = AdoptRef(CDBQ7Manager::RetainManager());
  {
    VRefPtr<CDBQ7Base> base = AdoptRef(engine->CreateBase(folder / "dup.Q7B", 0));
    ASSERT_TRUE(base);
    VRefPtr<CDBQ7Base> structure = AdoptRef(base->RetainStructure());
    ASSERT_TRUE(structure);
    VRefPtr<CDBQ7Table> table = AdoptRef(structure->RetainTable(VString("Resources")));
    VRefPtr<CDBQ7Context> context = AdoptRef(structure->NewContext());
    VRefPtr<CDBQ7BaseContext> bc = AdoptRef(context->RetainDataBaseContext(structure.Get()));
    for (auto [id, stamp, data] : {std::tuple{5, 10, "old"}, {5, 12, "new"}, {6, 11, "six"}}) {
      VRefPtr<CDBQ7Record> r = AdoptRef(table->NewRecord(bc.Get()));
      r->SetLong(1, sLONG(kTest));
      r->SetLong(2, id);
      r->SetBlob(3, data, 3);
      r->SetBoolean(4, true);
      r->SetLong(5, stamp);
      ASSERT_EQ(VE_OK, r->Save());
    }
    base->Close();
  }
  for (bool renumber : {false, true}) {
    std::filesystem::copy_file(folder / "dup.Q7B", folder / "work.Q7B", std::filesystem::copy_options::overwrite_existing);
    CPseudoResDBQ7 container(folder / "work.Q7B", false, nullptr, nullptr, false);
    ASSERT_EQ(kRes_OK, container.Init(false, false, false));
    std::vector<std::pair<OsType, sLONG>> duplicates;
    std::set<OsType> toRenumber;
    if (renumber) toRenumber.insert(kTest);
    container.CheckDuplicateResources(toRenumber, duplicates);
    EXPECT_EQ((std::vector<std::pair<OsType, sLONG>>{{kTest, 5}}), duplicates);
    std::vector<uint8_t> data;
    ASSERT_EQ(kRes_OK, container.GetResBytes(kTest, 5, data));
    EXPECT_EQ("new", std::string(data.begin(), data.end()));
    EXPECT_EQ(renumber ? 3 : 2, container.CountRes(kTest));
    if (renumber) {
      ASSERT_EQ(kRes_OK, container.GetResBytes(kTest, 1, data));  // the surplus row got a free ID
      EXPECT_EQ("old", std::string(data.begin(), data.end()));
    }
  }
}

TEST(CPseudoResDBQ7, ClientCacheRowsWithoutData) {
  TempFolder folder;
  VRefPtr<CDBQ7Manager> engine = AdoptRef(CDBQ7Manager::RetainManager());
  VRefPtr<CDBQ7Base> base = AdoptRef(engine->CreateBase(folder / "cache.Q7B", 0));
  ASSERT_TRUE(base);
  base->Close();
  CPseudoResDBQ7 cache(folder / "cache.Q7B", false, nullptr, nullptr, true);
  ASSERT_EQ(kRes_OK, cache.Init(false, true, false));
  EXPECT_EQ(kRes_OK, cache.AddCachedResourceNoData(kTest, 3, nullptr, 42));
  std::vector<uint8_t> data;
  EXPECT_EQ(kRes_NoData, cache.GetResBytes(kTest, 3, data));
  uLONG stamp = 0;
  cache.GetResStamp(kTest, 3, stamp);
  EXPECT_EQ(42u, stamp);
  EXPECT_EQ(0u, cache.GetDatabaseStamp());  // the server's stamps, none of its own
  EXPECT_EQ(kRes_OK, cache.WriteCachedResource("abc", 3, kTest, 3, 43, VTime::Now(), VString("n")));
  EXPECT_EQ(kRes_OK, cache.GetResBytes(kTest, 3, data));
  cache.WriteCacheFileMarker(0x1234567890ULL);
  EXPECT_EQ(0x1234567890ULL, cache.ReadCacheFileMarker());
  EXPECT_TRUE(cache.GetDeletions().empty());
  EXPECT_EQ(kRes_OK, cache.RemoveCachedResource(kTest, 3));
  EXPECT_TRUE(cache.GetDeletions().empty());
}

}  // namespace

}  // namespace q7::test
