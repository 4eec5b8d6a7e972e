#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>

#include "ArgumentsTestSupport.h"
#include "dialogs/IQ7FileDialogs.h"
#include "language/engine/arguments/CharsetArguments.h"
#include "language/engine/arguments/FileArguments.h"
#include "language/engine/arguments/LanguagePaths.h"
#include "language/engine/arguments/MountedVolumes.h"
#include "platform/application/VFileKindManager.h"
#include "platform/bedrock/text/VTextConverters.h"

namespace q7::test {
namespace {

// Dialogs that answer as a user would: a file, or a cancel (empty path).
class Dialogs : public IQ7FileDialogs {
 public:
  vkit::VFilePath fAnswer;
  vkit::uLONG fOptions = 0;
  int fCalls = 0;
  bool ChooseFileToOpen(const vkit::VString&, vkit::uLONG options, WindowRef, vkit::VFilePath& out) override {
    ++fCalls;
    fOptions = options;
    out = fAnswer;
    return fAnswer.IsValid();
  }
  bool ChooseFileToSave(const vkit::VString&, WindowRef, vkit::VFilePath& out) override {
    ++fCalls;
    out = fAnswer;
    return fAnswer.IsValid();
  }
};

// A database folder in a temporary folder: Notes.txt, Report.rpt, Sub/Inner.txt, and a
// sibling file outside it.
class FileArguments : public DatabaseArgumentTest {
 protected:
  FileArguments() {
    char pattern[] = "/tmp/q7argsXXXXXX";
    const char* made = mkdtemp(pattern);
    fTop = vkit::VFilePath(vkit::VString(std::string(made ? made : "/tmp") + "/"));
    fBase = vkit::VFilePath(fTop, vkit::VString("Base/"), vkit::FPS_POSIX);
    vkit::VFolder(fBase).Create();
    vkit::VFolder(vkit::VFilePath(fBase, vkit::VString("Sub/"), vkit::FPS_POSIX)).Create();
    for (const char* name : {"Notes.txt", "Report.rpt", "Sub/Inner.txt"}) Touch(fBase, name);
    Touch(fTop, "Outside.txt");
    fDatabase->fFolder = fBase;
    vkit::VFileKindManager::Get().RegisterFileKind("com.example.q7.report", "Report", {"rpt"});
    IQ7FileDialogs::Install(&fDialogs);
  }
  ~FileArguments() override {
    IQ7FileDialogs::Install(nullptr);
    vkit::VFileKindManager::Get().UnregisterFileKind("com.example.q7.report");
    vkit::VFolder(fTop).Delete(true);
  }
  static void Touch(const vkit::VFilePath& folder, const char* relative) {
    vkit::VFile(vkit::VFilePath(folder, vkit::VString(relative), vkit::FPS_POSIX)).Create(vkit::FCR_Overwrite);
  }
  std::string Posix(const char* relative) {
    return vkit::VFilePath(fBase, vkit::VString(relative), vkit::FPS_POSIX).GetPath().ToUTF8();
  }
  static std::string PathOf(vkit::VFile* file) { return file ? file->GetPath().GetPath().ToUTF8() : "<null>"; }
  static std::string PathOf(vkit::VFolder* folder) { return folder ? folder->GetPath().GetPath().ToUTF8() : "<null>"; }

  vkit::VFilePath fTop, fBase;
  Dialogs fDialogs;
};

TEST_F(FileArguments, LanguagePathsAreRelativeToTheDatabaseFolder) {
  struct Case {
    const char* path;
    bool relative;
  };
  for (const Case& c : {Case{"", false}, Case{":Notes.txt", true}, Case{"Notes.txt", true}, Case{"tmp:Notes.txt", false},
                        Case{"/tmp/Notes.txt", false}, Case{":Sub:Inner.txt", true}}) {
    EXPECT_EQ(IsQ7LanguageRelativePath(vkit::VString(c.path)), c.relative) << c.path;
  }
  const VQ7Database* db = fDatabase.Get();
  const std::string system = fBase.GetSystemPath().ToUTF8();  // "tmp:q7args…:Base:"
  struct Conversion {
    std::string path;
    bool isFolder;
    std::string expected;
  };
  const Conversion conversions[] = {
      {"Notes.txt", false, Posix("Notes.txt")},
      {":Notes.txt", false, Posix("Notes.txt")},
      {":Sub:Inner.txt", false, Posix("Sub/Inner.txt")},
      {"Sub", true, Posix("Sub/")},
      {":Sub:", false, Posix("Sub/")},
      {system + "Notes.txt", false, Posix("Notes.txt")},     // a full path in the system form
      {system + "Sub", true, Posix("Sub/")},
      {Posix("Notes.txt"), false, Posix("Notes.txt")},       // a native full path
      {":Sub::Notes.txt", false, Posix("Notes.txt")},       // climbing inside the folder
      {"::Outside.txt", false, ""},                           // never above it
      {":Sub:::Outside.txt", false, ""},
      {"", false, ""},
  };
  for (const Conversion& c : conversions) {
    vkit::VFilePath out;
    GetVFilePathFromLanguagePath(db, vkit::VString(c.path), out, c.isFolder);
    EXPECT_EQ(out.GetPath().ToUTF8(), c.expected) << c.path;
  }
  // Without a database folder a relative path names nothing; a full one still does.
  fDatabase->fFolder.Clear();
  vkit::VFilePath out;
  GetVFilePathFromLanguagePath(db, vkit::VString("Notes.txt"), out, false);
  EXPECT_TRUE(out.IsEmpty());
  GetVFilePathFromLanguagePath(db, vkit::VString(system + "Notes.txt"), out, false);
  EXPECT_EQ(out.GetPath().ToUTF8(), Posix("Notes.txt"));
}

TEST_F(FileArguments, FileOrFolderLookupDropsOneFinalPeriod) {
  struct Case {
    const char* path;
    bool found;
    const char* file;
    const char* folder;
    const char* textAfter;
  };
  const Case cases[] = {
      {"Sub", true, nullptr, "Sub/", "Sub"},
      {":Sub:", true, nullptr, "Sub/", ":Sub:"},
      {"Notes.txt", true, "Notes.txt", nullptr, "Notes.txt"},
      {"Notes.txt.", true, "Notes.txt", nullptr, "Notes.txt"},
      {"Notes.txt..", false, nullptr, nullptr, "Notes.txt."},
      {"Notes.txt:", false, nullptr, nullptr, "Notes.txt:"},
      {"Missing", false, nullptr, nullptr, "Missing"},
  };
  for (const Case& c : cases) {
    vkit::VString text(c.path);
    vkit::VFile* file = nullptr;
    vkit::VFolder* folder = nullptr;
    EXPECT_EQ(RetainVFileOrVFolderFromQ7LanguagePath(fDatabase.Get(), text, &file, &folder), c.found) << c.path;
    EXPECT_EQ(PathOf(file), c.file ? Posix(c.file) : "<null>") << c.path;
    EXPECT_EQ(PathOf(folder), c.folder ? Posix(c.folder) : "<null>") << c.path;
    EXPECT_EQ(text.ToUTF8(), c.textAfter);
    if (file) file->Release();
    if (folder) folder->Release();
  }
}

TEST_F(FileArguments, FileAndFolderArgumentsReportWhatIsMissing) {
  Call call(&fFrame);
  call.Value(Text("Notes.txt.")).Value(Text("Missing.txt")).Value(Text("Sub")).Value(Text("Nope")).Value(Long(3))
      .Value(Text("::Outside.txt"));
  vkit::VFile* file = nullptr;
  EXPECT_TRUE(RetainVFileParam(call.Get(), 1, true, &file));
  EXPECT_EQ(PathOf(file), Posix("Notes.txt"));
  file->Release();
  // A missing file: -43, and the object (that does not exist) is still handed over.
  EXPECT_FALSE(RetainVFileParam(call.Get(), 2, true, &file));
  EXPECT_EQ(TakeError(), kErrQ7_FileNotFound);
  EXPECT_EQ(PathOf(file), Posix("Missing.txt"));
  file->Release();
  EXPECT_TRUE(RetainVFileParam(call.Get(), 2, false, &file));
  file->Release();
  EXPECT_EQ(TakeError(), 0);
  // Out of the database folder: nothing.
  EXPECT_FALSE(RetainVFileParam(call.Get(), 6, true, &file));
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(TakeError(), kErrQ7_FileNotFound);
  // A number is not a path.
  EXPECT_FALSE(RetainVFileParam(call.Get(), 5, true, &file));
  EXPECT_EQ(TakeError(), 8);

  vkit::VFolder* folder = nullptr;
  EXPECT_TRUE(RetainVFolderParam(call.Get(), 3, false, true, &folder));
  EXPECT_EQ(PathOf(folder), Posix("Sub/"));
  folder->Release();
  EXPECT_FALSE(RetainVFolderParam(call.Get(), 4, false, true, &folder));
  EXPECT_EQ(TakeError(), kErrQ7_FolderNotFound);
  EXPECT_EQ(PathOf(folder), Posix("Nope/"));
  folder->Release();
}

TEST_F(FileArguments, AVolumeNameNamesTheVolumeRoot) {
  vkit::VString name;
  vkit::VFilePath root;
  if (!GetMountedVolume(1, name, root)) GTEST_SKIP() << "no mounted volume besides the root";
  Call call(&fFrame);
  call.Value(Text(name.ToUTF8().c_str()));
  vkit::VFolder* folder = nullptr;
  EXPECT_TRUE(RetainVFolderParam(call.Get(), 1, true, true, &folder));
  EXPECT_EQ(PathOf(folder), root.GetPath().ToUTF8());
  if (folder) folder->Release();
}

TEST_F(FileArguments, EmptyPathsAskTheUserAndSetDocument) {
  Call call(&fFrame);
  call.Value(Text("")).Value(Text("Report")).Value(Text("Gone")).Value(Text("Out"));
  vkit::VFile* file = nullptr;
  // Cancelled: no file, no error, Document empty.
  fContext.SetDocumentVariable("before");
  EXPECT_FALSE(RetainVFileParam_WithGetDialog(call.Get(), 1, "com.example.q7.report", true, &file, false, true));
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(fDialogs.fOptions, IQ7FileDialogs::kOptionPackages);
  EXPECT_EQ(Document(), "");
  EXPECT_EQ(TakeError(), 0);
  // Chosen.
  fDialogs.fAnswer = vkit::VFilePath(vkit::VString(Posix("Notes.txt")));
  EXPECT_TRUE(RetainVFileParam_WithGetDialog(call.Get(), 1, "com.example.q7.report", true, &file, false, false));
  EXPECT_EQ(Document(), Posix("Notes.txt"));
  file->Release();
  // A name without extension gets the kind's preferred one when that file exists.
  EXPECT_TRUE(RetainVFileParam_WithGetDialog(call.Get(), 2, "com.example.q7.report", true, &file, false, false));
  EXPECT_EQ(PathOf(file), Posix("Report.rpt"));
  file->Release();
  EXPECT_FALSE(RetainVFileParam_WithGetDialog(call.Get(), 3, "com.example.q7.report", true, &file, false, false));
  EXPECT_EQ(TakeError(), kErrQ7_FileNotFound);
  if (file) file->Release();
  // Optional and missing: the dialog.
  const int calls = fDialogs.fCalls;
  EXPECT_TRUE(RetainVFileParam_WithGetDialog(call.Get(), 9, "", true, &file, true, false));
  EXPECT_EQ(fDialogs.fCalls, calls + 1);
  file->Release();
  // Saving: the extension added, or the dialog's answer.
  EXPECT_TRUE(RetainVFileParam_WithPutDialog(call.Get(), 4, "com.example.q7.report", true, &file));
  EXPECT_EQ(PathOf(file), Posix("Out.rpt"));
  EXPECT_EQ(Document(), Posix("Out.rpt"));
  file->Release();
  fDialogs.fAnswer.Clear();
  EXPECT_FALSE(RetainVFileParam_WithPutDialog(call.Get(), 1, "com.example.q7.report", true, &file));
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(Document(), "");
}

TEST_F(FileArguments, FileURLsBecomeFiles) {
  const std::string notes = Posix("Notes.txt");
  std::string escaped = "file://";
  for (char ch : notes) escaped += ch == '.' ? std::string("%2E") : std::string(1, ch);
  Call call(&fFrame);
  call.Value(Text(escaped.c_str())).Value(Text("http://example.com/a")).Value(Text(notes.c_str()));
  vkit::VString url("x");
  vkit::VFile* file = nullptr;
  EXPECT_TRUE(RetainVFileOrURLParam(call.Get(), 1, url, &file));
  EXPECT_TRUE(url.IsEmpty());
  EXPECT_EQ(PathOf(file), notes);
  file->Release();
  EXPECT_FALSE(RetainVFileOrURLParam(call.Get(), 2, url, &file));
  EXPECT_EQ(url.ToUTF8(), "http://example.com/a");
  EXPECT_EQ(file, nullptr);
  EXPECT_TRUE(RetainVFileOrURLParam(call.Get(), 3, url, &file));
  file->Release();
}

TEST_F(FileArguments, CharacterSetsAndLineEndings) {
  Call call(&fFrame);
  call.Value(Text("utf-8")).Value(Long(106)).Value(Long(vkit::VTC_UTF_16_BIGENDIAN)).Value(Text("no-such-set"))
      .Value(Long(0)).Value(Long(5)).Value(Long(-1)).Value(Long(1)).Value(Long(2)).Value(Long(4));
  EXPECT_EQ(GetCharsetParameter(call.Get(), 1), vkit::VTC_UTF_8);
  EXPECT_EQ(GetCharsetParameter(call.Get(), 2), vkit::VTC_UTF_8);  // by MIBenum
  EXPECT_EQ(GetCharsetParameter(call.Get(), 4), vkit::VTC_UNKNOWN);
  const sLONG modes[] = {1, 1, 1, 3, 2, 4};
  for (sLONG i = 0; i < 6; ++i) EXPECT_EQ(GetCarriageReturnModeParameter(call.Get(), 5 + i), modes[i]) << i;
  const uint8_t utf8[] = {0xEF, 0xBB, 0xBF, 'a'};
  const uint8_t utf16le[] = {0xFF, 0xFE, 'a', 0};
  vkit::CharSet set = vkit::VTC_UTF_8;
  EXPECT_EQ(GetBOMSizeIfUnicodeAndAdjustCharSet(set, utf8, 4), 3);
  set = vkit::VTC_UTF_16_BIGENDIAN;
  EXPECT_EQ(GetBOMSizeIfUnicodeAndAdjustCharSet(set, utf16le, 4), 2);
  EXPECT_EQ(set, vkit::VTC_UTF_16_SMALLENDIAN);
  set = vkit::VTC_US_ASCII;
  EXPECT_EQ(GetBOMSizeIfUnicodeAndAdjustCharSet(set, utf8, 4), 0);
  EXPECT_EQ(set, vkit::VTC_US_ASCII);
}

}  // namespace
}  // namespace q7::test
