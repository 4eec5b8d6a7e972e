#include "platform/bedrock/files/VFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "FilesTestFolder.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFileKindTable.h"
#include "platform/bedrock/files/VFolder.h"

namespace vkit {
namespace {

class VFileTest : public ::testing::Test {
 protected:
  FilesTestFolder fTemp;
  StErrorContextInstaller fErrors{false, true};
};

TEST_F(VFileTest, CreateSizeContentAndDelete) {
  // A zero-size file, then names with spaces and non-ASCII characters.
  for (const char* name : {"empty.txt", "with space.txt", "r\xC3\xA9sum\xC3\xA9 \xE6\x97\xA5.txt"}) {
    VFile file(fTemp.File(name));
    EXPECT_FALSE(file.Exists());
    ASSERT_EQ(file.Create(), VE_OK) << name;
    EXPECT_TRUE(file.Exists());
    EXPECT_EQ(file.Create(), VE_FILE_ALREADY_EXISTS);
    sLONG8 size = -1;
    EXPECT_EQ(file.GetSize(&size), VE_OK);
    EXPECT_EQ(size, 0);
    VString text;
    EXPECT_EQ(file.GetContentAsString(text), VE_OK);
    EXPECT_TRUE(text.IsEmpty());
    VString content(name);
    ASSERT_EQ(file.SetContentAsString(content), VE_OK);
    EXPECT_EQ(file.GetContentAsString(text), VE_OK);
    EXPECT_EQ(text, content);
    EXPECT_EQ(file.Delete(), VE_OK);
    EXPECT_FALSE(file.Exists());
  }
}

TEST_F(VFileTest, FailuresPushErrorsWithThePath) {
  VFile missing(fTemp.File("missing.txt"));
  sLONG8 size;
  fErrors.Flush();
  EXPECT_EQ(missing.GetSize(&size), VE_FILE_NOT_FOUND);
  EXPECT_EQ(missing.Delete(), VE_FILE_NOT_FOUND);
  std::string bytes;
  EXPECT_EQ(missing.GetContent(bytes), VE_FILE_NOT_FOUND);
  ASSERT_EQ(fErrors.GetContext()->GetErrorCount(), 3u);
  VString path;
  ASSERT_TRUE(fErrors.GetContext()->GetLastError()->GetParameter(VString("path"), path));
  EXPECT_EQ(path, missing.GetPath().GetPath());
  EXPECT_EQ(fErrors.GetContext()->GetLastError()->GetNativeError(), ENOENT);
  // Bad UTF-8 is reported, the text still decoded.
  VFile bad(fTemp.File("bad.txt"));
  ASSERT_EQ(bad.SetContent("a\xFF" "b", 3), VE_OK);
  VString text;
  EXPECT_EQ(bad.GetContentAsString(text), VE_STRING_BAD_UTF8);
  EXPECT_EQ(text.GetLength(), 3);
  // Whole-content reads are bounded.
  EXPECT_EQ(bad.GetContent(bytes, 2), VE_STREAM_TOO_LARGE);
}

TEST_F(VFileTest, RenameMoveAndCopy) {
  VFile file(fTemp.File("a.txt"));
  ASSERT_EQ(file.SetContentAsString(VString("abc")), VE_OK);
  VFile* renamed = nullptr;
  ASSERT_EQ(file.Rename(VString("b.txt"), &renamed), VE_OK);
  std::unique_ptr<VFile, void (*)(VFile*)> holdRenamed(renamed, [](VFile* f) { f->Release(); });
  EXPECT_FALSE(file.Exists());
  EXPECT_TRUE(renamed->Exists());

  VFile other(fTemp.File("c.txt"));
  ASSERT_EQ(other.SetContentAsString(VString("other")), VE_OK);
  EXPECT_EQ(renamed->CopyTo(other.GetPath()), VE_FILE_ALREADY_EXISTS);
  EXPECT_EQ(renamed->CopyTo(other.GetPath(), nullptr, FCP_Overwrite), VE_OK);
  VString text;
  other.GetContentAsString(text);
  EXPECT_EQ(text, VString("abc"));
  // Copying a file onto itself never empties it.
  EXPECT_NE(renamed->CopyTo(renamed->GetPath(), nullptr, FCP_Overwrite), VE_OK);
  renamed->GetContentAsString(text);
  EXPECT_EQ(text, VString("abc"));

  VFolder sub(VFolder(fTemp.Root()), VString("sub"));
  ASSERT_EQ(sub.Create(), VE_OK);
  EXPECT_EQ(renamed->Move(sub.GetPath()), VE_OK);  // a folder destination keeps the name
  EXPECT_TRUE(VFile(sub, VString("b.txt")).Exists());
  EXPECT_EQ(other.Move(VFile(sub, VString("b.txt")).GetPath()), VE_FILE_ALREADY_EXISTS);
}

TEST_F(VFileTest, AliasesAreSymbolicLinks) {
  VFile target(fTemp.File("target.txt"));
  ASSERT_EQ(target.Create(), VE_OK);
  VFolder folder(VFolder(fTemp.Root()), VString("dir"));
  ASSERT_EQ(folder.Create(), VE_OK);
  ASSERT_EQ(symlink("target.txt", fTemp.File("rel").GetNativeUTF8().c_str()), 0);
  ASSERT_EQ(symlink("rel", fTemp.File("chain").GetNativeUTF8().c_str()), 0);
  ASSERT_EQ(symlink("dir/", fTemp.File("todir").GetNativeUTF8().c_str()), 0);
  ASSERT_EQ(symlink("nowhere", fTemp.File("dangling").GetNativeUTF8().c_str()), 0);
  ASSERT_EQ(symlink("loop2", fTemp.File("loop1").GetNativeUTF8().c_str()), 0);
  ASSERT_EQ(symlink("loop1", fTemp.File("loop2").GetNativeUTF8().c_str()), 0);

  struct Case {
    const char* name;
    VError error;
    const char* target;  // relative to the temporary folder
    bool isFolder;
  } cases[] = {
      {"rel", VE_OK, "target.txt", false},
      {"chain", VE_OK, "target.txt", false},
      {"todir", VE_OK, "dir/", true},
      {"dangling", VE_FILE_ALIAS_TO_MISSING, nullptr, false},
      {"loop1", VE_FILE_CANNOT_RESOLVE_ALIAS, nullptr, false},
      {"target.txt", VE_FILE_CANNOT_RESOLVE_ALIAS, nullptr, false},  // no alias
  };
  for (auto& c : cases) {
    VFile alias(fTemp.File(c.name));
    EXPECT_TRUE(alias.Exists()) << c.name;  // dangling aliases are files too
    EXPECT_EQ(alias.IsAliasFile(), c.error != VE_FILE_CANNOT_RESOLVE_ALIAS || c.name[0] == 'l') << c.name;
    VFile* file = nullptr;
    VFolder* dir = nullptr;
    EXPECT_EQ(alias.ResolveAlias(&file, &dir), c.error) << c.name;
    if (c.target) {
      VFilePath expected = fTemp.File(c.target);
      VFilePath got = c.isFolder ? (dir ? dir->GetPath() : VFilePath()) : (file ? file->GetPath() : VFilePath());
      EXPECT_EQ(got, expected) << c.name;
    } else {
      EXPECT_EQ(file, nullptr);
      EXPECT_EQ(dir, nullptr);
    }
    if (file) file->Release();
    if (dir) dir->Release();
  }
  // Deleting an alias leaves its target.
  EXPECT_EQ(VFile(fTemp.File("rel")).Delete(), VE_OK);
  EXPECT_TRUE(target.Exists());
}

TEST_F(VFileTest, KindsByExtension) {
  VFileKindTable::RegisterKind(VString("com.example.q7.structure-file"), {VString("Q7B")}, {VString("public.data")});
  EXPECT_TRUE(VFile(fTemp.File("Base.q7b")).ConformsTo(VString("com.example.q7.structure-file")));
  EXPECT_FALSE(VFile(fTemp.File("Base.q7d")).ConformsTo(VString("com.example.q7.structure-file")));
  EXPECT_TRUE(VFile(fTemp.File("page.HTML")).ConformsTo(VString("public.text")));
  EXPECT_TRUE(VFile(fTemp.File("x.bin")).ConformsTo(VString("public.data")));
  VFileKindTable::UnregisterKind(VString("com.example.q7.structure-file"));
}

TEST_F(VFileTest, FileDescReadsAndWritesAtPositions) {
  VFile file(fTemp.File("desc.bin"));
  VFileDesc* raw = nullptr;
  EXPECT_EQ(file.Open(FA_READ, &raw), VE_FILE_NOT_FOUND);  // must exist without the create option
  ASSERT_EQ(file.Open(FA_READ_WRITE, &raw, FO_CreateIfNotFound), VE_OK);
  std::unique_ptr<VFileDesc> desc(raw);
  ASSERT_EQ(desc->PutData("hello world", 11), VE_OK);
  ASSERT_EQ(desc->PutData("W", 1, 6), VE_OK);
  EXPECT_EQ(desc->GetPos(), 11);
  char buffer[16] = {};
  VSize read = 0;
  EXPECT_EQ(desc->GetData(buffer, 16, 0, &read), VE_STREAM_EOF);
  EXPECT_EQ(std::string(buffer, read), "hello World");
  ASSERT_EQ(desc->SetSize(5), VE_OK);
  sLONG8 size = 0;
  desc->GetSize(&size);
  EXPECT_EQ(size, 5);
  desc.reset();
  ASSERT_EQ(file.Open(FA_READ, &raw), VE_OK);
  desc.reset(raw);
  EXPECT_EQ(desc->PutData("x", 1), VE_FILE_CANNOT_WRITE);
}

}  // namespace
}  // namespace vkit
