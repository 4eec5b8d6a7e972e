// The parameters record: fields, the damage check with its fallback to the safety copy,
// and the write that refreshes the copy, over fixtures the Python script writes.
#include <gtest/gtest.h>

#include "database/catalogues/CatalogueErrors.h"
#include "database/params/VQ7ParamRecord.h"
#include "database/tests/DatabaseTestSupport.h"
#include "dialogs/VQ7DialogService.h"
#include "platform/bedrock/errors/VErrorContext.h"

namespace q7::test {

using namespace vkit;

namespace {

constexpr OsType kPRQ7 = FourCC("PRQ7");

class ScriptedDialogs : public IQ7DialogService {
 public:
  void Alert(const VString& text, WindowRef) override { fAlerts.push_back(text); }
  bool RunConfirmation(const VString&, const VString&, WindowRef) override { return false; }
  bool AskYesNo(const VString& message, const VString&, WindowRef) override {
    fAlerts.push_back(message);
    return fAnswer;
  }
  std::vector<VString> fAlerts;
  bool fAnswer = true;
};

class ParamRecord : public StructureContainer {
 protected:
  void SetUp() override {
    StructureContainer::SetUp();
    IQ7DialogService::Install(&fDialogs);
  }
  void TearDown() override { IQ7DialogService::Install(nullptr); }
  std::vector<uint8_t> Damaged(size_t size, uint16_t guard) {
    std::vector<uint8_t> bytes = FixtureBytes("prq7_sound.bin");
    bytes.resize(size);
    memcpy(bytes.data(), &guard, 2);
    return bytes;
  }
  ScriptedDialogs fDialogs;
};

}  // namespace

TEST_F(ParamRecord, FieldsAndEditsGiveTheScriptsBytes) {
  Put(kPRQ7, 0, FixtureBytes("prq7_sound.bin"));
  VQ7ParamRecord record;
  ASSERT_TRUE(LoadPRQ7(fContainer.get(), record, true));
  EXPECT_EQ(3, record.GetTableCount());
  EXPECT_EQ(22, record.GetVersion());
  EXPECT_EQ(500u, record.GetProjectFormListID());
  EXPECT_TRUE(record.GetTitleFlag());
  EXPECT_EQ(5, record.GetTriggerMethodID(2));
  EXPECT_EQ(1002u, record.GetTableFormListID(2));
  EXPECT_EQ(0, record.GetTriggerMethodID(4));  // past the table count
  EXPECT_EQ(0, record.GetTriggerMethodID(0));

  record.SetVersion(23);
  record.SetTriggerMethodID(2, 77);
  record.SetTriggerMethodID(9, 1);  // no such table: nothing written
  ASSERT_TRUE(WritePRQ7(fContainer.get(), record));
  EXPECT_TRUE(SameAsFixture(Get(kPRQ7, 0), "prq7_edited.bin", fFolder));
  EXPECT_TRUE(SameAsFixture(Get(kPRQ7, 1), "prq7_edited.bin", fFolder));  // the safety copy follows

  // Growing to more tables: zero entries, the count set.
  ASSERT_TRUE(record.GrowToTables(5));
  EXPECT_EQ(5, record.GetTableCount());
  EXPECT_EQ(94u + 5 * 24, record.GetBytes().size());
  EXPECT_EQ(0, record.GetTriggerMethodID(5));
  EXPECT_FALSE(record.GrowToTables(4));
  // A damaged count (negative) never makes the record grow to a size of nothing.
  VQ7ParamRecord negative(FixtureBytes("prq7_sound.bin"));
  negative.GetBytes()[3] = 0x98;
  EXPECT_FALSE(negative.GrowToTables(negative.GetTableCount() + 1));
  EXPECT_EQ(166u, negative.GetBytes().size());
}

TEST_F(ParamRecord, SoundnessNeedsTheGuardAndTheHeader) {
  EXPECT_TRUE(VQ7ParamRecord::MakeEmpty().IsSound());
  EXPECT_EQ(94u, VQ7ParamRecord::MakeEmpty().GetBytes().size());
  EXPECT_FALSE(VQ7ParamRecord::IsSound(Damaged(93, 4444)));
  EXPECT_TRUE(VQ7ParamRecord::IsSound(Damaged(94, 4444)));
  EXPECT_FALSE(VQ7ParamRecord::IsSound(Damaged(166, 4443)));
  // A short record reads zeros instead of reading past its end.
  VQ7ParamRecord shortOne(std::vector<uint8_t>{0x5C, 0x11, 3, 0});
  EXPECT_EQ(3, shortOne.GetTableCount());
  EXPECT_EQ(0, shortOne.GetVersion());
  EXPECT_EQ(0, shortOne.GetTriggerMethodID(1));
}

TEST_F(ParamRecord, DamagedRecordFallsBackToItsSafetyCopy) {
  struct Case {
    const char* what;
    bool hasID0;
    std::vector<uint8_t> id0;
    bool hasID1;
    std::vector<uint8_t> id1;
    bool answer;
    bool ok;
    const char* alert;
  };
  const std::vector<uint8_t> sound = FixtureBytes("prq7_sound.bin");
  const Case cases[] = {
      {"no ID 1", true, Damaged(166, 4443), false, {}, true, false,
       "PRQ7 resource damaged and no previous version available!"},
      {"missing record", false, {}, true, sound, true, false, "PRQ7 resource damaged and no previous version available!"},
      {"both damaged", true, Damaged(93, 4444), true, Damaged(50, 4444), true, false,
       "Both PRQ7 resource and its previous version are damaged!"},
      {"user says no", true, Damaged(166, 1), true, sound, false, false, "PRQ7 resource damaged!"},
      {"user says yes", true, Damaged(120, 1), true, sound, true, true, "PRQ7 resource damaged!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fContainer->RemoveResource(kPRQ7, 0);
    fContainer->RemoveResource(kPRQ7, 1);
    if (c.hasID0) Put(kPRQ7, 0, c.id0);
    if (c.hasID1) Put(kPRQ7, 1, c.id1);
    fDialogs.fAlerts.clear();
    fDialogs.fAnswer = c.answer;
    StErrorContextInstaller errors(false);
    VQ7ParamRecord record;
    EXPECT_EQ(c.ok, LoadPRQ7(fContainer.get(), record, true));
    ASSERT_EQ(1u, fDialogs.fAlerts.size());
    EXPECT_EQ(VString(c.alert), fDialogs.fAlerts[0]);
    if (c.ok) {
      EXPECT_EQ(sound, record.GetBytes());  // ID 0 took ID 1's size and bytes, and was written
      EXPECT_EQ(sound, Get(kPRQ7, 0));
      EXPECT_EQ(sound, Get(kPRQ7, 1));
      EXPECT_EQ(VE_OK, errors.GetLastError());
    } else {
      EXPECT_EQ(VE_DB_PARAMETERS_DAMAGED, errors.GetLastError());
      if (c.hasID0) EXPECT_EQ(c.id0, Get(kPRQ7, 0));  // left as it was
    }
  }
}

TEST_F(ParamRecord, WriteRefusesARecordDamagedInMemory) {
  Put(kPRQ7, 0, FixtureBytes("prq7_sound.bin"));
  VQ7ParamRecord record;
  ASSERT_TRUE(LoadPRQ7(fContainer.get(), record, true));
  record.SetVersion(99);
  record.SetGuard(1);
  StErrorContextInstaller errors(false);
  EXPECT_FALSE(WritePRQ7(fContainer.get(), record));
  EXPECT_EQ(VE_DB_PARAMETERS_DAMAGED, errors.GetLastError());
  ASSERT_EQ(1u, fDialogs.fAlerts.size());
  EXPECT_EQ(FixtureBytes("prq7_sound.bin"), Get(kPRQ7, 0));
  EXPECT_FALSE(fContainer->FindID(kPRQ7, 1));

  // Two edits: the safety copy holds the second.
  record.SetGuard(4444);
  ASSERT_TRUE(WritePRQ7(fContainer.get(), record));
  record.SetVersion(100);
  ASSERT_TRUE(WritePRQ7(fContainer.get(), record));
  EXPECT_EQ(record.GetBytes(), Get(kPRQ7, 1));
}

}  // namespace q7::test
