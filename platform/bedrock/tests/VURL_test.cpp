#include "platform/bedrock/files/VURL.h"

#include <gtest/gtest.h>

namespace vkit {
namespace {

std::string U8(const VString& s) { return s.ToUTF8(); }

TEST(VURL, ParseTable) {
  struct Case {
    const char* text;
    bool valid;
    const char* scheme;
    const char* user;
    const char* password;
    const char* host;
    sLONG port;  // -1: none
    const char* path;
    const char* query;
    const char* fragment;
  } cases[] = {
      {"http://ann:s%40cret@Example.com:8080/a%20b/c?x=1&y=%C3%A9#top", true, "http", "ann", "s@cret", "Example.com",
       8080, "/a b/c", "x=1&y=\xC3\xA9", "top"},
      {"HTTPS://[2001:db8::1]:443/", true, "https", "", "", "2001:db8::1", 443, "/", "", ""},
      {"http://[::1]/x", true, "http", "", "", "::1", -1, "/x", "", ""},
      {"http://host:/p", true, "http", "", "", "host", -1, "/p", "", ""},
      {"file:///tmp/a.txt", true, "file", "", "", "", -1, "/tmp/a.txt", "", ""},
      {"mailto:ann@example.com", true, "mailto", "", "", "", -1, "ann@example.com", "", ""},
      {"www.example.com/x", true, "", "", "", "", -1, "www.example.com/x", "", ""},
      {"http://host:99999/", false},
      {"http://host:8a/", false},
      {"http://[::1/", false},
      {"http://[zz::1]/", false},
      {"http://host/%zz", false},
      {"http://host/%4", false},
      {"http://host/?q=%", false},
  };
  for (auto& c : cases) {
    VURL url(VString(c.text), true);
    ASSERT_EQ(url.IsValid(), c.valid) << c.text;
    if (!c.valid) continue;
    VString s;
    EXPECT_EQ(U8(url.GetScheme()), c.scheme) << c.text;
    url.GetUserName(s);
    EXPECT_EQ(U8(s), c.user) << c.text;
    url.GetPassword(s);
    EXPECT_EQ(U8(s), c.password) << c.text;
    url.GetHostName(s);
    EXPECT_EQ(U8(s), c.host) << c.text;
    EXPECT_EQ(url.GetPortNumber(), c.port) << c.text;
    url.GetPath(s);
    EXPECT_EQ(U8(s), c.path) << c.text;
    url.GetQuery(s);
    EXPECT_EQ(U8(s), c.query) << c.text;
    url.GetFragment(s);
    EXPECT_EQ(U8(s), c.fragment) << c.text;
  }
  // The encoded text comes back as it was (scheme in lower case).
  EXPECT_EQ(U8(VURL(VString("HTTP://[::1]:8/a%20b?q#f"), true).GetAbsoluteURL()), "http://[::1]:8/a%20b?q#f");
  // Unencoded input is escaped, "%" included.
  EXPECT_EQ(U8(VURL(VString("http://h/a b/100%"), false).GetAbsoluteURL()), "http://h/a%20b/100%25");
}

TEST(VURL, EncodeAndDecode) {
  struct Case {
    const char* in;
    bool slashes, reserved, escapes;
    const char* out;
  } cases[] = {
      {"a b/\xC3\xA9?x", false, false, false, "a%20b/%C3%A9?x"},
      {"a/b?c", true, true, false, "a%2Fb%3Fc"},
      {"50%25 and 5%", false, false, false, "50%25%20and%205%25"},  // valid escapes kept
      {"50%25", false, false, true, "50%2525"},
      {"\xF0\x9F\x98\x80", false, false, false, "%F0%9F%98%80"},
  };
  for (auto& c : cases) {
    VString out;
    VURL::Encode(VString(c.in), out, c.slashes, c.reserved, c.escapes);
    EXPECT_EQ(U8(out), c.out) << c.in;
  }
  VString decoded;
  EXPECT_TRUE(VURL::Decode(VString("a%20b%C3%A9"), decoded));
  EXPECT_EQ(U8(decoded), "a b\xC3\xA9");
  for (const char* bad : {"%", "%2", "%g0", "%FF", "%C3"}) EXPECT_FALSE(VURL::Decode(VString(bad), decoded)) << bad;
  EXPECT_TRUE(VURL::ContainsOnlySafeCharacters(VString("http://h/a?b=c#d")));
  EXPECT_FALSE(VURL::ContainsOnlySafeCharacters(VString("http://h/a b")));
}

TEST(VURL, RelativeResolution) {
  VURL base(VString("http://a/b/c/d;p?q"), true);
  struct Case {
    const char* relative;
    const char* absolute;
  } cases[] = {
      {"g", "http://a/b/c/g"},       {"./g/", "http://a/b/c/g/"}, {"/g", "http://a/g"},
      {"//g", "http://g"},           {"?y", "http://a/b/c/d;p?y"}, {"#s", "http://a/b/c/d;p?q#s"},
      {"../../../g", "http://a/g"},  {"g/../h", "http://a/b/c/h"},  {"https://x/y", "https://x/y"},
  };
  for (auto& c : cases) EXPECT_EQ(U8(VURL(base, VString(c.relative)).GetAbsoluteURL()), c.absolute) << c.relative;
}

TEST(VURL, FileURLsAndPaths) {
  for (const char* native : {"/tmp/a b/r\xC3\xA9sum\xC3\xA9#1?.txt", "/tmp/folder/", "/100%.txt"}) {
    VFilePath path{VString(native)};
    VURL url(path);
    ASSERT_TRUE(url.IsFileURL());
    VFilePath back;
    ASSERT_TRUE(VURL(url.GetAbsoluteURL(), true).GetFilePath(back)) << native;
    EXPECT_EQ(back, path);
  }
  EXPECT_EQ(U8(VURL(VFilePath(VString("/a b/"))).GetAbsoluteURL()), "file:///a%20b/");
  VFilePath out;
  EXPECT_FALSE(VURL(VString("file://server/x"), true).GetFilePath(out));
  EXPECT_FALSE(VURL(VString("file:///a%00b"), true).GetFilePath(out));
  EXPECT_TRUE(VURL(VString("file://localhost/x"), true).GetFilePath(out));

  VString converted;
  EXPECT_TRUE(VURL::Convert(VString("file:///home/ann/Docs/"), converted));
  EXPECT_EQ(U8(converted), "/home/ann/Docs/");
  EXPECT_TRUE(VURL::Convert(VString("home:ann:Docs:"), converted));
  EXPECT_EQ(U8(converted), "/home/ann/Docs/");
  EXPECT_TRUE(VURL::Convert(VString("/home/ann"), converted, FPS_SYSTEM));
  EXPECT_EQ(U8(converted), "home:ann");
  EXPECT_FALSE(VURL::Convert(VString("plain"), converted));
}

}  // namespace
}  // namespace vkit
