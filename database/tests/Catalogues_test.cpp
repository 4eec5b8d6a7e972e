// The method and form catalogues over fixtures the Python script writes: loading in either
// byte order and from older forms, lookups, and edits that must give the script's bytes.
#include <gtest/gtest.h>

#include <fstream>

#include "database/VQ7Database.h"
#include "database/catalogues/CatalogueErrors.h"
#include "database/catalogues/CatalogueRecords.h"
#include "database/catalogues/VFormList.h"
#include "database/catalogues/VMethodList.h"
#include "database/resources/ResourceByteSwap.h"
#include "database/resources/VResourceChain.h"
#include "database/security/VSecurityManager.h"
#include "database/tests/DatabaseTestSupport.h"
#include "platform/bedrock/errors/VErrorContext.h"

namespace q7::test {

using namespace vkit;
using catalogue::SetLong;

namespace {

constexpr OsType kTPQ7 = FourCC("TPQ7");
constexpr OsType kTFQ7 = FourCC("TFQ7");

class NamedDatabase : public VQ7Database {
 public:
  void GetName(VString& out, bool) const override { out = VString("Lib"); }
  bool LocalizeStrSharpCode(sWORD, sWORD, VString&) const override { return false; }
  void ReloadParam() override {}
  void MethodsChanged() override { ++fChanges; }
  int fChanges = 0;
};

class Catalogues : public StructureContainer {
 protected:
  NamedDatabase fDatabase;
};

}  // namespace

TEST_F(Catalogues, MethodLookupsByIDAndNameIgnoringAccents) {
  Put(kTPQ7, 0, FixtureBytes("tpq7_little.bin"));
  auto list = VMethodList::LoadProjectMethodList(&fDatabase, fContainer.get(), 0);
  ASSERT_TRUE(list);
  EXPECT_EQ(4, list->Count());
  EXPECT_EQ(2, list->GetMethodIDFromName(VString("ecrire")));
  EXPECT_EQ(2, list->GetMethodIDFromName(VString("\u00c9CRIRE")));
  EXPECT_EQ(1, list->GetMethodIDFromName(VString("alpha")));
  EXPECT_EQ(0, list->GetMethodIDFromName(VString("Alph")));
  EXPECT_EQ(0, list->GetMethodIDFromName(VString("A@")));  // no wildcard match
  VString name;
  EXPECT_TRUE(list->GetMethodName(3, name));
  EXPECT_EQ(VString("Compiler_vars"), name);
  EXPECT_FALSE(list->GetMethodName(42, name));
  EXPECT_TRUE(name.IsEmpty());

  auto info = list->RetainMethodInfo(1);
  ASSERT_TRUE(info);
  EXPECT_EQ(15002, info->GetOwnerGroup());  // legacy access numbers made group IDs
  EXPECT_EQ(15003, info->GetAccessGroup());
  EXPECT_EQ(-15005, list->RetainMethodInfo(3)->GetAccessGroup());
  info->GetDecoratedName(name);
  EXPECT_EQ(VString("Alpha (Lib)"), name);
  EXPECT_EQ(613, list->RetainMethodInfo(2)->GetIconID());
  EXPECT_EQ(612, list->RetainMethodInfo(3)->GetIconID());
  EXPECT_FALSE(list->RetainMethodInfo(3)->IsVisible(false));
  EXPECT_TRUE(list->RetainMethodInfo(3)->IsVisible(true));
  EXPECT_FALSE(list->RetainMethodInfo(4)->IsVisible(true));  // trashed

  std::vector<sLONG> ids;
  list->GetCompilerMethods(ids);
  EXPECT_EQ(std::vector<sLONG>{3}, ids);
  ids.clear();
  list->GetRemoteMethods(ids);
  EXPECT_EQ(std::vector<sLONG>{2}, ids);
  std::vector<VRefPtr<VMethodInfo>> rest;
  list->GetRESTMethods(4, rest);  // method 4 has a scope too, but is trashed
  ASSERT_EQ(1u, rest.size());
  EXPECT_EQ(2, rest[0]->GetID());
  sLONG pos = 2;
  auto shared = list->RetainExportedMethodInfo(pos);  // the trashed shared one counts here
  ASSERT_TRUE(shared);
  EXPECT_EQ(4, pos);
  EXPECT_TRUE(list->HasAtLeastOneExportedMethod());
}

TEST_F(Catalogues, MethodEditsWriteTheScriptsBytes) {
  Put(kTPQ7, 0, FixtureBytes("tpq7_little.bin"));
  auto list = VMethodList::LoadProjectMethodList(&fDatabase, fContainer.get(), 0);
  ASSERT_TRUE(list);
  ASSERT_TRUE(list->SetMethodName(2, VString("Renamed")));
  EXPECT_EQ(2, list->GetMethodIDFromName(VString("renamed")));
  EXPECT_EQ(0, list->GetMethodIDFromName(VString("Ecrire")));
  procrec alpha = list->RetainMethodInfo(1)->GetRecord();
  ASSERT_TRUE(list->AddMethodWithLegacyInfo(9, alpha));
  ASSERT_TRUE(list->Remove(3));
  EXPECT_FALSE(list->Remove(3));
  EXPECT_EQ(3, fDatabase.fChanges);
  EXPECT_TRUE(SameAsFixture(Get(kTPQ7, 0), "tpq7_edited.bin", fFolder));

  // Legacy info replaces everything but the name and the ID.
  procrec other = alpha;
  other.SetName(VString("Intruder"));
  other.SetID(77);
  other.bytes[44] = 1;
  ASSERT_TRUE(list->SetMethodLegacyInfo(9, other));
  auto info = list->RetainMethodInfo(9);
  ASSERT_TRUE(info);
  EXPECT_EQ(VString("Alpha"), info->GetRecord().GetName());
  EXPECT_TRUE(info->GetRecord().IsInvisible());

  // A rename into the trash, then the trashed bits.
  ASSERT_TRUE(list->SetMethodName(1, VString("(Alpha")));
  list->UpdateTrashedBits();
  EXPECT_TRUE(list->RetainMethodInfo(1)->GetRecord().IsTrashed());
}

TEST_F(Catalogues, AnotherProcessEditIsReloadedBeforeAnEdit) {
  Put(kTPQ7, 0, FixtureBytes("tpq7_little.bin"));
  auto list = VMethodList::LoadProjectMethodList(&fDatabase, fContainer.get(), 0);
  auto second = VMethodList::LoadProjectMethodList(&fDatabase, fContainer.get(), 0);
  ASSERT_TRUE(second->Remove(3));
  ASSERT_TRUE(list->SetMethodName(1, VString("First")));  // starts from the stored state
  EXPECT_EQ(3, list->Count());
  EXPECT_EQ(0, list->GetMethodIDFromName(VString("Compiler_vars")));
}

TEST_F(Catalogues, MethodCatalogueForms) {
  // Big-endian bytes swapped to this machine's order are the little-endian fixture.
  std::vector<uint8_t> big = FixtureBytes("tpq7_big.bin");
  VMethodList::ByteSwapResource(big.data(), sLONG(big.size()), true);
  EXPECT_EQ(FixtureBytes("tpq7_little.bin"), big);
  VMethodList::ByteSwapResource(big.data(), sLONG(big.size()), false);
  EXPECT_EQ(FixtureBytes("tpq7_big.bin"), big);

  std::vector<uint8_t> old = FixtureBytes("tpq7_v6.bin");
  ASSERT_TRUE(VMethodList::ConvertTabProcV6Resource(old, 16));
  EXPECT_TRUE(SameAsFixture(old, "tpq7_v6_converted.bin", fFolder));
  auto readOnly = VMethodList::LoadReadOnly(&fDatabase, FixtureBytes("tpq7_v6.bin"), 16);
  ASSERT_TRUE(readOnly);
  EXPECT_EQ(5, readOnly->GetMethodIDFromName(VString("Old one")));
  EXPECT_FALSE(readOnly->SetMethodName(5, VString("No")));
  EXPECT_FALSE(readOnly->Remove(5));

  // An empty resource is an empty catalogue; a wrong marker or a short one is refused.
  Put(kTPQ7, 1, {});
  auto empty = VMethodList::LoadProjectMethodList(&fDatabase, fContainer.get(), 1);
  ASSERT_TRUE(empty);
  EXPECT_EQ(0, empty->Count());
  std::vector<uint8_t> wrongMarker = FixtureBytes("tpq7_little.bin");
  wrongMarker[0] = 0xFE;
  std::vector<uint8_t> shortOne = FixtureBytes("tpq7_little.bin");
  shortOne.resize(shortOne.size() - 1);
  std::vector<uint8_t> negative = FixtureBytes("tpq7_little.bin");
  negative[7] = 0x80;
  for (const auto& bytes : {wrongMarker, shortOne, negative, std::vector<uint8_t>{0xFF, 0xFF}}) {
    Put(kTPQ7, 2, bytes);
    StErrorContextInstaller errors(false);
    EXPECT_FALSE(VMethodList::LoadProjectMethodList(&fDatabase, fContainer.get(), 2));
    EXPECT_EQ(VE_DB_CATALOGUE_DAMAGED, errors.GetLastError());
  }
  EXPECT_FALSE(VMethodList::LoadProjectMethodList(&fDatabase, fContainer.get(), 3));  // missing
}

TEST_F(Catalogues, FormLookupsAndEditsWriteTheScriptsBytes) {
  Put(kTFQ7, 7, FixtureBytes("tfq7_little.bin"));
  EXPECT_FALSE(VFormList::LoadFormList(&fDatabase, fContainer.get(), nullptr, 0));
  auto list = VFormList::LoadFormList(&fDatabase, fContainer.get(), nullptr, 7);
  ASSERT_TRUE(list);
  EXPECT_EQ(3, list->Count());
  EXPECT_EQ(11, list->GetFormIDFromName(VString("LIST")));
  EXPECT_EQ(10, list->GetDefaultInputFormID());
  EXPECT_EQ(11, list->GetDefaultOutputFormID());
  EXPECT_EQ(0, list->GetNthFormID(1));
  EXPECT_EQ(12, list->GetNthFormID(3));
  EXPECT_EQ(-1, list->GetFormIndexFromID(99));
  auto info = list->RetainFormInfo(11);
  ASSERT_TRUE(info);
  EXPECT_EQ(15005, info->GetOwnerGroup());
  EXPECT_EQ(99u, info->GetHelpIndex());
  EXPECT_EQ(VString("Form2"), list->MakeUniqueName(VString("Form")));

  ASSERT_TRUE(list->SetFormName(11, VString("Liste \u00e9")));
  rform copy = list->RetainFormInfo(12)->GetRecord();
  ASSERT_TRUE(list->AddFormWithLegacyInfo(13, copy));
  ASSERT_TRUE(list->Remove(10));
  EXPECT_EQ(0, list->GetDefaultInputFormID());  // the removed default leaves none
  EXPECT_EQ(11, list->GetDefaultOutputFormID());
  EXPECT_TRUE(SameAsFixture(Get(kTFQ7, 7), "tfq7_edited.bin", fFolder));
  EXPECT_EQ(11, list->GetFormIDFromName(VString("liste e")));

  // Legacy info keeps the stored name and form method and hands the name back.
  rform other = copy;
  other.SetName(VString("Other"));
  other.bytes[36] = 55;
  other.bytes[90] = 7;
  const sLONG formID = 13;  // the form ID comes from the caller's record
  memcpy(other.bytes + 32, &formID, 4);
  ASSERT_TRUE(list->SetFormLegacyInfo(13, other));
  EXPECT_EQ(VString("Form1"), other.GetName());
  auto changed = list->RetainFormInfo(13);
  ASSERT_TRUE(changed);
  EXPECT_EQ(VString("Form1"), changed->GetRecord().GetName());
  EXPECT_EQ(0, changed->GetMethodID());
  EXPECT_EQ(7, changed->GetRecord().GetListHiliteMode());

  VRefPtr<VFormInfo> held = list->RetainFormInfo(12);
  ASSERT_TRUE(list->SetFormMethodID(held, 31));
  EXPECT_EQ(31, held->GetMethodID());
  ASSERT_TRUE(list->SetFormAccess(held, 4, false));
  EXPECT_EQ(15004, held->GetAccessGroup());
  ASSERT_TRUE(list->SetFormName(held, VString("Renamed form")));
  EXPECT_EQ(VString("Renamed form"), held->GetRecord().GetName());
  EXPECT_EQ(31, held->GetMethodID());
}

TEST_F(Catalogues, FormCatalogueForms) {
  std::vector<uint8_t> big = FixtureBytes("tfq7_big.bin");
  VFormList::ByteSwapResource(big.data(), sLONG(big.size()), true);
  EXPECT_EQ(FixtureBytes("tfq7_little.bin"), big);

  std::vector<uint8_t> old = FixtureBytes("tfq7_v6.bin");
  ASSERT_TRUE(VFormList::ConvertTabFormV6Resource(old, 15, 14));
  EXPECT_TRUE(SameAsFixture(old, "tfq7_v6_converted.bin", fFolder));
  std::vector<uint8_t> cut = FixtureBytes("tfq7_v6.bin");
  cut.resize(cut.size() - 1);
  EXPECT_FALSE(VFormList::ConvertTabFormV6Resource(cut, 15, 14));

  auto readOnly = VFormList::LoadReadOnly(&fDatabase, old);
  ASSERT_TRUE(readOnly);
  EXPECT_EQ(3, readOnly->GetFormIDFromName(VString("Old form")));
  EXPECT_FALSE(readOnly->SetFormName(3, VString("No")));
  EXPECT_FALSE(readOnly->Remove(3));

  std::vector<uint8_t> overCount = FixtureBytes("tfq7_little.bin");
  overCount[0] = 4;
  Put(kTFQ7, 8, overCount);
  StErrorContextInstaller errors(false);
  EXPECT_FALSE(VFormList::LoadFormList(&fDatabase, fContainer.get(), nullptr, 8));
  EXPECT_EQ(VE_DB_CATALOGUE_DAMAGED, errors.GetLastError());

  auto fresh = VFormList::CreateNewFormList(&fDatabase, fContainer.get(), nullptr);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(size_t(VFormList::kNewSize), Get(kTFQ7, fresh->GetResID()).size());
  Put(kTFQ7, 7, FixtureBytes("tfq7_little.bin"));
  auto first = VFormList::LoadFormList(&fDatabase, fContainer.get(), nullptr, 7);
  ASSERT_TRUE(first);
  Put(kTFQ7, 9, FixtureBytes("tfq7_little.bin"));
  auto second = VFormList::LoadFormList(&fDatabase, fContainer.get(), nullptr, 9);
  ASSERT_TRUE(second);
  ASSERT_TRUE(first->CombineWithAndDetach(*second));
  EXPECT_EQ(6, first->Count());
  EXPECT_EQ(0, second->Count());
  EXPECT_FALSE(second->Remove(10));  // detached: read-only

  // Repairs touch records 2 to the count only; a duplicate gets its own resource.
  EXPECT_FALSE(first->Repair_SetNthFormName(1, VString("No")));
  EXPECT_FALSE(first->Repair_SetNthFormName(7, VString("No")));
  ASSERT_TRUE(first->Repair_SetNthFormName(2, VString("Fixed")));
  ASSERT_TRUE(first->Repair_SetNthFormResourceID(2, 40));
  ASSERT_TRUE(first->Repair_SetNthFormMethodID(2, 41));
  EXPECT_EQ(41, first->RetainFormInfo(VString("fixed"))->GetMethodID());
  sLONG copyID = 0;
  ASSERT_TRUE(first->Repair_DuplicatTFQ7WithNewID(copyID));
  EXPECT_NE(7, copyID);
  EXPECT_EQ(copyID, first->GetResID());
  EXPECT_EQ(Get(kTFQ7, 7), Get(kTFQ7, copyID));
  ASSERT_TRUE(first->SetFormName(40, VString("Only in the copy")));
  EXPECT_NE(Get(kTFQ7, 7), Get(kTFQ7, copyID));
  int walked = 0;
  for (VFormListIterator it(first.get()); it.Current(); ++it) ++walked;
  EXPECT_EQ(6, walked);
}

TEST_F(Catalogues, AccessGroupsDecideWhoRunsAndEdits) {
  VRefPtr<VSecurityManager> security = AdoptRef(new VSecurityManager(fContainer.get()));
  ASSERT_TRUE(security->BaseOpened());
  const sLONG ann = security->CreateUser(0, VString("Ann"));
  const sLONG bob = security->CreateUser(0, VString("Bob"));
  const sLONG staff = security->CreateGroup(0, VString("Staff"));
  ASSERT_EQ(15001, staff);
  const std::vector<sLONG> members = {ann};
  ASSERT_TRUE(security->SetGroupAttributes(staff, VString("Staff"), 0, &members));
  VRefPtr<VSecurityToken> annToken = AdoptRef(new VSecurityToken(security.Get(), ann, VString()));
  VRefPtr<VSecurityToken> bobToken = AdoptRef(new VSecurityToken(security.Get(), bob, VString()));

  // Access number 1 is the group 15001.
  procrec record;
  record.SetName(VString("Guarded"));
  SetLong(record.bytes, 40, 1);
  VMethodInfo guarded(nullptr, record);
  EXPECT_TRUE(guarded.IsAllowed(annToken.Get()));
  EXPECT_FALSE(guarded.IsAllowed(bobToken.Get()));
  EXPECT_FALSE(guarded.IsAllowed(nullptr));
  VMethodInfo open(nullptr, procrec());
  EXPECT_TRUE(open.IsAllowed(bobToken.Get()));
  EXPECT_TRUE(open.IsAllowed(nullptr));

  rform form;
  SetLong(form.bytes, 52, 1);  // owner: Staff; access: everyone
  VFormInfo info(nullptr, form);
  EXPECT_TRUE(info.IsAllowed(bobToken.Get()));
  EXPECT_FALSE(info.IsEditionAllowed(bobToken.Get()));
  EXPECT_TRUE(info.IsEditionAllowed(annToken.Get()));
}

TEST_F(Catalogues, DialogsCatalogueComesThroughTheLegacyChain) {
  // An older 'TPQ7' kept in a classic resource file of the chain.
  std::vector<uint8_t> old = FixtureBytes("tpq7_v6.bin");
  const std::string path = fFolder / "dialogs.rsrc";
  {
    // A classic file with one resource: header, data, map.
    std::vector<uint8_t> file(256, 0);
    auto be32 = [](std::vector<uint8_t>& b, uint32_t v) {
      for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
    };
    auto be16 = [](std::vector<uint8_t>& b, uint16_t v) {
      b.push_back(uint8_t(v >> 8));
      b.push_back(uint8_t(v));
    };
    std::vector<uint8_t> data;
    be32(data, uint32_t(old.size()));
    data.insert(data.end(), old.begin(), old.end());
    std::vector<uint8_t> map(24, 0);
    be16(map, 28);  // type list
    be16(map, 28 + 2 + 8 + 12);  // name list (empty)
    be16(map, 0);                // one type
    be32(map, FourCC("TPQ7"));
    be16(map, 0);       // one resource
    be16(map, 2 + 8);   // its reference list
    be16(map, 0);       // ID 0
    be16(map, 0xFFFF);  // no name
    be32(map, 0);       // data at 0
    be32(map, 0);
    const uint32_t mapStart = 256 + uint32_t(data.size());
    std::vector<uint8_t> header;
    be32(header, 256);
    be32(header, mapStart);
    be32(header, uint32_t(data.size()));
    be32(header, uint32_t(map.size()));
    std::copy(header.begin(), header.end(), file.begin());
    file.insert(file.end(), data.begin(), data.end());
    file.insert(file.end(), map.begin(), map.end());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  }
  VRefPtr<VResourceChain> chain = AdoptRef(new VResourceChain);
  chain->AddRef(VMacResourceMgr::Get().OpenResFile(path), true);
  auto list = VMethodList::LoadDialQ7ProjectMethodList(&fDatabase, *chain, 0);
  ASSERT_TRUE(list);
  EXPECT_EQ(5, list->GetMethodIDFromName(VString("Old one")));
  EXPECT_FALSE(list->IsEditable());
  auto none = VMethodList::LoadDialQ7ProjectMethodList(&fDatabase, *chain, 3);
  ASSERT_TRUE(none);
  EXPECT_EQ(0, none->Count());
}

}  // namespace q7::test
