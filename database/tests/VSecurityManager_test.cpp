// Users, groups, rights, passwords, tokens and login, and the older security formats.
#include <algorithm>

#include "app/processes/IQ7RequestChannel.h"
#include "clientserver/Q7RequestNumbers.h"
#include "database/CPseudoResManager.h"
#include "database/resources/CPseudoResDBQ7.h"
#include "database/resources/ResourceByteSwap.h"
#include "database/security/LegacyUsersBlock.h"
#include "database/security/PasswordHash.h"
#include "database/security/VSecurityManager.h"
#include "database/tests/ResourceTestSupport.h"
#include "database/tests/SecurityTestSupport.h"
#include "platform/bedrock/streams/Base64Coder.h"
#include "platform/bedrock/streams/VPtrStream.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Manager.h"

namespace q7::test {

using namespace vkit;

namespace {

constexpr OsType kPAQ7 = FourCC("PAQ7");

class Security : public SecurityFixture {
 protected:
  std::string StoredPart(sLONG k) {
    std::vector<uint8_t> data;
    EXPECT_EQ(kRes_OK, fContainer->GetResBytes(kPAQ7, k, data));
    return std::string(data.begin(), data.end());
  }
};

std::string UTF16LE(const std::string& ascii) {
  std::string out;
  for (char c : ascii) out += std::string{c, '\0'};
  return out;
}

// Whether the stored bytes hold the text, as UTF-8 or as UTF-16LE (how bags keep texts).
bool Holds(const std::string& stored, const std::string& ascii) {
  return stored.find(ascii) != std::string::npos || stored.find(UTF16LE(ascii)) != std::string::npos;
}

TEST(PasswordDigest, MD5OfUTF16LEWithATerminatorInBase64) {
  VString digest("x");
  GetPasswordDigest(VString(), digest);
  EXPECT_TRUE(digest.IsEmpty());
  GetPasswordDigest(VString("abc"), digest);
  if (HaveTool("openssl") && HaveTool("base64")) {
    std::string expected = RunCommand("printf 'a\\000b\\000c\\000\\000\\000' | openssl dgst -md5 -binary | base64");
    expected.erase(expected.find_last_not_of('\n') + 1);
    EXPECT_EQ(expected, digest.ToUTF8());
  }
  struct Case { std::string fGiven, fStored; bool fEqual; };
  // The MD5 of "abc" as UTF-16LE with its terminator, in both forms.
  std::string b64 = digest.ToUTF8();
  std::string decoded, hex;
  ASSERT_TRUE(Base64Coder::Decode(b64, decoded));
  ASSERT_EQ(16u, decoded.size());
  for (unsigned char c : decoded) {
    char two[3];
    snprintf(two, sizeof two, "%02x", c);
    hex += two;
  }
  std::string upper = hex;
  std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
  const Case cases[] = {
      {"", "", true},
      {"", "x", false},
      {"x", "", false},
      {b64, b64, true},
      {"flex(&h" + hex + ")", b64, true},
      {"flex(&h" + upper + ")", b64, false},
      {"xxxx(&h" + hex + ")", b64, false},
      {"flex(&h" + hex + "]", b64, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.fEqual, IsEqualPasswordDigests(VString(c.fGiven.c_str()), VString(c.fStored.c_str()))) << c.fGiven;
}

TEST(PasswordDigest, SlowHashesAreScramVerifiers) {
  SetPasswordHashIterations(4096);
  VString stored = MakeSlowPasswordHash(VString(u"pässword"));
  EXPECT_TRUE(IsSlowPasswordHash(stored));
  EXPECT_EQ(0u, stored.ToUTF8().find("SCRAM-SHA-256$4096:"));
  EXPECT_TRUE(VerifySlowPasswordHash(VString(u"pässword"), stored));
  EXPECT_FALSE(VerifySlowPasswordHash(VString("password"), stored));
  EXPECT_NE(stored.ToUTF8(), MakeSlowPasswordHash(VString(u"pässword")).ToUTF8());  // fresh salt
  EXPECT_FALSE(VerifySlowPasswordHash(VString("x"), VString("SCRAM-SHA-256$0:AA==$x:y")));
  // The verifier as a SCRAM server computes it (RFC 5802), checked by Python's hashlib.
  if (HaveTool("python3")) {
    TempFolder folder;
    std::string script =
        "import base64,hashlib,hmac,sys\n"
        "s=sys.argv[1]; head,keys=s[len('SCRAM-SHA-256$'):].split('$')\n"
        "it,salt=head.split(':'); stored,server=keys.split(':')\n"
        "sp=hashlib.pbkdf2_hmac('sha256','pässword'.encode(),base64.b64decode(salt),int(it))\n"
        "ck=hmac.new(sp,b'Client Key','sha256').digest(); sk=hmac.new(sp,b'Server Key','sha256').digest()\n"
        "print(base64.b64encode(hashlib.sha256(ck).digest()).decode()==stored and base64.b64encode(sk).decode()==server)\n";
    { std::ofstream(folder / "scram.py") << script; }
    std::string out = RunCommand("python3 '" + (folder / "scram.py") + "' '" + stored.ToUTF8() + "' 2>&1");
    EXPECT_EQ("True\n", out);
  }
}

TEST_F(Security, ANewStructureHasTheDefaultUsersAndSchema) {
  EXPECT_TRUE(fSecurity->IsLoaded());
  std::vector<VSecurityID> users;
  fSecurity->GetUsersList(0, users);
  ASSERT_EQ(2u, users.size());
  EXPECT_EQ(1, users[0].fID);
  EXPECT_EQ(VSecurityManager::DefaultUserName(1), users[0].fName);
  EXPECT_EQ(VSecurityManager::DefaultUserName(2), users[1].fName);
  EXPECT_EQ(0u, fSecurity->GetGroupsCount(0));
  EXPECT_EQ(0u, fSecurity->GetUsersCount(1));
  EXPECT_TRUE(fSecurity->SQLSchemaExists(VString("DEFAULT_SCHEMA")));
  sLONG r = 0, rw = 0, all = 0;
  EXPECT_EQ(VE_OK, fSecurity->SQLSchemaDescribe(1, &r, &rw, &all));
  EXPECT_EQ(1, r);
  EXPECT_EQ(1, rw);
  EXPECT_EQ(1, all);
  EXPECT_TRUE(fSecurity->IsFreeAccess());
  for (sLONG k = 0; k < 4; ++k) EXPECT_FALSE(StoredPart(k).empty()) << k;
  // Kept across a reopening.
  sLONG id = fSecurity->CreateUser(0, VString("Ann"));
  EXPECT_EQ(3, id);
  fSecurity->Validate();
  Reopen();
  EXPECT_EQ(3, fSecurity->FindUserByName(VString("Ann")));
}

TEST_F(Security, IdentifiersAreGivenAndReused) {
  for (int i = 3; i <= 6; ++i) EXPECT_EQ(i, fSecurity->CreateUser(0, VString(("u" + std::to_string(i)).c_str())));
  EXPECT_EQ(0, fSecurity->CreateUser(0, VString("u4")));  // a name in use
  EXPECT_EQ(0, fSecurity->CreateUser(0, VString()));
  fSecurity->Delete(5);
  EXPECT_EQ(5, fSecurity->CreateUser(0, VString("again")));
  EXPECT_EQ(-11, fSecurity->CreateUser(1, VString("r1")));
  EXPECT_EQ(-12, fSecurity->CreateUser(1, VString("r2")));
  EXPECT_EQ(15001, fSecurity->CreateGroup(0, VString("g1")));
  EXPECT_EQ(-15001, fSecurity->CreateGroup(1, VString("g2")));
  EXPECT_EQ(0, fSecurity->CreateUser(1, VString("u3")));  // names are unique across both sets
  VString name;
  EXPECT_TRUE(fSecurity->GetUserNameByID(-12, name));
  EXPECT_EQ(VString("r2"), name);
  EXPECT_FALSE(fSecurity->GetUserNameByID(15001, name));
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_EQ(15001, fSecurity->GetCodepassModifpass(1));
  EXPECT_EQ(0, fSecurity->GetCodepassModifpass(2));
}

TEST_F(Security, MembershipThroughGroupsThatContainEachOther) {
  sLONG ann = fSecurity->CreateUser(0, VString("Ann"));
  sLONG bob = fSecurity->CreateUser(1, VString("Bob"));
  sLONG a = fSecurity->CreateGroup(0, VString("A")), b = fSecurity->CreateGroup(0, VString("B"));
  sLONG c = fSecurity->CreateGroup(1, VString("C"));
  std::vector<sLONG> membersA = {b, a}, membersB = {a, c}, membersC = {bob, b};
  ASSERT_TRUE(fSecurity->SetGroupAttributes(a, VString("A"), 0, &membersA));
  ASSERT_TRUE(fSecurity->SetGroupAttributes(b, VString("B"), 0, &membersB));
  ASSERT_TRUE(fSecurity->SetGroupAttributes(c, VString("C"), 0, &membersC));
  EXPECT_TRUE(fSecurity->IsInGroup(a, bob));
  EXPECT_FALSE(fSecurity->IsInGroup(a, ann));  // terminates despite the cycles
  EXPECT_TRUE(fSecurity->IsInGroup(VSecurityManager::EVERYONE, 999));
  EXPECT_FALSE(fSecurity->IsInGroup(VSecurityManager::NOBODY, ann));
  std::vector<sLONG> groups = {a};
  LegacyDate none;
  ASSERT_TRUE(fSecurity->SetUserAttributes(ann, VString("Anne"), VString("Start"), nullptr, 3, none, nullptr, &groups));
  EXPECT_TRUE(fSecurity->IsInGroup(b, ann));
  VSecurityManager::UserAttributes attributes;
  ASSERT_TRUE(fSecurity->GetUserAttributes(ann, attributes));
  EXPECT_EQ(VString("Anne"), attributes.fName);
  EXPECT_EQ(std::vector<sLONG>({a}), attributes.fGroups);
  // Rights: granters and SQL schemas.
  EXPECT_EQ(VSecurityManager::EVERYONE, fSecurity->GetGranterGroup(12000, nullptr));
  fSecurity->SetGranterGroup(12000, 99999, nullptr);
  EXPECT_EQ(VSecurityManager::NOBODY, fSecurity->GetGranterGroup(12000, nullptr));
  fSecurity->SetGranterGroup(12000, c, nullptr);
  EXPECT_EQ(c, fSecurity->GetGranterGroup(12000, nullptr));
  fSecurity->ChangeUserPassword(1, VString("designer"));  // ends free access
  EXPECT_EQ(VE_OK, fSecurity->SQLSchemaGrant(2, 1, a));
  EXPECT_TRUE(fSecurity->SQLSchemaAreGranted(bob, {1}, {1}, {}));
  EXPECT_FALSE(fSecurity->SQLSchemaAreGranted(bob, {}, {}, {1}));
  EXPECT_FALSE(fSecurity->SQLSchemaAreGranted(bob, {7}, {}, {}));
  EXPECT_TRUE(fSecurity->SQLSchemaAreGranted(bob, {}, {}, {}));
  EXPECT_EQ(VKIT_ERROR(100), fSecurity->SQLSchemaGrant(1, 7, a));
}

TEST_F(Security, PasswordsAreStoredOnlyAsSlowHashes) {
  sLONG ann = fSecurity->CreateUser(0, VString("Ann"));
  ASSERT_TRUE(fSecurity->ChangeUserPassword(ann, VString("Secret-42")));
  ASSERT_TRUE(fSecurity->ChangeUserPassword(1, VString("Designer-7")));
  std::string stored = StoredPart(0);
  VString md5;
  GetPasswordDigest(VString("Secret-42"), md5);
  for (const std::string& secret : {std::string("Secret-42"), md5.ToUTF8(), std::string("Designer-7")})
    EXPECT_FALSE(Holds(stored, secret)) << secret;
  EXPECT_TRUE(Holds(stored, "SCRAM-SHA-256$"));
  VString name, digest;
  ASSERT_TRUE(fSecurity->GetUserNameAndCypheredPassword(ann, name, digest));
  EXPECT_TRUE(digest.IsEmpty());

  ETokenError error = eTokenError_None;
  EXPECT_FALSE(fSecurity->IsFreeAccess());
  EXPECT_FALSE(fSecurity->RetainToken(VString("Ann"), VString("wrong"), false, &error));
  EXPECT_EQ(eTokenError_BadPassword, error);
  EXPECT_FALSE(fSecurity->RetainToken(VString("Nobody"), VString("x"), false, &error));
  EXPECT_EQ(eTokenError_UserNotFound, error);
  VRefPtr<VSecurityToken> token = fSecurity->RetainToken(VString("Ann"), VString("Secret-42"), false, &error);
  ASSERT_TRUE(token);
  EXPECT_EQ(eTokenError_None, error);
  EXPECT_EQ(token.Get(), fSecurity->RetainToken(ann, VString("Secret-42"), false).Get());
  EXPECT_EQ(md5, token->GetSessionDigest());
  // A digest in place of the password is refused against a slow hash.
  EXPECT_FALSE(fSecurity->RetainToken(ann, md5, true));
  EXPECT_TRUE(fSecurity->RetainToken(2));  // the unchecked form, for the configured callers
  EXPECT_FALSE(fSecurity->RetainToken(77));
  EXPECT_FALSE(token->IsAdmin());
  EXPECT_TRUE(fSecurity->RetainToken(1, VString("Designer-7"), false)->IsInGroup(12345));
  // Logged in: the use is counted.
  EXPECT_TRUE(fSecurity->Login(token.Get(), VSecurityManager::eLoginSheme_Process, true));
  VSecurityManager::UserAttributes attributes;
  fSecurity->GetUserAttributes(ann, attributes);
  EXPECT_EQ(1, attributes.fUseCount);
  fSecurity->Delete(ann);
  EXPECT_FALSE(fSecurity->Login(token.Get(), VSecurityManager::eLoginSheme_Process, true));
}

TEST_F(Security, FreeAccessAcceptsAnyPasswordUntilTheDesignerHasOne) {
  sLONG ann = fSecurity->CreateUser(0, VString("Ann"));
  fSecurity->ChangeUserPassword(ann, VString("pw"));
  EXPECT_TRUE(fSecurity->IsFreeAccess());
  EXPECT_TRUE(fSecurity->RetainToken(ann, VString("anything"), false));
  fSecurity->ChangeUserPassword(1, VString("d"));
  EXPECT_FALSE(fSecurity->IsFreeAccess());
  EXPECT_FALSE(fSecurity->RetainToken(2, VString("anything"), false));
  EXPECT_TRUE(fSecurity->RetainToken(2, VString(), false));  // user 2 has no password
  // A remote client never has free access of its own.
  VSecurityManager remote(nullptr, true);
  EXPECT_FALSE(remote.IsFreeAccess());
}

TEST_F(Security, OlderDigestsAndClearPasswordsBecomeSlowHashes) {
  // A stored part as an older version wrote it: an MD5 digest and a clear password.
  VString md5;
  GetPasswordDigest(VString("old"), md5);
  VString designer;
  GetPasswordDigest(VString("designer"), designer);
  VValueBagPtr root = AdoptRef(new VValueBag());
  for (auto [id, name] : {std::pair<sLONG, const char*>{1, "Designer"}, {2, "Admin"}, {3, "Old"}, {4, "Clear"}}) {
    VValueBag* u = root->AddElement(PAQ7SecurityItem::user);
    u->SetLong(PAQ7SecurityItem::id, id);
    u->SetString(PAQ7SecurityItem::name, VString(name));
    if (id == 3) u->SetString(PAQ7SecurityItem::password, md5);
    if (id == 4) u->SetString(PAQ7SecurityItem::clear_password, VString("plain"));
    if (id == 1) u->SetString(PAQ7SecurityItem::password, designer);
  }
  VPtrStream st;
  st.OpenWriting();
  root->WriteToStream(&st);
  st.CloseWriting();
  std::vector<uint8_t> bytes = st.StealData();
  ASSERT_EQ(kRes_OK, fContainer->WriteResourceData(kPAQ7, 0, bytes.data(), bytes.size(), nullptr));
  Reopen();
  EXPECT_FALSE(Holds(StoredPart(0), "plain"));
  EXPECT_TRUE(fSecurity->RetainToken(VString("Clear"), VString("plain"), false, nullptr));
  // The older digest: a digest given for it still works (a peer speaks it) ...
  EXPECT_TRUE(fSecurity->ValidateUserPassword(3, false, md5, true));
  // ... the password logs in once, and then the slow hash has replaced the digest.
  EXPECT_TRUE(Holds(StoredPart(0), md5.ToUTF8()));
  EXPECT_TRUE(fSecurity->ValidateUserPassword(3, false, VString("old"), false));
  VRefPtr<VUser> old = fSecurity->RetainUser(3);
  EXPECT_TRUE(IsSlowPasswordHash(old->GetStoredPassword()));
  EXPECT_FALSE(fSecurity->ValidateUserPassword(3, false, md5, true));
  EXPECT_TRUE(fSecurity->ValidateUserPassword(3, false, VString("old"), false));
  EXPECT_FALSE(Holds(StoredPart(0), md5.ToUTF8()));
}

TEST_F(Security, UsersAndGroupsAsABlock) {
  fSecurity->CreateUser(1, VString("Remote"));
  sLONG g = fSecurity->CreateGroup(1, VString("RG"));
  std::vector<sLONG> members = {-11};
  fSecurity->SetGroupAttributes(g, VString("RG"), 0, &members);
  std::vector<uint8_t> block;
  ASSERT_TRUE(fSecurity->CreateUGHandle(false, block));
  fSecurity->Delete(-11);
  EXPECT_EQ(0u, fSecurity->GetUsersCount(1));
  ASSERT_TRUE(fSecurity->LoadFromUGHandle(block.data(), block.size()));
  EXPECT_EQ(-11, fSecurity->FindUserByName(VString("Remote")));
  EXPECT_TRUE(fSecurity->IsInGroup(g, -11));
  EXPECT_FALSE(fSecurity->LoadFromUGHandle(block.data(), 4));

  // The older records, as a big-endian machine stored them.
  LegacyUsersBlock legacy;
  legacy.fUsers.resize(3);
  legacy.fUsers[0].fDeleted = true;
  legacy.fUsers[1].fName = VString("Old1");
  legacy.fUsers[1].fPassword = "pw";
  legacy.fUsers[1].fUseCount = 4;
  legacy.fUsers[2].fName = VString();  // no name: "#3"
  legacy.fGroups.resize(1);
  legacy.fGroups[0].fName = VString("OldGroup");
  legacy.fGroups[0].fMembers = {-12};
  std::vector<uint8_t> bytes = BuildLegacyUsersBlock(legacy);
  SwapPAQ7_60(false, sLONG(bytes.size()), bytes.data());
  ASSERT_TRUE(fSecurity->LoadFromUGHandle(bytes.data(), bytes.size()));
  EXPECT_EQ(-12, fSecurity->FindUserByName(VString("Old1")));  // the deleted first slot counts
  EXPECT_EQ(-13, fSecurity->FindUserByName(VString("#3")));
  EXPECT_TRUE(fSecurity->IsInGroup(-15001, -12));
  fSecurity->ChangeUserPassword(1, VString("d"));
  EXPECT_TRUE(fSecurity->RetainToken(-12, VString("pw"), false));
  // Counts that reach past the end of the block refuse it whole.
  std::vector<uint8_t> cut = BuildLegacyUsersBlock(legacy);
  cut.resize(cut.size() - 3);
  LegacyUsersBlock parsed;
  EXPECT_FALSE(ParseLegacyUsersBlock(cut.data(), cut.size(), parsed));
  EXPECT_TRUE(parsed.fUsers.empty());
}

TEST(LegacyUsers, DuplicateAndEmptyNamesAreMadeUnique) {
  LegacyUsersBlock legacy;
  legacy.fUsers.resize(3);
  legacy.fUsers[0].fName = VString("N");
  legacy.fUsers[1].fName = VString("N");
  std::vector<uint8_t> bytes = BuildLegacyUsersBlock(legacy);
  VSecurityManager manager(nullptr);
  VRefPtr<VSecurityProvider> set0 = AdoptRef(new VSecurityProvider(eSecurityResource_PositiveIDs, nullptr));
  ASSERT_TRUE(manager.LoadProviderOldHandle(0, bytes.data(), bytes.size(), set0.Get(), nullptr));
  std::vector<VSecurityID> users;
  set0->Users().GetItemsList(users);
  ASSERT_EQ(3u, users.size());
  EXPECT_EQ(VString("N"), users[0].fName);
  EXPECT_EQ(VString("N#1"), users[1].fName);
  EXPECT_EQ(VString("#3"), users[2].fName);
}

struct RecordingLog : ISecurityCheckLog {
  void Report(bool isError, sLONG item, const VString& name, const VString& name2) override {
    fItems.push_back((isError ? "E" : "W") + std::to_string(item) + ":" + name.ToUTF8() + ":" + name2.ToUTF8());
  }
  std::vector<std::string> fItems;
};

TEST(SecurityConsistency, AFaultySetIsReportedThenRepaired) {
  auto faulty = [] {
    VRefPtr<VSecurityProvider> set0 = AdoptRef(new VSecurityProvider(eSecurityResource_PositiveIDs, nullptr));
    VRefPtr<VSecurityProvider> set1 = AdoptRef(new VSecurityProvider(eSecurityResource_NegativeIDs, nullptr));
    set0->Users().InsertAndRetain(AdoptRef(new VUser(1, VString("Designer"))).Get());
    set0->Users().InsertAndRetain(AdoptRef(new VUser(20000, VString("Far"))).Get());
    set0->Users().InsertAndRetain(AdoptRef(new VUser(3, VString("Twin"))).Get());
    set1->Users().InsertAndRetain(AdoptRef(new VUser(-11, VString("Twin"))).Get());
    VRefPtr<VGroup> g = AdoptRef(new VGroup(15001, VString("Loop")));
    g->AddMember(15001);
    g->AddMember(3);
    g->AddMember(777);
    set0->Groups().InsertAndRetain(g.Get());
    return std::pair{set0, set1};
  };
  auto [set0, set1] = faulty();
  RecordingLog log;
  EXPECT_EQ(1, VSecurityManager::ConsistencyCheck(set0.Get(), set1.Get(), false, &log));
  std::vector<std::string> expected = {"E2:" + VSecurityManager::DefaultUserName(2).ToUTF8() + ":",
                                       "E13:20000:Far>15000", "E4:-11:3", "E6:777:15001", "E6:15001:15001"};
  std::sort(expected.begin(), expected.end());
  std::sort(log.fItems.begin(), log.fItems.end());
  EXPECT_EQ(expected, log.fItems);

  RecordingLog repairs;
  EXPECT_EQ(1, VSecurityManager::ConsistencyCheck(set0.Get(), set1.Get(), true, &repairs));
  EXPECT_EQ(5u, repairs.fItems.size());
  EXPECT_TRUE(set0->Users().RetainByID(2));
  EXPECT_FALSE(set0->Users().RetainByID(20000));
  EXPECT_FALSE(set1->Users().RetainByID(-11));
  EXPECT_EQ(std::vector<sLONG>({3}), set0->Groups().RetainByID(15001)->GetMemberList());
  RecordingLog clean;
  EXPECT_EQ(0, VSecurityManager::ConsistencyCheck(set0.Get(), set1.Get(), false, &clean));
  EXPECT_TRUE(clean.fItems.empty());
  EXPECT_EQ(-1, VSecurityManager::ConsistencyCheck(set1.Get(), nullptr, false, &clean));
}

// A channel that records request 20 and answers with a status.
class LoginChannel : public IQ7RequestChannel {
 public:
  explicit LoginChannel(VError answer) : fAnswer(answer) {}
  bool PeerNeedsSwap() const override { return false; }
  VError SendRequest(sWORD request, const std::vector<uBYTE>& body, std::vector<uBYTE>&) override {
    fRequest = request;
    fBody = body;
    return fAnswer;
  }
  VError fAnswer;
  sWORD fRequest = 0;
  std::vector<uBYTE> fBody;
};

TEST_F(Security, Request20AnnouncesTheLoginOfARemoteClient) {
  sLONG ann = fSecurity->CreateUser(0, VString("Ann"));
  fSecurity->ChangeUserPassword(ann, VString("pw"));
  VRefPtr<VSecurityManager> remote = AdoptRef(new VSecurityManager(fContainer.get(), true));
  remote->BaseOpened();
  VRefPtr<VSecurityToken> token = remote->RetainToken(ann, VString("pw"), false);
  ASSERT_TRUE(token);
  VRefPtr<LoginChannel> refused(new LoginChannel(MAKE_VERROR(FourCC("q7cs"), 3)), true);
  EXPECT_FALSE(remote->Login(token.Get(), VSecurityManager::eLoginSheme_Application, false, refused.Get()));
  VRefPtr<LoginChannel> accepted(new LoginChannel(VE_OK), true);
  EXPECT_TRUE(remote->Login(token.Get(), VSecurityManager::eLoginSheme_Application, false, accepted.Get()));
  EXPECT_EQ(kQ7Request_Login, accepted->fRequest);
  VPtrStream body(accepted->fBody.data(), accepted->fBody.size());
  body.OpenReading();
  VString name, digest, expected;
  name.ReadFromStream(&body);
  digest.ReadFromStream(&body);
  GetPasswordDigest(VString("pw"), expected);
  EXPECT_EQ(VString("Ann"), name);
  EXPECT_EQ(expected, digest);
  // The server keeps the statistics: no use counted here.
  VSecurityManager::UserAttributes attributes;
  remote->GetUserAttributes(ann, attributes);
  EXPECT_EQ(0, attributes.fUseCount);
}

}  // namespace

}  // namespace q7::test
