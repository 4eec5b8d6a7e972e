// The legacy resource chain over two classic resource files written by a Python script:
// later files override earlier ones, indexed lookups walk the files in their orders, and
// the current file is always restored.
#include <gtest/gtest.h>

#include "database/resources/VResourceChain.h"
#include "database/tests/ResourceTestSupport.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7::test {

using namespace vkit;

namespace {

constexpr uLONG kSTR = FourCC("STR#");
constexpr uLONG kTEXT = FourCC("TEXT");

std::string MakeFile(const TempFolder& folder, const std::string& which, bool damaged = false) {
  const std::string path = folder / (which + (damaged ? "-damaged" : "") + ".rsrc");
  int status = 0;
  RunCommand("python3 '" Q7_TEST_DATA_DIR "/make_classic_resfile.py' '" + path + "' " + which +
                 (damaged ? " damaged" : ""),
             &status);
  EXPECT_EQ(0, status);
  return path;
}

std::string Data(MacResHandle h) { return h ? std::string(h->fData.begin(), h->fData.end()) : "<none>"; }

class ResourceChain : public ::testing::Test {
 protected:
  void SetUp() override {
    VMacResourceMgr& m = VMacResourceMgr::Get();
    fFirst = m.OpenResFile(MakeFile(fFolder, "first"));
    fSecond = m.OpenResFile(MakeFile(fFolder, "second"));
    fOther = m.OpenResFile(MakeFile(fFolder, "first"));  // not in the chain: stays current
    ASSERT_GT(fFirst, 0);
    ASSERT_GT(fSecond, 0);
    fChain = AdoptRef(new VResourceChain);
    fChain->AddRef(fFirst, true);
    fChain->AddRef(fSecond, true);
    fChain->AddRef(fFirst, false);  // already there: keeps its first flag
    fChain->AddRef(-1, false);
  }
  void TearDown() override {
    fChain.Clear();
    VMacResourceMgr::Get().CloseResFile(fOther);
  }
  TempFolder fFolder;
  sWORD fFirst = -1, fSecond = -1, fOther = -1;
  VRefPtr<VResourceChain> fChain;
};

}  // namespace

TEST_F(ResourceChain, LaterFilesWinAndTheCurrentFileStays) {
  VMacResourceMgr& m = VMacResourceMgr::Get();
  ASSERT_EQ(fOther, m.CurResFile());
  EXPECT_EQ("second hello", Data(fChain->GetResource(kTEXT, 1)));
  EXPECT_EQ("first two", Data(fChain->GetResource(kTEXT, 2)));
  EXPECT_EQ("first hello", Data(fChain->GetNamedResource(kTEXT, "Hello")));
  EXPECT_EQ(nullptr, fChain->GetResource(kTEXT, 3));
  EXPECT_EQ(kResErr_NotFound, m.ResError());
  EXPECT_EQ(fOther, m.CurResFile());

  bool close = false;
  EXPECT_TRUE(fChain->GoodRef(fFirst, &close));
  EXPECT_TRUE(close);
  EXPECT_FALSE(fChain->GoodRef(-1));

  // Counts over the chain, and one file's counts (a file outside the chain counts all).
  EXPECT_EQ(3, fChain->CountResources(kTEXT));
  EXPECT_EQ(5, fChain->CountTypes());
  EXPECT_EQ(1, fChain->CountResources(fSecond, kTEXT));
  EXPECT_EQ(3, fChain->CountResources(fOther, kTEXT));
  EXPECT_EQ(2, fChain->CountTypes(fFirst));
  // Indexed resources run from the newest file, indexed types from the oldest.
  EXPECT_EQ("second hello", Data(fChain->GetIndResource(kTEXT, 1)));
  EXPECT_EQ("first two", Data(fChain->GetIndResource(kTEXT, 3)));
  EXPECT_EQ(nullptr, fChain->GetIndResource(kTEXT, 0));
  EXPECT_EQ(nullptr, fChain->GetIndResource(kTEXT, 4));
  uLONG type = 1;
  fChain->GetIndType(&type, 1);
  EXPECT_EQ(kSTR, type);
  fChain->GetIndType(&type, 3);
  EXPECT_EQ(kSTR, type);  // the second file's first type
  fChain->GetIndType(&type, 6);
  EXPECT_EQ(0u, type);
  EXPECT_EQ("first two", Data(fChain->GetResource(fFirst, kTEXT, 2)));
  EXPECT_EQ("second hello", Data(fChain->GetIndResource(fSecond, kTEXT, 1)));

  sWORD id = 0;
  std::string name;
  EXPECT_EQ(0, fChain->GetResInfo(fChain->GetNamedResource(kSTR, "Errors"), &id, &type, &name));
  EXPECT_EQ(12, id);
  EXPECT_EQ("Errors", name);
  EXPECT_EQ(kResErr_WritePermission, fChain->RemoveResource(-1, fChain->GetResource(kTEXT, 1)));
  EXPECT_EQ(fOther, m.CurResFile());
}

TEST_F(ResourceChain, StringLists) {
  uint8_t s[256];
  fChain->GetIndString(s, 12, 3);
  EXPECT_EQ("tres", std::string(reinterpret_cast<char*>(s + 1), s[0]));
  VString text;
  EXPECT_TRUE(fChain->GetIndString(text, 13, 1));
  EXPECT_EQ(VString("only in first"), text);
  for (sWORD index : {0, 5, -1}) {
    fChain->GetIndString(s, 12, index);
    EXPECT_EQ(0, s[0]) << index;
  }
  fChain->GetIndString(s, 99, 1);
  EXPECT_EQ(0, s[0]);
  std::vector<VString> items;
  EXPECT_TRUE(fChain->GetStringList(12, items));
  EXPECT_EQ(4u, items.size());
  EXPECT_FALSE(fChain->GetStringList(99, items));

  // Closing a file of the chain removes it: the first file's list shows again.
  fChain->CloseResFile(fSecond);
  EXPECT_FALSE(fChain->GoodRef(fSecond));
  EXPECT_TRUE(fChain->GetIndString(text, 12, 3));
  EXPECT_EQ(VString("tr\u00e8s"), text);
  EXPECT_EQ(fOther, VMacResourceMgr::Get().CurResFile());
}

TEST(ClassicResourceFile, DamagedAndMissingFilesAreRefused) {
  TempFolder folder;
  VMacResourceMgr& m = VMacResourceMgr::Get();
  EXPECT_EQ(-1, m.OpenResFile(MakeFile(folder, "second", true)));
  EXPECT_EQ(kResErr_MapDamaged, m.ResError());
  EXPECT_EQ(-1, m.OpenResFile(folder / "none.rsrc"));
  EXPECT_EQ(kResErr_FileNotFound, m.ResError());
  // Every truncation of a sound file is refused or read within its bounds.
  const std::string sound = ReadFileBytes(MakeFile(folder, "second"));
  for (size_t cut = 0; cut < sound.size(); cut += 7) {
    const std::string path = folder / "cut.rsrc";
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(sound.data(), 1, cut, f);
    fclose(f);
    const sWORD ref = m.OpenResFile(path);
    if (ref > 0) m.CloseResFile(ref);
  }
}

}  // namespace q7::test
