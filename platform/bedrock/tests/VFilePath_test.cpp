#include "platform/bedrock/files/VFilePath.h"

#include <gtest/gtest.h>

namespace vkit {
namespace {

std::string U8(const VString& s) { return s.ToUTF8(); }

// System (":") full paths and their native form, both ways.
TEST(VFilePath, SystemAndNativeFormsConvertBothWays) {
  struct Case {
    const char* system;
    const char* native;
  } cases[] = {
      {"Volume:Folder:", "/Volume/Folder/"},
      {"home:ann:Notes.txt", "/home/ann/Notes.txt"},
      {"home:My Docs:r\xC3\xA9sum\xC3\xA9.txt", "/home/My Docs/r\xC3\xA9sum\xC3\xA9.txt"},
      {"home:a/b:c", "/home/a:b/c"},  // ":" in a POSIX name is "/" in the system form
      {"Volume:", "/Volume/"},
  };
  for (auto& c : cases) {
    VFilePath fromSystem(VString(c.system), FPS_SYSTEM);
    EXPECT_EQ(U8(fromSystem.GetPath()), c.native) << c.system;
    VFilePath fromNative(VString(c.native), FPS_POSIX);
    EXPECT_EQ(U8(fromNative.GetSystemPath()), c.system) << c.native;
  }
}

TEST(VFilePath, FullPathsAreNormalizedOrRefused) {
  struct Case {
    const char* text;
    FilePathStyle style;
    const char* native;  // "" when refused
  } cases[] = {
      {"/a//b/./c/../d", FPS_POSIX, "/a/b/d"},
      {"/a/b/..", FPS_POSIX, "/a/"},
      {"/", FPS_POSIX, "/"},
      {"/..", FPS_POSIX, ""},
      {"relative/x", FPS_POSIX, ""},
      {"", FPS_POSIX, ""},
      {"a::b", FPS_SYSTEM, "/b"},
      {"a::", FPS_SYSTEM, "/"},
      {"a:::b", FPS_SYSTEM, ""},  // climbs above the root
      {":a:b", FPS_SYSTEM, ""},   // a relative text is no full path
      {"a:..:b", FPS_SYSTEM, ""},
  };
  for (auto& c : cases) EXPECT_EQ(U8(VFilePath(VString(c.text), c.style).GetPath()), c.native) << c.text;
  std::u16string withNul = u"/a/b";
  withNul.insert(2, 1, u'\0');
  EXPECT_FALSE(VFilePath(VString(withNul)).IsValid());
}

TEST(VFilePath, RelativePathsAgainstAFolder) {
  VFilePath base(VString("/db/app/"));
  VFilePath fileBase(VString("/db/app/Base.q7b"));
  struct Case {
    const char* text;
    FilePathStyle style;
    const char* native;
  } cases[] = {
      {"Sub:File.txt", FPS_SYSTEM, "/db/app/Sub/File.txt"},
      {"Sub:", FPS_SYSTEM, "/db/app/Sub/"},
      {":File.txt", FPS_SYSTEM, "/db/File.txt"},  // a leading ":" climbs (after the caller's marker)
      {"Sub::File.txt", FPS_SYSTEM, "/db/app/File.txt"},
      {":", FPS_SYSTEM, "/db/"},
      {"", FPS_SYSTEM, "/db/app/"},
      {":::::", FPS_SYSTEM, ""},
      {"Sub/File.txt", FPS_POSIX, "/db/app/Sub/File.txt"},
      {"../x/", FPS_POSIX, "/db/x/"},
      {"./a/./b", FPS_POSIX, "/db/app/a/b"},
      {"/etc/passwd", FPS_POSIX, ""},
  };
  for (auto& c : cases) {
    EXPECT_EQ(U8(VFilePath(base, VString(c.text), c.style).GetPath()), c.native) << c.text;
    EXPECT_EQ(U8(VFilePath(fileBase, VString(c.text), c.style).GetPath()), c.native) << c.text;
  }
}

TEST(VFilePath, NamesExtensionsAndParents) {
  struct Case {
    const char* path;
    const char* name;
    const char* nameNoExt;
    const char* ext;
    const char* parent;
  } cases[] = {
      {"/a/Report.Q7D", "Report.Q7D", "Report", "Q7D", "/a/"},
      {"/a/App.q7base/", "App.q7base", "App", "q7base", "/a/"},
      {"/a/.profile", ".profile", ".profile", "", "/a/"},
      {"/a/archive.tar.gz", "archive.tar.gz", "archive.tar", "gz", "/a/"},
      {"/a/no ext", "no ext", "no ext", "", "/a/"},
      {"/top", "top", "top", "", "/"},
      {"/", "", "", "", ""},
  };
  for (auto& c : cases) {
    VFilePath p{VString(c.path)};
    VString name, noExt, ext;
    VFilePath parent;
    p.GetName(name);
    p.GetFolderName(noExt, false);
    p.GetExtension(ext);
    p.GetParent(parent);
    EXPECT_EQ(U8(name), c.name) << c.path;
    EXPECT_EQ(U8(noExt), c.nameNoExt) << c.path;
    EXPECT_EQ(U8(ext), c.ext) << c.path;
    EXPECT_EQ(U8(parent.GetPath()), c.parent) << c.path;
  }
  VFilePath data(VString("/a/Report.Q7D"));
  EXPECT_TRUE(data.MatchExtension(VString("q7d")));
  EXPECT_TRUE(data.MatchExtension(VString(".Q7D")));
  EXPECT_FALSE(data.MatchExtension(VString("q7d"), true));
  EXPECT_FALSE(data.MatchExtension(VString("q7")));
  EXPECT_EQ(U8(VFilePath(data).SetExtension(VString("html")).GetPath()), "/a/Report.html");
  EXPECT_EQ(U8(VFilePath(data).SetExtension(VString()).GetPath()), "/a/Report");
}

TEST(VFilePath, SubItemsRefuseBadNames) {
  VFilePath folder(VString("/a/"));
  EXPECT_EQ(U8(VFilePath(folder).ToSubFolder(VString("b")).ToSubFile(VString("c.txt")).GetPath()), "/a/b/c.txt");
  EXPECT_TRUE(VFilePath(folder).ToSubFolder(VString("b")).IsFolder());
  EXPECT_TRUE(VFilePath(folder).ToSubFile(VString("b")).IsFile());
  std::u16string nul = u"x";
  nul += u'\0';
  for (const VString& bad : {VString(""), VString("."), VString(".."), VString("x/y"), VString(nul)}) {
    EXPECT_FALSE(VFilePath(folder).ToSubFile(bad).IsValid());
    EXPECT_FALSE(VFilePath(folder).ToSubFolder(bad).IsValid());
  }
}

TEST(VFilePath, RelativePathBetweenItems) {
  VFilePath base(VString("/r/Resources/"));
  struct Case {
    const char* target;
    FilePathStyle style;
    bool allowParent;
    const char* expected;  // nullptr: no relative path
  } cases[] = {
      {"/r/Resources/Images/Sub/a.png", FPS_SYSTEM, false, "Images:Sub:a.png"},
      {"/r/Resources/Images/", FPS_SYSTEM, false, "Images:"},
      {"/r/Resources/Images/a.png", FPS_POSIX, false, "Images/a.png"},
      {"/r/Other/a.png", FPS_SYSTEM, false, nullptr},
      {"/r/Other/a.png", FPS_POSIX, true, "../Other/a.png"},
      {"/r/Other/a.png", FPS_SYSTEM, true, ":Other:a.png"},
  };
  for (auto& c : cases) {
    VFilePath target{VString(c.target)};
    VString out;
    bool ok = target.GetRelativePath(base, out, c.style, c.allowParent);
    EXPECT_EQ(ok, c.expected != nullptr) << c.target;
    if (c.expected) {
      EXPECT_EQ(U8(out), c.expected) << c.target;
      // Resolving the relative path again gives the target back.
      EXPECT_EQ(VFilePath(base, out, c.style), target) << c.target;
    }
  }
}

}  // namespace
}  // namespace vkit
