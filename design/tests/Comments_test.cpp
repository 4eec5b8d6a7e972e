// Comments of design objects: the three text forms, and comments stored with the structure
// (resources and table definitions), under their user locks, across a reopening.
#include <gtest/gtest.h>

#include "data/TableFunctions.h"
#include "data/tests/ShopStructure.h"
#include "database/VQ7StructureDatabase.h"
#include "database/tests/DatabaseTestSupport.h"
#include "design/CommentText.h"
#include "design/VCommentManager.h"

namespace q7::test {

using namespace vkit;

TEST(CommentText, SpanTextRoundTripsThroughRTF) {
  struct Case {
    const char* fSpan;   // given
    const char* fBack;   // read back from the RTF (null: the same)
    const char* fPlain;
  };
  const Case cases[] = {
      {"", nullptr, ""},
      {"Adds two numbers.", nullptr, "Adds two numbers."},
      {"a &lt; b &amp;&amp; c &gt; {d} \\e", nullptr, "a < b && c > {d} \\e"},
      {"line 1\rline 2\r\r", nullptr, "line 1\rline 2\r\r"},
      {"tab\there", nullptr, "tab\there"},
      {"line 1\r\nline 2\nline 3", "line 1\rline 2\rline 3", "line 1\rline 2\rline 3"},
      {"déjà vu €, 日本, 😀", nullptr, "déjà vu €, 日本, 😀"},
      {"plain <span style=\"font-weight:bold\">bold</span> plain", nullptr, "plain bold plain"},
      // Nested spans add up; the writer gives one span per stretch of one style.
      {"<span style=\"font-style:italic\">i<span style=\"text-decoration:underline\">iu</span></span>",
       "<span style=\"font-style:italic\">i</span><span style=\"font-style:italic;text-decoration:underline\">iu</span>",
       "iiu"},
      // Styles other than the three are dropped, their text kept; so are unknown attributes.
      {"<span style=\"color:#FF0000; font-weight: 700\">red</span>", "<span style=\"font-weight:bold\">red</span>", "red"},
      {"<SPAN STYLE='font-weight:normal'>n</SPAN>", "n", "n"},
      // Entities by number, a <br/>, and what only looks like markup.
      {"&#65;&#x42;<br/>&bogus; 1 < 2 &", "AB\r&amp;bogus; 1 &lt; 2 &amp;", "AB\r&bogus; 1 < 2 &"},
      {"</span>unbalanced<span>", "unbalanced", "unbalanced"},
  };
  for (const Case& c : cases) {
    const VString rtf = WriteCommentRTF(ReadCommentSpanText(VString(c.fSpan)));
    EXPECT_EQ(VString(c.fBack ? c.fBack : c.fSpan), WriteCommentSpanText(ReadCommentRTF(rtf))) << c.fSpan;
    EXPECT_EQ(VString(c.fPlain), WriteCommentPlainText(ReadCommentRTF(rtf))) << c.fSpan;
    const std::string bytes = rtf.ToUTF8();
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char b) { return uint8_t(b) < 0x80; })) << bytes;
  }
}

TEST(CommentText, ForeignRTFGivesItsTextAndStyles) {
  const struct {
    const char* fRTF;
    const char* fSpan;
  } cases[] = {
      {"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}{\\colortbl;\\red255\\green0\\blue0;}"
       "{\\*\\generator Writer;}\\f0\\fs24 Caf\\'e9 \\'80\\par \\b bold\\b0  \\i it\\plain  x}",
       "Café €\r<span style=\"font-weight:bold\">bold</span> <span style=\"font-style:italic\">it</span> x"},
      {"{\\rtf1 \\uc2\\u8364 EU\\u-10179??\\u-8704??" "!}", "€😀!"},  // fallback characters dropped
      {"{\\rtf1 a{\\b b}c\\line d\\~e\\_f}", "a<span style=\"font-weight:bold\">b</span>c\rd\u00a0e-f"},
      {"{\\rtf1 unterminated \\", "unterminated "},
      {"}}}{{{\\b", ""},
      {"no rtf at all", "no rtf at all"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VString(c.fSpan), WriteCommentSpanText(ReadCommentRTF(VString(c.fRTF)))) << c.fRTF;
}

class StoredComments : public StructureContainer {
 protected:
  void SetUp() override {
    StructureContainer::SetUp();
    fDatabase = std::make_unique<VQ7StructureDatabase>(EDatabaseKind::Application, VString("app.Q7B"), fContainer.get(), nullptr);
  }
  VRefPtr<VComment> Load(sLONG id, bool readOnly, const void* owner, OsType type = VCommentManager::kCodeComment) {
    return AdoptRef(VCommentManager::LoadObjectComment(fDatabase.get(), type, id, readOnly, {owner}));
  }
  static VString Text(const VComment& comment, int32_t format) {
    VString out;
    comment.Export(out, format);
    return out;
  }
  void Reopen() {
    fDatabase.reset();
    fContainer->Close(true);
    fContainer = fManager.OpenDBQ7(fFolder / "app.Q7B", nullptr, false);
    ASSERT_TRUE(fContainer);
    fDatabase = std::make_unique<VQ7StructureDatabase>(EDatabaseKind::Application, VString("app.Q7B"), fContainer.get(), nullptr);
  }

  std::unique_ptr<VQ7StructureDatabase> fDatabase;
  const int fDesigner = 0, fOther = 0;
};

TEST_F(StoredComments, ACommentSavedUnderItsLockSurvivesReopening) {
  VRefPtr<VComment> comment = Load(7, false, &fDesigner);
  ASSERT_TRUE(comment);
  EXPECT_TRUE(comment->HoldsLock());
  EXPECT_EQ(VString(), Text(*comment, VComment::eFormat_Plain));
  comment->Import(VString("Sums <span style=\"font-weight:bold\">all</span> lines"), VComment::eFormat_Span);
  EXPECT_TRUE(comment->IsChanged());
  // Held: another designer gets the comment without its lock, and cannot save it.
  VRefPtr<VComment> other = Load(7, false, &fOther);
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->HoldsLock());
  other->Import(VString("theirs"), VComment::eFormat_Span);
  EXPECT_TRUE(other->Save());  // nothing to write without the lock
  EXPECT_TRUE(other->IsChanged());
  EXPECT_TRUE(comment->Save());
  EXPECT_FALSE(comment->IsChanged());
  // Given back with the last reference.
  comment.Clear();
  EXPECT_TRUE(Load(7, false, &fOther)->HoldsLock());
  // The same text again is no change.
  VRefPtr<VComment> again = Load(7, false, &fDesigner);
  again->Import(VString("Sums <span style=\"font-weight:bold\">all</span> lines"), VComment::eFormat_Span);
  EXPECT_FALSE(again->IsChanged());
  again.Clear();
  other.Clear();

  Reopen();
  VRefPtr<VComment> read = Load(7, true, nullptr);
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->HoldsLock());
  EXPECT_EQ(VString("Sums all lines"), Text(*read, VComment::eFormat_Plain));
  EXPECT_EQ(VString("Sums <span style=\"font-weight:bold\">all</span> lines"), Text(*read, VComment::eFormat_Span));
  EXPECT_EQ(VString(), Text(*Load(7, true, nullptr, VCommentManager::kFormComment), VComment::eFormat_Plain));
}

TEST_F(StoredComments, AnEmptiedCommentLeavesNothingStored) {
  VRefPtr<VComment> comment = Load(3, false, &fDesigner);
  comment->Import(VString("x"), VComment::eFormat_Span);
  ASSERT_TRUE(comment->Save());
  EXPECT_TRUE(fContainer->FindID(VCommentManager::kCodeComment, 3));
  comment->Import(VString(), VComment::eFormat_Span);
  ASSERT_TRUE(comment->Save());
  EXPECT_FALSE(fContainer->FindID(VCommentManager::kCodeComment, 3));
}

TEST_F(StoredComments, WhatNamesNoCommentLoadsNone) {
  EXPECT_FALSE(Load(0, true, nullptr));
  EXPECT_FALSE(Load(-4, true, nullptr));
  EXPECT_FALSE(Load(1, true, nullptr, FourCC("CCQ7")));
  EXPECT_FALSE(VCommentManager::LoadObjectComment(nullptr, VCommentManager::kCodeComment, 1, true, {}));
  EXPECT_FALSE(VCommentManager::LoadTableComment(fDatabase.get(), nullptr, true, {}));
}

TEST_F(StoredComments, TableCommentsLiveInTheTableDefinition) {
  TestStructure shop(ShopDefinition());
  VRefPtr<VComment> comment =
      AdoptRef(VCommentManager::LoadTableComment(fDatabase.get(), shop.Table(kCustomers), false, {&fDesigner}));
  ASSERT_TRUE(comment && comment->HoldsLock());
  comment->Import(VString("People &amp; firms"), VComment::eFormat_Span);
  ASSERT_TRUE(comment->Save());
  // The table is locked as a whole: its fields' comments too.
  EXPECT_FALSE(AdoptRef(VCommentManager::LoadFieldComment(fDatabase.get(), shop.Table(kCustomers), kName, false,
                                                          {&fOther}))->HoldsLock());
  comment.Clear();
  shop.Reopen();
  comment = AdoptRef(VCommentManager::LoadTableComment(fDatabase.get(), shop.Table(kCustomers), true, {}));
  EXPECT_EQ(VString("People & firms"), Text(*comment, VComment::eFormat_Plain));
  VString stored;
  ASSERT_TRUE(GetTableComment(shop.Table(kCustomers), stored));
  EXPECT_EQ(stored, Text(*comment, VComment::eFormat_RTF));
}

}  // namespace q7::test
