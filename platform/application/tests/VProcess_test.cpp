#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/application/VApplication.h"
#include "platform/application/VFileKindManager.h"

using namespace vkit;

namespace {

// Records the order of the calls; parses with a given result.
class TraceApp : public VApplication {
 public:
  TraceApp(sLONG parseResult, sLONG runStatus) : fParseResult(parseResult), fRunStatus(runStatus) {}
  std::string fTrace;

 protected:
  sLONG DoParseCommandLine(VCommandLineParser& parser) override {
    fTrace += "parse ";
    bool flag = false;
    parser.AddOption(VString("flag"), 'f', VString("a flag"), &flag);
    sLONG parsed = parser.Parse();
    return parsed ? parsed : fParseResult;
  }
  void DoRun() override {
    fTrace += "run ";
    SetExitStatus(fRunStatus);
  }
  void DoQuit() override { fTrace += "quit"; }

 private:
  sLONG fParseResult, fRunStatus;
};

}  // namespace

TEST(VProcess, RunParsesRunsQuitsAndAnswersTheStatus) {
  struct Case {
    sLONG parseResult, runStatus;
    std::vector<VString> args;
    const char* trace;
    sLONG status;
  } cases[] = {
      {0, 0, {}, "parse run quit", 0},
      {0, 3, {VString("--flag")}, "parse run quit", 3},
      {2, 3, {}, "parse ", 0},                           // help or version printed
      {1, 3, {}, "parse ", 1},                           // parse error
      {7, 3, {}, "parse ", 1},                           // any other refusal
      {0, 3, {VString("--unknown-option")}, "parse ", 1},  // the parser's own error
  };
  for (auto& c : cases) {
    TraceApp app(c.parseResult, c.runStatus);
    ASSERT_EQ(VApplication::Get(), &app);
    ASSERT_TRUE(app.Init(700));
    app.SetCommandLine(c.args);
    testing::internal::CaptureStderr();
    sLONG status = app.Run();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(app.fTrace, c.trace);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(app.GetExitStatus(), c.status);
  }
  EXPECT_EQ(VProcess::Get(), nullptr);
  VProcess process;
  EXPECT_EQ(VApplication::Get(), nullptr);  // a process that is no application
  EXPECT_FALSE(process.GetVersion().IsEmpty());
  EXPECT_EQ(process.GetProductName(), VString("Q7"));
}

TEST(VProcess, FolderKindsInTheBuildTreeAndTheInstalledLayout) {
  TempFolder tmp;
  tmp.Write("src/resources/DTD/base.dtd", "<!ELEMENT base EMPTY>");
  tmp.Write("src/build/dev/CMakeCache.txt", "");
  tmp.Write("src/build/dev/app/q7", "");
  tmp.Write("inst/bin/q7", "");
  tmp.Write("inst/share/q7/resources/Shortcuts.xml", "<shortcuts/>");
  std::string root = tmp.Path().lexically_normal().string();
  if (root.back() == '/') root.pop_back();

  struct Case {
    const char* name;
    VProcessFolders folders;
    std::vector<std::pair<OsType, std::string>> expected;
  } cases[] = {
      {"build tree, found by walking up",
       VProcessFolders(VString((root + "/src/build/dev/app/q7").c_str()), VString()),
       {{kFolderExecutable, "/src/build/dev/app/"},
        {kFolderBundle, "/src/"},
        {kFolderResources, "/src/resources/"},
        {kFolderDTDs, "/src/resources/DTD/"},
        {kFolderXSDs, "/src/resources/XSD/"},
        {kFolderXSLs, "/src/resources/XSL/"},
        {kFolderNativeComponents, "/src/build/dev/components/"}}},
      {"build tree named by the build",
       VProcessFolders(VString((root + "/inst/q7").c_str()), VString((root + "/src").c_str())),
       {{kFolderResources, "/src/resources/"}, {kFolderExecutable, "/inst/"}}},
      {"installed",
       VProcessFolders(VString((root + "/inst/bin/q7").c_str()), VString((root + "/src").c_str())),
       {{kFolderExecutable, "/inst/bin/"},
        {kFolderBundle, "/inst/share/q7/"},
        {kFolderPropertyList, "/inst/share/q7/"},
        {kFolderResources, "/inst/share/q7/resources/"},
        {kFolderDTDs, "/inst/share/q7/resources/DTD/"},
        {kFolderNativeComponents, "/inst/lib/q7/components/"}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& [kind, path] : c.expected) {
      VRefPtr<VFolder> folder = AdoptRef(c.folders.RetainFolder(kind));
      ASSERT_TRUE(folder) << kind;
      VString p;
      EXPECT_EQ(folder->GetPath(p, FPS_POSIX).ToUTF8(), root + path);
    }
    EXPECT_FALSE(AdoptRef(c.folders.RetainFolder(FourCC("XXXX"))));
  }

  VProcess process;
  process.SetFolders(cases[2].folders);
  VRefPtr<VFile> file = AdoptRef(process.RetainFile(kFolderResources, VString("Shortcuts.xml")));
  EXPECT_TRUE(file);
  for (const char* missing : {"Missing.xml", "../resources/Shortcuts.xml", ".."})
    EXPECT_FALSE(AdoptRef(process.RetainFile(kFolderResources, VString(missing)))) << missing;
}

TEST(VProcess, TheTestProgramFindsTheSourceResources) {
  // The test program runs in the build tree: its resources are the source tree's.
  const VProcessFolders& folders = VProcessFolders::GetForCurrentProcess();
  EXPECT_FALSE(folders.IsInstalled());
  VRefPtr<VFolder> resources = AdoptRef(folders.RetainFolder(kFolderResources));
  ASSERT_TRUE(resources);
  VString path;
  EXPECT_EQ(resources->GetPath(path, FPS_POSIX).ToUTF8(),
            (std::filesystem::path(Q7_SOURCE_DIR) / "resources").lexically_normal().string() + "/");
  EXPECT_TRUE(resources->Exists());
}

TEST(VFileKindManager, KindsByExtensionAndConformance) {
  VFileKindManager& kinds = VFileKindManager::Get();
  kinds.RegisterFileKind(VString("org.q7.structure"), VString("Q7 structure"), {VString("q7base"), VString(".Q7B")},
                         {VString("org.q7.document")});
  kinds.RegisterFileKind(VString("org.q7.document"), VString(), {}, {VString("public.data")});
  EXPECT_TRUE(kinds.IsKnownKind(VString("org.q7.structure")));
  EXPECT_EQ(kinds.GetDescription(VString("org.q7.structure")), VString("Q7 structure"));
  EXPECT_EQ(kinds.GetDescription(VString("org.q7.document")), VString("org.q7.document"));
  std::vector<VString> ids;
  kinds.GetFileKindsForExtension(VString(".q7B"), ids);
  EXPECT_EQ(ids, std::vector<VString>{VString("org.q7.structure")});
  EXPECT_TRUE(kinds.ConformsTo(VString("org.q7.structure"), VString("org.q7.document")));
  EXPECT_FALSE(kinds.ConformsTo(VString("org.q7.document"), VString("org.q7.structure")));
  EXPECT_TRUE(kinds.FileConformsTo(VFile(VString("/x/App.Q7BASE"), FPS_POSIX), VString("org.q7.document")));
  EXPECT_FALSE(kinds.FileConformsTo(VFile(VString("/x/App.txt"), FPS_POSIX), VString("org.q7.document")));
  VString ext;
  EXPECT_TRUE(kinds.GetPreferredExtension(VString("org.q7.structure"), ext));
  EXPECT_EQ(ext, VString("q7base"));
  kinds.UnregisterFileKind(VString("org.q7.structure"));
  EXPECT_FALSE(kinds.IsKnownKind(VString("org.q7.structure")));
}
