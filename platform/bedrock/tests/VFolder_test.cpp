#include "platform/bedrock/files/VFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "FilesTestFolder.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFileIterator.h"
#include "platform/bedrock/files/VFolderIterator.h"

namespace vkit {
namespace {

class VFolderTest : public ::testing::Test {
 protected:
  // root/ a.txt .hidden sub/ (b.txt deep/ (c.txt)) link -> sub
  void MakeTree() {
    VFolder deep(fTemp.File("sub/deep/"));
    ASSERT_EQ(deep.CreateRecursive(), VE_OK);
    for (const char* name : {"a.txt", ".hidden", "sub/b.txt", "sub/deep/c.txt"})
      ASSERT_EQ(VFile(fTemp.File(name)).SetContentAsString(VString(name)), VE_OK);
    ASSERT_EQ(symlink("sub", fTemp.File("link").GetNativeUTF8().c_str()), 0);
  }
  std::vector<std::string> Walk(const VFolder& folder, int options) {
    std::vector<std::string> seen;
    folder.Walk(
        [&](const VFilePath& path, bool isFolder) {
          VString rel;
          path.GetRelativePath(folder.GetPath(), rel, FPS_POSIX);
          seen.push_back(rel.ToUTF8() + (isFolder ? " D" : ""));
          return true;
        },
        options);
    return seen;
  }

  FilesTestFolder fTemp;
  StErrorContextInstaller fErrors{false, true};
};

TEST_F(VFolderTest, CreateRecursiveAndDelete) {
  VFolder deep(fTemp.File("x/y/z/"));
  EXPECT_EQ(deep.Create(), VE_FOLDER_CANNOT_CREATE);  // parent missing
  EXPECT_EQ(deep.CreateRecursive(), VE_OK);
  EXPECT_TRUE(deep.Exists());
  EXPECT_EQ(deep.Create(), VE_OK);  // already there
  VFolder x(fTemp.File("x/"));
  EXPECT_EQ(x.Delete(false), VE_FILE_CANNOT_DELETE);  // not empty
  EXPECT_EQ(x.Delete(true), VE_OK);
  EXPECT_FALSE(x.Exists());
  EXPECT_EQ(x.Delete(true), VE_FOLDER_NOT_FOUND);
  // A file in the way.
  ASSERT_EQ(VFile(fTemp.File("f")).Create(), VE_OK);
  EXPECT_NE(VFolder(fTemp.File("f/")).Create(), VE_OK);
}

TEST_F(VFolderTest, IteratorsAndWalk) {
  MakeTree();
  VFolder root(fTemp.Root());
  std::vector<std::string> files, folders;
  for (VFileIterator it(&root); it.IsValid(); ++it) {
    VString name;
    it->GetName(name);
    files.push_back(name.ToUTF8());
  }
  for (VFolderIterator it(&root, FI_WANT_FOLDERS | FI_WANT_INVISIBLES); it.IsValid(); ++it) {
    VString name;
    it->GetName(name);
    folders.push_back(name.ToUTF8());
  }
  EXPECT_EQ(files, (std::vector<std::string>{"a.txt", "link"}));  // the link is an alias file
  EXPECT_EQ(folders, (std::vector<std::string>{"sub"}));
  VFileIterator withHidden(&root, FI_WANT_FILES | FI_WANT_INVISIBLES);
  VFile* first = withHidden.Next();
  ASSERT_NE(first, nullptr);
  VString firstName;
  first->GetName(firstName);
  EXPECT_EQ(firstName, VString(".hidden"));
  first->Release();

  EXPECT_EQ(Walk(root, FI_WANT_FILES | FI_WANT_FOLDERS),
            (std::vector<std::string>{"a.txt", "link", "sub/ D", "sub/b.txt", "sub/deep/ D", "sub/deep/c.txt"}));
  EXPECT_EQ(Walk(root, FI_WANT_FILES | FI_WANT_INVISIBLES),
            (std::vector<std::string>{".hidden", "a.txt", "link", "sub/b.txt", "sub/deep/c.txt"}));

  VFolder missing(fTemp.File("missing/"));
  VFileIterator none(&missing);
  EXPECT_FALSE(none.IsValid());
  EXPECT_EQ(none.GetError(), VE_FOLDER_NOT_FOUND);
}

TEST_F(VFolderTest, RecursiveCopy) {
  MakeTree();
  VFolder sub(fTemp.File("sub/"));
  VFolder dest(fTemp.File("out/version/"));
  VFolder* copy = nullptr;
  ASSERT_EQ(sub.CopyTo(dest, &copy), VE_OK);  // creates the destination and its parents
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetPath(), fTemp.File("out/version/sub/"));
  EXPECT_EQ(Walk(*copy, FI_WANT_FILES | FI_WANT_FOLDERS),
            (std::vector<std::string>{"b.txt", "deep/ D", "deep/c.txt"}));
  VString text;
  VFile(fTemp.File("out/version/sub/deep/c.txt")).GetContentAsString(text);
  EXPECT_EQ(text, VString("sub/deep/c.txt"));
  copy->Release();

  EXPECT_EQ(sub.CopyTo(dest), VE_FILE_ALREADY_EXISTS);
  ASSERT_EQ(VFile(fTemp.File("out/version/sub/extra.txt")).Create(), VE_OK);
  EXPECT_EQ(sub.CopyTo(dest, nullptr, FCP_Overwrite), VE_OK);  // merges, keeps extra files
  EXPECT_TRUE(VFile(fTemp.File("out/version/sub/extra.txt")).Exists());

  // Into itself: refused rather than copying forever.
  EXPECT_EQ(sub.CopyTo(VFolder(fTemp.File("sub/deep/"))), VE_INVALID_PARAMETER);
  // Links are copied as links.
  FilesTestFolder other;
  ASSERT_EQ(VFolder(fTemp.Root()).CopyContentsTo(VFolder(other.File("all/"))), VE_OK);
  EXPECT_TRUE(VFile(other.File("all/link")).IsAliasFile());
  EXPECT_TRUE(VFile(other.File("all/.hidden")).Exists());
}

TEST_F(VFolderTest, CreateAndResolveAlias) {
  MakeTree();
  VFolder root(fTemp.Root());
  VFolder* viaLink = VFolder::CreateAndResolveAlias(root, VString("link"));
  VFolder* plain = VFolder::CreateAndResolveAlias(root, VString("other"));
  VFolder* toFile = VFolder::CreateAndResolveAlias(root, VString("a.txt"));
  EXPECT_EQ(viaLink->GetPath(), fTemp.File("sub/"));
  EXPECT_EQ(plain->GetPath(), fTemp.File("other/"));
  EXPECT_EQ(toFile->GetPath(), fTemp.File("a.txt/"));
  viaLink->Release();
  plain->Release();
  toFile->Release();
}

}  // namespace
}  // namespace vkit
