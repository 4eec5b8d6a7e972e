// The database object over a real structure: stored properties that outlive a reopening,
// the deletion of methods and forms with their resources, the open steps that read the
// parameters record and the catalogues, and the names it makes.
#include <gtest/gtest.h>

#include "database/VQ7StructureDatabase.h"
#include "database/tests/DatabaseTestSupport.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/DBQ7BagKeys.h"

namespace q7::test {

using namespace vkit;

namespace {

VRefPtr<CDBQ7Base> OpenBase(const std::string& path) {
  VRefPtr<CDBQ7Manager> engine = AdoptRef(CDBQ7Manager::RetainManager());
  return AdoptRef(engine->OpenBase(path, 0));
}

class StructureDatabase : public StructureContainer {};

}  // namespace

TEST(StructureDatabaseProperties, StoredPropertiesOutliveTheStructure) {
  TempFolder folder;
  const std::string path = folder / "props.Q7B";
  {
    VRefPtr<CDBQ7Manager> engine = AdoptRef(CDBQ7Manager::RetainManager());
    VRefPtr<CDBQ7Base> base = AdoptRef(engine->CreateBase(path, 0));
    ASSERT_TRUE(base);
    VQ7StructureDatabase db(EDatabaseKind::Application, VString("app.Q7B"), nullptr, base.Get());
    // Defaults of a structure that never stored anything.
    EXPECT_TRUE(db.ContainsValidSourceCode());
    EXPECT_FALSE(db.ContainsValidCompiledCode(kCodeArch_64));
    EXPECT_FALSE(db.GetStructJournalFlagEnabled());
    ECompilerLastOpeningMode mode = kLastOpening_Compiled;
    EXPECT_EQ(0, db.GetType(&mode));
    EXPECT_EQ(kLastOpening_Interpreted, mode);

    // A stamp at its greatest value wraps to 1, never 0.
    VRefPtr<VValueBag> bag = AdoptRef(db.CopyExtraProperties());
    DBQ7BagKeys::source_code_stamp.Set(bag.Get(), sLONG(0xFFFFFFFF));
    db.SetExtraProperties(bag.Get());
    db.InvalidateCompiledCode();
    EXPECT_EQ(1u, db.GetSourceCodeStamp());
    db.InvalidateCompiledCode();
    db.SetCompiledCodeStamps(2, false, true);
    db.SetLastOpeningMode(kLastOpening_Compiled);
    db.SetStructJournalFlagEnabled(true);
    db.SetStructJournalFlagEnabled(true);
    base->Close();
  }
  VRefPtr<CDBQ7Base> base = OpenBase(path);
  ASSERT_TRUE(base);
  VQ7StructureDatabase db(EDatabaseKind::Application, VString("app.Q7B"), nullptr, base.Get());
  EXPECT_EQ(2u, db.GetSourceCodeStamp());
  EXPECT_TRUE(db.ContainsValidCompiledCode(kCodeArch_64));
  EXPECT_FALSE(db.ContainsValidCompiledCode(kCodeArch_32));
  EXPECT_FALSE(db.ContainsValidCompiledCode(ECompiledCodeArch(7)));
  ECompilerLastOpeningMode mode = kLastOpening_Interpreted;
  EXPECT_EQ(2, db.GetType(&mode));
  EXPECT_EQ(kLastOpening_Compiled, mode);
  EXPECT_TRUE(db.GetStructJournalFlagEnabled());
  VRefPtr<VValueBag> stored = AdoptRef(db.RetainExtraProperties());
  EXPECT_EQ(1, stored->GetElementsCount(VString("journal_file")));
  base->Close();
}

TEST(StructureDatabaseTypes, TypeFromBag) {
  ECompilerLastOpeningMode mode = kLastOpening_Compiled;
  EXPECT_EQ(0, VQ7StructureDatabase::GetDatabaseTypeFromBag(nullptr, &mode));
  EXPECT_EQ(kLastOpening_Interpreted, mode);
  VValueBag noSource;
  DBQ7BagKeys::source_code_available.Set(&noSource, false);
  EXPECT_EQ(1, VQ7StructureDatabase::GetDatabaseTypeFromBag(&noSource, &mode));
  EXPECT_EQ(kLastOpening_Compiled, mode);
  VValueBag only32;
  DBQ7BagKeys::source_code_stamp.Set(&only32, 5);
  DBQ7BagKeys::intel_code_stamp.Set(&only32, 5);
  EXPECT_EQ(0, VQ7StructureDatabase::GetDatabaseTypeFromBag(&only32, &mode));
  // Without an engine base nothing is stored and the defaults are read.
  VQ7StructureDatabase none(EDatabaseKind::Application, VString("x.Q7B"), nullptr, nullptr);
  none.InvalidateCompiledCode();
  EXPECT_EQ(0u, none.GetSourceCodeStamp());
  EXPECT_FALSE(none.IsStructureFileOpener());
  VRefPtr<VValueBag> copy = AdoptRef(none.CopyExtraProperties());
  EXPECT_TRUE(copy && copy->IsEmpty());
}

TEST_F(StructureDatabase, OpenStepsAndDeletion) {
  Put(VQ7ParamRecord::kType, 0, FixtureBytes("prq7_sound.bin"));
  Put(VMethodList::kType, 0, FixtureBytes("tpq7_little.bin"));
  Put(VFormList::kType, 500, FixtureBytes("tfq7_little.bin"));  // the project forms the record names
  Put(VFormList::kType, 1002, FixtureBytes("tfq7_little.bin"));  // table 2's forms
  const std::vector<uint8_t> dbpr = {0, 0, 0, 0, 3, 0, 0, 0};  // database method 2 is method 3
  Put(FourCC("DBPR"), 0, dbpr);
  for (sLONG id : {1, 2, 3}) Put(FourCC("CCQ7"), id, {1});
  Put(FourCC("CCHE"), 2, {1});
  const OsType formTypes[] = {FourCC("FOQ7"), FourCC("LAYc"), FourCC("FOHE"), FourCC("PSQ7")};
  for (OsType type : formTypes) Put(type, 10, {1});
  Put(FourCC("CCQ7"), 100, {1});

  VQ7StructureDatabase db(EDatabaseKind::Application, VString("app.Q7B"), fContainer.get(), nullptr);
  ASSERT_TRUE(db._Init_Param());
  ASSERT_TRUE(db._Init_MethodList());
  ASSERT_TRUE(db._Init_FormLists());
  ASSERT_TRUE(db._Init_DatabaseMethods());
  EXPECT_EQ(5, db.GetTriggerMethodID(2));
  EXPECT_EQ(0, db.GetTriggerMethodID(4));
  EXPECT_EQ(3, db.GetDatabaseMethodID(2));
  EXPECT_FALSE(db.IsDatabaseMethodDefined(1));
  EXPECT_FALSE(db.IsDatabaseMethodDefined(17));
  EXPECT_EQ(2, db.GetDatabaseMethodIndex(3));
  EXPECT_EQ(2, db.GetMethodIDFromName(VString("ECRIRE")));
  EXPECT_EQ(11, db.GetFormIDFromName(0, VString("List")));
  EXPECT_EQ(11, db.GetFormIDFromName(2, VString("List")));
  EXPECT_EQ(0, db.GetFormIDFromName(3, VString("List")));

  // A method goes with its code and comment; a missing one is refused.
  EXPECT_TRUE(db.DeleteProjectMethod(2));
  EXPECT_FALSE(fContainer->FindID(FourCC("CCQ7"), 2));
  EXPECT_FALSE(fContainer->FindID(FourCC("CCHE"), 2));
  EXPECT_EQ(0, db.GetMethodIDFromName(VString("Ecrire")));
  EXPECT_FALSE(db.DeleteProjectMethod(2));
  EXPECT_TRUE(db._DeleteCCQ7(0));
  // A form goes with its stored form, layout, help, print settings and method.
  EXPECT_TRUE(db.DeleteForm(0, 10));
  for (OsType type : formTypes) EXPECT_FALSE(fContainer->FindID(type, 10)) << type;
  EXPECT_FALSE(fContainer->FindID(FourCC("CCQ7"), 100));
  EXPECT_EQ(0, db.GetFormIDFromName(0, VString("Input")));
  EXPECT_FALSE(db.DeleteForm(0, 10));

  // A parameters edit writes both the record and its safety copy.
  VQ7ParamRecord* record = db.BeginEditParam();
  ASSERT_TRUE(record);
  EXPECT_FALSE(db.BeginEditParam());  // one edit at a time
  record->SetVersion(23);
  record->SetTriggerMethodID(2, 77);
  ASSERT_TRUE(db.EndEditParam(true));
  EXPECT_TRUE(SameAsFixture(Get(VQ7ParamRecord::kType, 1), "prq7_edited.bin", fFolder));
  EXPECT_TRUE(db.SetParamVersion(22));
  EXPECT_EQ(22, VQ7ParamRecord(Get(VQ7ParamRecord::kType, 0)).GetVersion());
}

TEST_F(StructureDatabase, ShellView) {
  Put(VQ7ParamRecord::kType, 0, FixtureBytes("prq7_sound.bin"));
  VQ7StructureDatabase host(EDatabaseKind::Application, VString("app.Q7B"), fContainer.get(), nullptr);
  VQ7StructureDatabase component(EDatabaseKind::Component, VString("c.Q7B"), nullptr, nullptr);
  host.AddComponent(&component);
  IQ7ShellDatabase* view = host.GetShellView();
  EXPECT_FALSE(view->HasParameters());
  ASSERT_TRUE(host._Init_Param());
  EXPECT_TRUE(view->HasParameters());
  EXPECT_EQ(0, view->GetStructureVersion());  // bytes 8-11 of the fixture
  VFilePath file;
  EXPECT_FALSE(view->GetStructureFilePath(file));
  host.SetStructureFile(VFilePath(VString("/srv/app/app.Q7B"), FPS_POSIX));
  host.SetDataFile(VFilePath(VString("/srv/data/app.Q7D"), FPS_POSIX));
  EXPECT_TRUE(view->GetStructureFilePath(file));
  EXPECT_EQ(VString("/srv/app/app.Q7B"), file.GetPosixPath());
  EXPECT_TRUE(view->GetDataFilePath(file));
  VFilePath folder;
  EXPECT_TRUE(host.GetStructureFolder(folder));
  EXPECT_EQ(VString("/srv/app/"), folder.GetPosixPath());
  IQ7ShellDatabase* componentView = component.GetShellView();
  EXPECT_TRUE(componentView->IsComponent());
  EXPECT_EQ(view, componentView->GetHostDatabase());
  EXPECT_EQ(view, componentView->GetHostDatabase_application());
  EXPECT_EQ(view, view->GetHostDatabase());
  VString name;
  componentView->GetName(name, true);
  EXPECT_EQ(VString("c"), name);
}

TEST_F(StructureDatabase, ComponentsNeedAKnownVersion) {
  for (sLONG version : {16, 17, 23, 24}) {
    VQ7ParamRecord record(FixtureBytes("prq7_sound.bin"));
    record.SetVersion(version);
    Put(VQ7ParamRecord::kType, 0, record.GetBytes());
    VQ7StructureDatabase component(EDatabaseKind::Component, VString("c.Q7B"), fContainer.get(), nullptr);
    StErrorContextInstaller errors(false);
    EXPECT_EQ(version >= 17 && version <= 23, component._Init_Param()) << version;
  }
}

TEST(StructureDatabaseServices, MailboxesPatchesFileSystemsAndParamScopes) {
  VQ7StructureDatabase db(EDatabaseKind::Application, VString("app.Q7B"), nullptr, nullptr);
  db.CreateSignalMail(VString("progress"));
  db.CreateSignalMail(VString());
  std::vector<std::string> received;
  auto listen = [&](const char* box) {
    db.GetSignalMail(VString(box))->Connect([&received, box](VQ7StructureDatabase*, VRefPtr<VValueBag> bag) {
      VString value;
      bag->GetString(VString("value"), value);
      received.push_back(std::string(box) + ":" + value.ToUTF8());
    });
  };
  listen("progress");
  listen("");
  EXPECT_EQ(nullptr, db.GetSignalMail(VString("none")));
  VRefPtr<VValueBag> bag = AdoptRef(new VValueBag);
  bag->SetString(VString("kind"), VString("progress"));
  bag->SetString(VString("value"), VString("1"));
  db.PostSignalMail(bag.Get());
  VRefPtr<VValueBag> noKind = AdoptRef(new VValueBag);
  noKind->SetString(VString("value"), VString("2"));
  db.PostSignalMail(noKind.Get());  // the mailbox of the empty name
  bag->SetString(VString("kind"), VString("nobody"));
  db.PostSignalMail(bag.Get());  // dropped
  EXPECT_EQ((std::vector<std::string>{"progress:1", ":2"}), received);

  static int calls = 0;
  VQ7StructureDatabase::ProjectMethodPatch patch = [](void*) { ++calls; };
  db.RegisterProjectMethodPatch(VString("C_LOGIN"), patch);
  ASSERT_EQ(patch, db.GetProjectMethodPatch(VString("C_LOGIN")));
  EXPECT_EQ(nullptr, db.GetProjectMethodPatch(VString("c_login")));  // exact text
  db.RegisterProjectMethodPatch(VString("C_LOGIN"), nullptr);
  EXPECT_EQ(nullptr, db.GetProjectMethodPatch(VString("C_LOGIN")));

  EXPECT_TRUE(db._Init_FileSystems(VFilePath(VString("/srv/app/Resources/"), FPS_POSIX),
                                   VFilePath(VString("/srv/data/app.Q7D"), FPS_POSIX)));
  EXPECT_EQ(VString("/srv/app/Resources/"), db.GetFileSystemRoot(VString("RESOURCES")).GetPosixPath());
  EXPECT_EQ(VString("/srv/data/"), db.GetFileSystemRoot(VString("DATA")).GetPosixPath());
  EXPECT_FALSE(db.GetFileSystemRoot(VString("OTHER")).IsValid());
  EXPECT_EQ(0xFFFFFFFEu, db.GetDefaultDialectCode());
  EXPECT_FALSE(db.SetLocalizationLanguage(0x040C));
}

TEST_F(StructureDatabase, ParamEditScopes) {
  Put(VQ7ParamRecord::kType, 0, FixtureBytes("prq7_sound.bin"));
  VQ7StructureDatabase db(EDatabaseKind::Application, VString("app.Q7B"), fContainer.get(), nullptr);
  ASSERT_TRUE(db._Init_Param());
  {
    StParamEdit edit(&db);
    ASSERT_TRUE(edit.Get());
    StParamEdit refused(&db);  // one edit at a time: nothing to write at its end
    EXPECT_FALSE(refused.Get());
    edit.Get()->SetVersion(23);
  }
  EXPECT_EQ(23, VQ7ParamRecord(Get(VQ7ParamRecord::kType, 0)).GetVersion());
  {
    StParamEdit edit(&db);
    edit.Get()->SetVersion(17);
    EXPECT_TRUE(edit.Flush(false));
  }
  EXPECT_EQ(23, VQ7ParamRecord(Get(VQ7ParamRecord::kType, 0)).GetVersion());
  EXPECT_EQ(23, db.GetParam().GetVersion());  // an edit not written leaves nothing in memory
  EXPECT_FALSE(db.IsEditingParam());
}

TEST(StructureDatabaseNames, ExtensionsAndGeometryFiles) {
  const std::pair<const char*, const char*> names[] = {
      {"Shop.Q7B", "Shop"}, {"Shop.q7b", "Shop"}, {"Shop.Q7C", "Shop"}, {"Shop.txt", "Shop.txt"}, {"", ""}, {".Q7B", ".Q7B"}};
  for (const auto& [in, out] : names) {
    VString name(in);
    VQ7StructureDatabase::_RemoveStructureExtension(name);
    EXPECT_EQ(VString(out), name) << in;
  }
  VQ7StructureDatabase db(EDatabaseKind::Application, VString("app.Q7B"), nullptr, nullptr);
  const VFilePath prefs(VString("/tmp/prefs/"), FPS_POSIX);
  const VString table("../Cli/ents"), form("..");
  EXPECT_EQ(VString("/tmp/prefs/[tableForm]..%2FCli%2Fents/%2E%2E.json"),
            db.GetUserGeometryFileForForm(prefs, &table, form).GetPosixPath());
  EXPECT_EQ(VString("/tmp/prefs/[projectForm]/In%5Cput%00.json"),
            db.GetUserGeometryFileForForm(prefs, nullptr, VString(u"In\\put\0", 7)).GetPosixPath());
  EXPECT_TRUE(db.GetUserGeometryFileForForm(VFilePath(), nullptr, form).IsEmpty());
}

}  // namespace q7::test
