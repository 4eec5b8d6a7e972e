#include <gtest/gtest.h>

#include <map>

#include "CodeTestSupport.h"
#include "database/CPseudoResContainer.h"
#include "database/VQ7Database.h"
#include "language/code/commands/TokenCommands.h"
#include "language/code/parser/SyntaxCheck.h"
#include "language/code/tokens/VQ7Tokens.h"

using namespace q7;
using namespace q7test;

namespace {

using Bytes = std::vector<uint8_t>;

// Resources by (type, 32-bit ID); a result code to fail additions with.
class MapContainer : public CPseudoResContainer {
 public:
  bool GetRes(vkit::OsType type, sWORD id, Bytes& out) const override { return GetResData(type, id, out); }
  vkit::VError AddRes(vkit::OsType type, sWORD id, const void* data, vkit::VSize size) override {
    return AddResData(type, id, data, size) == 0 ? vkit::VE_OK : vkit::VE_UNKNOWN_ERROR;
  }
  bool GetResData(vkit::OsType type, sLONG id, Bytes& out) const override {
    auto found = fRes.find({type, id});
    if (found == fRes.end()) return false;
    out = found->second;
    return true;
  }
  sWORD AddResData(vkit::OsType type, sLONG id, const void* data, vkit::VSize size) override {
    if (fFailAdds) return fFailAdds;
    const auto* p = static_cast<const uint8_t*>(data);
    fRes[{type, id}] = Bytes(p, p + size);
    return 0;
  }
  sLONG UniqueID32(vkit::OsType type, sWORD* outError) override {
    ++fIDsAsked;
    return CPseudoResContainer::UniqueID32(type, outError);
  }

  std::map<std::pair<vkit::OsType, sLONG>, Bytes> fRes;
  sWORD fFailAdds = 0;
  int fIDsAsked = 0;
};

class FakeDatabase : public VQ7Database {
 public:
  void GetName(vkit::VString& out, bool) const override { out = vkit::VString("Test"); }
  bool LocalizeStrSharpCode(sWORD, sWORD, vkit::VString&) const override { return false; }
  void ReloadParam() override {}
  bool WithUnicodeTokens() const override { return fUnicode; }
  CPseudoResContainer* GetResourceContainer() const override { return fContainer; }
  bool IsRemote() const override { return fRemote; }
  VQ7Database* GetHostDatabase_application() override { return fHost ? fHost : this; }
  sLONG GetMethodIDFromName(const vkit::VString& name) const override {
    if (!fHasMethodList) return -1;
    auto found = fMethods.find(name.Std());
    return found == fMethods.end() ? 0 : found->second;
  }
  bool SetParamVersion(sLONG version) override {
    fParamVersion = version;
    return true;
  }

  MapContainer* fContainer = nullptr;
  bool fUnicode = true;
  bool fRemote = false;
  bool fHasMethodList = true;
  VQ7Database* fHost = nullptr;
  std::map<std::u16string, sLONG> fMethods;
  sLONG fParamVersion = 0;
};

struct TokensDeleter {
  void operator()(VQ7Tokens* t) const {
    if (t) t->Release();
  }
};
using TokensPtr = std::unique_ptr<VQ7Tokens, TokensDeleter>;

// $total:=1 and a comment.
TokensPtr SampleCode() {
  TokensPtr code(VQ7Tokens::Create());
  VQ7FormulaBuilder line1;
  line1.Put(StringToken(localvar, "total"));
  line1.PutKeyword(assigne);
  line1.PutConstant(1.0);
  EXPECT_TRUE(code->AddLine(line1.Create()));
  VQ7FormulaBuilder line2;
  line2.PutComment(vkit::VString("Café"));
  EXPECT_TRUE(code->AddLine(line2.Create()));
  return code;
}

Bytes Packed(const VQ7Tokens& code, bool unicode) {
  vkit::VMemoryBuffer<> out;
  EXPECT_TRUE(code.Pack(out, unicode, false));
  const auto* p = static_cast<const uint8_t*>(out.GetDataPtr());
  return Bytes(p, p + out.GetDataSize());
}

class CodeResources : public ::testing::Test {
 protected:
  void SetUp() override {
    UseGeneratedTables();
    fDatabase.fContainer = &fContainer;
  }
  const Bytes* Stored(sLONG id) const {
    auto found = fContainer.fRes.find({kCodeResourceType, id});
    return found == fContainer.fRes.end() ? nullptr : &found->second;
  }

  MapContainer fContainer;
  FakeDatabase fDatabase;
};

TEST_F(CodeResources, WrittenCodeIsThePackedBlockInTheDatabasesFormAndReadsBack) {
  TokensPtr code = SampleCode();
  for (bool unicode : {true, false}) {
    SCOPED_TRACE(unicode);
    fDatabase.fUnicode = unicode;
    ASSERT_EQ(code->WriteResource(&fDatabase, 70000), 0);
    ASSERT_NE(Stored(70000), nullptr);
    EXPECT_EQ(*Stored(70000), Packed(*code, unicode));

    sWORD error = 99;
    TokensPtr back(LoadTokens(&fDatabase, 70000, &error));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(Packed(*back, true), Packed(*code, true));
  }
}

TEST_F(CodeResources, NewResourcesTakeAnUnusedID) {
  TokensPtr code = SampleCode();
  fContainer.fRes[{kCodeResourceType, 1}] = {};
  fContainer.fRes[{vkit::FourCC("PRQ7"), 2}] = {};
  sLONG id = -1;
  ASSERT_EQ(code->AddResource(&fDatabase, &id), 0);
  EXPECT_EQ(id, 2);
  ASSERT_EQ(code->AddResource(&fDatabase, nullptr), 0);
  EXPECT_NE(Stored(3), nullptr);
}

TEST_F(CodeResources, FailuresStoreNothingAndGiveNoID) {
  TokensPtr code = SampleCode();
  fContainer.fFailAdds = -8;
  sLONG id = -1;
  EXPECT_EQ(code->AddResource(&fDatabase, &id), -8);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(code->WriteResource(&fDatabase, 4), -8);
  fContainer.fFailAdds = 0;

  // More lines than a block counts: packing fails before an ID is even asked for.
  TokensPtr huge(VQ7Tokens::Create());
  for (int i = 0; i < 32768; ++i) ASSERT_TRUE(huge->AddLine(VQ7FormulaBuilder().Create()));
  id = -1;
  EXPECT_EQ(huge->AddResource(&fDatabase, &id), kPackedCodeMemoryFull);
  EXPECT_EQ(huge->WriteResource(&fDatabase, 5), kPackedCodeMemoryFull);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(fContainer.fIDsAsked, 1);
  EXPECT_TRUE(fContainer.fRes.empty());

  FakeDatabase noContainer;
  EXPECT_EQ(code->WriteResource(&noContainer, 1), -1);
  EXPECT_EQ(code->AddResource(&noContainer, &id), -1);
  EXPECT_EQ(code->WriteResource(nullptr, 1), -1);
}

TEST_F(CodeResources, LoadingMissingOrDamagedCode) {
  fContainer.fRes[{kCodeResourceType, 9}] = {0x45, 0x56, 0x53, 0x52, 0x4F, 0x49, 13, 0, 0xFF, 0xFF, 0x40, 0};
  struct Case {
    sLONG id;
    sWORD error;
  } cases[] = {{0, 0}, {8, -5}, {9, kPackedCodeMalformed}};
  for (auto c : cases) {
    SCOPED_TRACE(c.id);
    sWORD error = 99;
    EXPECT_EQ(LoadTokens(&fDatabase, c.id, &error), nullptr);
    EXPECT_EQ(error, c.error);
  }
  FakeDatabase noContainer;
  sWORD error = 99;
  EXPECT_EQ(LoadTokens(&noContainer, 9, &error), nullptr);
  EXPECT_EQ(error, 0);
}

TEST_F(CodeResources, MethodTokensListsTheKindsOfEveryLine) {
  TokensPtr code = SampleCode();
  ASSERT_EQ(code->WriteResource(&fDatabase, 7), 0);
  fContainer.fRes[{kCodeResourceType, 8}] = {1, 2, 3};
  fDatabase.fMethods = {{u"calc", 7}, {u"broken", 8}, {u"gone", 12}};

  struct Case {
    const char* method;
    const char16_t* result;
  } cases[] = {{"calc", u"localvar assigne constante comment "}, {"broken", u""}, {"gone", u""}, {"none", u""}};
  for (auto c : cases) {
    SCOPED_TRACE(c.method);
    vkit::VString result("stale");
    do_GetMethodTokens(&fDatabase, vkit::VString(c.method), result);
    EXPECT_EQ(result.Std(), c.result);
  }
  fDatabase.fHasMethodList = false;
  vkit::VString result("stale");
  do_GetMethodTokens(&fDatabase, vkit::VString("calc"), result);
  EXPECT_TRUE(result.IsEmpty());
}

TEST_F(CodeResources, DisablingTokensEditsTheHostApplicationUnlessRemote) {
  FakeDatabase component;
  component.fHost = &fDatabase;
  do_DisableTokens(&component);
  EXPECT_EQ(fDatabase.fParamVersion, kParamVersionNoObjectTokens);
  EXPECT_EQ(component.fParamVersion, 0);

  FakeDatabase remote;
  remote.fRemote = true;
  do_DisableTokens(&remote);
  EXPECT_EQ(remote.fParamVersion, 0);
  do_DisableTokens(nullptr);
}

}  // namespace

TEST_F(CodeResources, CheckOfAMethodReportsItsFirstError) {
  // Line 1 correct, line 2 an operator code out of range, line 3 a command out of range.
  TokensPtr code(VQ7Tokens::Create());
  VQ7FormulaBuilder line;
  line.Put(StringToken(variab, "a.b"));
  line.PutKeyword(assigne);
  line.PutConstant(1.0);
  ASSERT_TRUE(code->AddLine(line.Create()));
  line.Clear();
  line.Put(StringToken(localvar, "o.x"));
  line.PutOperation(30);
  ASSERT_TRUE(code->AddLine(line.Create()));
  line.Clear();
  line.PutCommand(30000);
  line.Put(StringToken(variab, "a.b"));
  ASSERT_TRUE(code->AddLine(line.Create()));
  ASSERT_EQ(code->WriteResource(&fDatabase, 7), 0);

  VariableLineMap names;
  EXPECT_EQ(checkonemethod(&fDatabase, nullptr, 7, &names), kCheckBadOperator);
  EXPECT_EQ(names, (VariableLineMap{{vkit::VString("a.b"), 1}, {vkit::VString("$o.x"), 2}}));
  EXPECT_EQ(checkonemethod(&fDatabase, nullptr, 8, nullptr), kCheckMissingCode);
  FakeDatabase noContainer;
  EXPECT_EQ(checkonemethod(&noContainer, nullptr, 7, nullptr), kCheckMissingCode);
  fContainer.fRes[{kCodeResourceType, 9}] = Bytes{1, 2, 3};
  EXPECT_EQ(checkonemethod(&fDatabase, nullptr, 9, nullptr), kCheckMissingCode);
}
