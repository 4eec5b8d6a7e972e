#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/components/LibraryErrors.h"
#include "platform/components/VComponentManager.h"
#include "platform/components/VLibrary.h"

using namespace vkit;
namespace fs = std::filesystem;

namespace {

class InProgramComponent : public CComponent {
 public:
  OsType GetComponentType() const override { return FourCC("InPg"); }
};

CComponent* CreateInProgram(OsType, OsType) { return new InProgramComponent; }
CComponent* CreateNothing(OsType, OsType) { return nullptr; }

// A fresh folder removed at the end of the test.
struct TempFolder {
  fs::path fPath;
  TempFolder() {
    fPath = fs::temp_directory_path() / ("q7_components_" + std::to_string(getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(fPath);
    fs::create_directories(fPath);
  }
  ~TempFolder() { fs::remove_all(fPath); }
};

VError LastErrorParameter(const StErrorContextInstaller& ctx, const char* name, VString& out) {
  VErrorBase* err = ctx.GetContext()->GetLastError();
  if (!err) return VE_OK;
  err->GetParameter(VString(name), out);
  return err->GetError();
}

}  // namespace

TEST(VComponentManager, InProgramCreatorAndMissingComponent) {
  StErrorContextInstaller ctx(false);
  EXPECT_EQ(VComponentManager::RetainComponent(FourCC("None")), nullptr);
  EXPECT_FALSE(VComponentManager::IsComponentAvailable(FourCC("None")));

  ASSERT_EQ(VComponentManager::RegisterComponentCreator(FourCC("InPg"), &CreateInProgram), VE_OK);
  VRefPtr<CComponent> c = AdoptRef(VComponentManager::RetainComponent(FourCC("InPg")));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->GetComponentType(), FourCC("InPg"));
  EXPECT_EQ(c->GetRefCount(), 1);

  // A creator that makes nothing gives none, without a crash.
  ASSERT_EQ(VComponentManager::RegisterComponentCreator(FourCC("Empt"), &CreateNothing), VE_OK);
  EXPECT_EQ(VComponentManager::RetainComponent(FourCC("Empt")), nullptr);

  VComponentManager::UnregisterComponentCreator(FourCC("InPg"));
  EXPECT_EQ(VComponentManager::RetainComponent(FourCC("InPg")), nullptr);

  EXPECT_EQ(VComponentManager::RegisterComponentCreator(0, &CreateInProgram), VE_INVALID_PARAMETER);
  EXPECT_EQ(VComponentManager::RegisterComponentCreator(FourCC("Null"), nullptr), VE_INVALID_PARAMETER);
  EXPECT_TRUE(ctx.GetContext()->Find(VE_INVALID_PARAMETER));
}

TEST(VComponentManager, LoadsComponentLibrariesFromAFolder) {
  StErrorContextInstaller ctx(false);
  TempFolder tmp;
  // The folder holds the test library twice (a file and a bundle folder), a stray text file
  // and a broken ".so": the broken one is skipped, the copies both register.
  fs::copy_file(Q7_TEST_COMPONENT_PATH, tmp.fPath / "test_component.so");
  fs::create_directories(tmp.fPath / "Other.bundle");
  fs::copy_file(Q7_TEST_COMPONENT_PATH, tmp.fPath / "Other.bundle" / "Other.so");
  std::ofstream(tmp.fPath / "readme.txt") << "not a library";
  std::ofstream(tmp.fPath / "broken.so") << "not an ELF object";

  EXPECT_EQ(VComponentManager::LoadComponentsFolder(VString(tmp.fPath.string())), 2);
  EXPECT_TRUE(ctx.GetContext()->Find(VE_LIBRARY_CANNOT_LOAD));
  // Loading again registers nothing new.
  EXPECT_EQ(VComponentManager::RegisterComponentLibrary(VString((tmp.fPath / "test_component.so").string())), VE_OK);

  VRefPtr<CComponent> t1 = AdoptRef(VComponentManager::RetainComponent(FourCC("Tst1")));
  ASSERT_TRUE(t1);
  EXPECT_EQ(t1->GetComponentType(), FourCC("Tst1"));
  // 'Tst2' is registered for group 'GRP2' only.
  EXPECT_EQ(VComponentManager::RetainComponent(FourCC("Tst2")), nullptr);
  VRefPtr<CComponent> t2 = AdoptRef(VComponentManager::RetainComponent(FourCC("Tst2"), FourCC("GRP2")));
  ASSERT_TRUE(t2);
  EXPECT_EQ(t2->GetComponentType(), FourCC("Tst2"));

  EXPECT_EQ(VComponentManager::LoadComponentsFolder(VString((tmp.fPath / "missing").string())), 0);
}

TEST(VLibrary, BindsEntriesAndReportsErrors) {
  StErrorContextInstaller ctx(false);
  VRefPtr<VLibrary> lib = AdoptRef(new VLibrary(VString(Q7_TEST_COMPONENT_PATH)));
  ASSERT_TRUE(lib->Load());
  EXPECT_NE(lib->GetProcAddress(VString("q7_component_main")), nullptr);

  EXPECT_EQ(lib->GetProcAddress(VString("no_such_entry")), nullptr);
  VString name, reason;
  EXPECT_EQ(LastErrorParameter(ctx, "name", name), VE_LIBRARY_ENTRY_NOT_FOUND);
  LastErrorParameter(ctx, "reason", reason);
  EXPECT_EQ(name, VString("no_such_entry"));
  EXPECT_FALSE(reason.IsEmpty());

  VRefPtr<VLibrary> missing = AdoptRef(new VLibrary(VString("/nonexistent/lib.so")));
  EXPECT_FALSE(missing->Load());
  EXPECT_EQ(ctx.GetLastError(), VE_FILE_NOT_FOUND);
  EXPECT_EQ(missing->GetProcAddress(VString("anything")), nullptr);

  TempFolder tmp;
  std::ofstream(tmp.fPath / "bad.so") << "garbage";
  VRefPtr<VLibrary> bad = AdoptRef(new VLibrary(VString((tmp.fPath / "bad.so").string())));
  EXPECT_FALSE(bad->Load());
  EXPECT_EQ(LastErrorParameter(ctx, "reason", reason), VE_LIBRARY_CANNOT_LOAD);
  EXPECT_FALSE(reason.IsEmpty());
}
