#include <gtest/gtest.h>

#include <cstdlib>

#include "language/values/cell/ValueCell.h"
#include "language/values/tests/ConstantsTestSupport.h"
#include "language/values/tests/LegacyTestSupport.h"
#include "language/values/constants/VQ7ConstantsManager.h"
#include "language/values/variables/TokenNames.h"
#include "platform/application/VLocalizationManager.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/values/VLong.h"

namespace q7 {
namespace {

const char* ConstantsFile() {
  static std::string path = std::string(Q7_SOURCE_DIR) + "/resources/en.lproj/Q7Constants.xlf";
  return path.c_str();
}

class Constants : public test::ConstantsFixture {
 protected:
  Constants() : ConstantsFixture(ConstantsFile()) {}
};

TEST_F(Constants, TheConstantsFileIsValidXML) {
  EXPECT_EQ(std::system((std::string("xmllint --noout '") + ConstantsFile() + "'").c_str()), 0);
}

TEST_F(Constants, ResolveByNameAndByToken) {
  auto* m = VQ7ConstantsManager::Get();
  const vkit::VValueSingle* v = m->GetValue(vkit::VString("Is picture"));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetLong(), 10);

  // Group 3, index 7: identifier 196615 and the binary token '$', ., 0x05, 0x02, 3, 7.
  const VQ7Constant* c = fList->GetFromName(vkit::VString("Is picture"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetID(), 196615);
  uint8_t token[kConstantTokenSize];
  ASSERT_TRUE(m->BuildTokenFromName(vkit::VString("Is picture"), token));
  const uint8_t expected[] = {'$', 0, 0x05, 0x02, 3, 0, 7, 0};
  EXPECT_EQ(std::memcmp(token, expected, sizeof expected), 0);
  champvar cell;
  m->GetValue(token, cell);
  EXPECT_EQ(cell.GetKind(), kCV_Long);
  EXPECT_EQ(cell.GetLong(), 10);
  vkit::VString name;
  EXPECT_TRUE(m->GetName(token, name));
  EXPECT_EQ(name, vkit::VString("Is picture"));

  // Groups without ID are referred to by name.
  ASSERT_TRUE(m->BuildTokenFromName(vkit::VString("e number"), token));
  EXPECT_EQ(token[0], '$');
  vkit::VString tokenName;
  TokenNameToVString(token + 2, tokenName);
  EXPECT_EQ(tokenName, vkit::VString("e number"));
  m->GetValue(token, cell);
  EXPECT_EQ(cell.GetKind(), kCV_Real);
  EXPECT_DOUBLE_EQ(cell.GetReal(), 2.718281828459045);
}

TEST_F(Constants, ValueTextsFollowTheirTypeLetters) {
  auto* m = VQ7ConstantsManager::Get();
  struct Case {
    const char* fName;
    vkit::ValueKind fKind;
    const char* fText;
  } cases[] = {
      {"Pi", vkit::VK_REAL, "3.14159265358979"},  // a value by key, read as an XML value
      {"Square root of two", vkit::VK_REAL, "1.4142135623731"},
      {"MAXLONG", vkit::VK_LONG, "2147483647"},
      {"MAXINT", vkit::VK_LONG, "2147483647"},
      {"Home page", vkit::VK_STRING, "http://example.com/page"},  // its colon is not the second-to-last character
      {"Language error component", vkit::VK_STRING, "Q7RT"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.fName);
    const vkit::VValueSingle* v = m->GetValue(vkit::VString(c.fName));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetValueKind(), c.fKind);
    vkit::VString text;
    v->GetString(text);
    EXPECT_EQ(text, vkit::VString(c.fText));
  }
  // The first unit of "Numbers" has no value: it names the group, and Pi is index 1.
  const auto* numbers = m->GetGroupContents(vkit::VString("Numbers"));
  ASSERT_NE(numbers, nullptr);
  ASSERT_EQ(numbers->size(), 5u);
  EXPECT_EQ((*numbers)[0]->GetName(), vkit::VString("Pi"));
  EXPECT_EQ((*numbers)[0]->GetIndex(), 1);
  // Named groups take identifiers 1, 2, 3 ... in order of appearance.
  EXPECT_EQ((*numbers)[0]->GetID(), 1);
  EXPECT_EQ((*numbers)[4]->GetID(), 5);
  vkit::VString out;
  EXPECT_TRUE(m->GetNameFromValue(3, 42, out));
  EXPECT_EQ(out, vkit::VString("Is collection"));
}

TEST_F(Constants, UnresolvedTokensAreNamedAfterGroupAndIndex) {
  vkit::VString name;
  EXPECT_FALSE(VQ7ConstantsManager::Get()->GetName(3, 70, name));
  EXPECT_EQ(name, vkit::VString(u"\u2018k3;70\u2018", 7));
}

TEST(ConstantResources, EntriesKeepTheirIndexAndTypeLetters) {
  q7test::UseGeneratedTables();  // the entries are Mac Roman text
  // A 'Q7K#' resource: int16 count, then "name:value" Pascal strings.
  LegacyConstantResource r;
  r.fID = 2;
  r.fName = "Legacy";
  const char* entries[] = {"twelve:12", "half:1,5:R", "word:abc:S", "bad:1:X", "nocolon", "after:7:L"};
  sWORD count = sWORD(std::size(entries));
  r.fData.resize(2);
  std::memcpy(r.fData.data(), &count, 2);
  for (const char* e : entries) {
    r.fData.push_back(uint8_t(std::strlen(e)));
    r.fData.insert(r.fData.end(), e, e + std::strlen(e));
  }
  std::vector<LegacyConstantResource> resources{r};
  auto list = vkit::AdoptRef(VQ7ConstantList::Create(nullptr, nullptr, &resources));
  ASSERT_TRUE(list);
  ASSERT_NE(list->GetFromName("twelve"), nullptr);
  EXPECT_EQ(list->GetFromName("twelve")->GetValue()->GetLong(), 12);
  EXPECT_DOUBLE_EQ(list->GetFromName("half")->GetValue()->GetReal(), 1.5);
  vkit::VString s;
  list->GetFromName("word")->GetValue()->GetString(s);
  EXPECT_EQ(s, vkit::VString("abc"));
  EXPECT_EQ(list->GetFromName("bad"), nullptr);
  EXPECT_EQ(list->GetFromName("after")->GetIndex(), 6);  // the entry without colon kept its index
  EXPECT_EQ(list->GetFromName("after")->GetID(), 2 * 65536 + 6);

  // A count larger than the data holds stops at the last whole entry.
  r.fData[0] = 100;
  r.fData.resize(r.fData.size() - 3);
  resources = {r};
  auto cut = vkit::AdoptRef(VQ7ConstantList::Create(nullptr, nullptr, &resources));
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->GetFromName("after"), nullptr);
  EXPECT_NE(cut->GetFromName("word"), nullptr);
}

}  // namespace
}  // namespace q7
