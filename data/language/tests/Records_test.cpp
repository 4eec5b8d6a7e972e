// Records over engine records and the null record: field values in both value worlds,
// the operation codes, BLOBs, modified fields and the mandatory-missing rules.
#include <gtest/gtest.h>

#include "data/language/VDBRecord.h"
#include "data/tests/ShopStructure.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "platform/bedrock/time/VDuration.h"
#include "platform/bedrock/time/VTime.h"
#include "platform/bedrock/values/VBlobWithPtr.h"
#include "platform/bedrock/values/VBoolean.h"
#include "platform/bedrock/values/VLong.h"
#include "platform/bedrock/values/VLong8.h"
#include "platform/bedrock/values/VReal.h"
#include "platform/bedrock/values/VWord.h"
#include "platform/dbq7/CDBQ7Record.h"
#include "platform/dbq7/CDBQ7Table.h"

namespace q7::test {

using namespace vkit;

enum : sWORD {
  kB = 1, kByte, kWord, kLong, kLong8, kReal, kFloat, kTime, kDuration, kAlpha, kLongAlpha, kText, kPicture, kUUIDField,
  kBlob, kObject,
};

// A cell that frees itself.
struct Cell {
  Cell() { BuildEmptyCV(kCV_Undefined, 0, c); }
  ~Cell() { DisposeCV(c); }
  champvar c;
};

class Records : public ::testing::Test {
 protected:
  Records() : fShop(ShopDefinition()) {
    fContext = AdoptRef(new VDBTableContext(fShop.Table(kKinds)));
    VRefPtr<CDBQ7Record> r = AdoptRef(fShop.Base()->GetTable(kKinds)->NewRecord(fShop.Context()));
    fRecord = AdoptRef(new VDBRecord_dbq7(fContext.Get(), r.Get()));
  }
  VDBRecord* Null() { return fContext->GetDefaultNullRecord(); }
  TestStructure fShop;
  VRefPtr<VDBTableContext> fContext;
  VRefPtr<VDBRecord> fRecord;
};

TEST_F(Records, EveryKindWrittenIsReadBackBySqlite) {
  VTime when;
  when.FromUnixMilliseconds(1700000000123);
  VDuration lasting;
  lasting.FromNbMilliseconds(90061000);
  const uint8_t bytes[] = {1, 2, 0xFE};
  VUUID id;
  id.FromString(VString("00112233445566778899AABBCCDDEEFF"));
  struct Case { sWORD field; VValueSingle* value; };
  const Case cases[] = {
      {kB, new VBoolean(true)},       {kByte, new VLong(7)},          {kWord, new VWord(-12)},
      {kLong, new VLong(123456)},     {kLong8, new VLong8(1LL << 40)}, {kReal, new VReal(2.5)},
      {kFloat, new VReal(0.25)},      {kTime, when.Clone()},          {kDuration, lasting.Clone()},
      {kAlpha, new VString("abc")},   {kLongAlpha, new VString("long")}, {kText, new VString("é text")},
      {kUUIDField, id.Clone()},       {kBlob, new VBlobWithPtr(bytes, 3)}, {kObject, new VString("{\"a\":1}")},
      {kPicture, new VBlobWithPtr(bytes, 2)},
  };
  for (const Case& c : cases) EXPECT_EQ(fRecord->SetFieldVValue(c.field, c.value, kRecordTakesValue), 0) << c.field;
  EXPECT_TRUE(fRecord->IsNewRecord());
  EXPECT_TRUE(fRecord->IsAnyFieldModified());
  EXPECT_TRUE(fRecord->IsFieldModifiedInCycle(kText));
  ASSERT_EQ(VE_OK, fRecord->GetDBQ7Record()->Save());
  EXPECT_FALSE(fRecord->IsNewRecord());
  EXPECT_TRUE(fRecord->IsOrWasNewRecord());
  EXPECT_FALSE(fRecord->ReserveRecordNumber());  // a saved record is not asked again
  EXPECT_EQ(Sqlite3(fShop.Path("app.Q7D"),
                    "SELECT F1,F2,F3,F4,F5,F6,F7,F8,F9,F10,F11,F12,hex(F13),hex(F14),hex(F15),F16 FROM T4"),
            "1|7|-12|123456|1099511627776|2.5|0.25|1700000000123|90061000|abc|long|é text|0102|"
            "00112233445566778899AABBCCDDEEFF|0102FE|{\"a\":1}\n");
}

TEST_F(Records, FieldCodesForBadNumbersKindsAndIndexes) {
  Cell cell;
  VString text;
  sLONG length = 0;
  // Bad field numbers, on both records.
  for (VDBRecord* r : {fRecord.Get(), Null()}) {
    for (sWORD field : {sWORD(0), sWORD(-1), sWORD(19), sWORD(32767)}) {
      EXPECT_EQ(r->GetFieldValue(field, false, cell.c), kRecordBadField) << field;
      EXPECT_EQ(cell.c.GetKind(), kCV_Undefined);
      EXPECT_EQ(r->GetFieldString(field, false, text), kRecordBadField);
      EXPECT_EQ(r->GetFieldStringLength(field, length, true), kRecordBadField);
      EXPECT_EQ(r->GetFieldBlobSize(field, length), kRecordBadField);
      EXPECT_EQ(r->SetFieldString(field, VString("x")), kRecordBadField);
    }
  }
  // Kind mismatches.
  EXPECT_EQ(fRecord->GetFieldString(kLong, false, text), kRecordBadKind);
  EXPECT_EQ(fRecord->GetFieldBlobSize(kText, length), kRecordBadKind);
  EXPECT_EQ(fRecord->GetFieldStringLength(kLong, length, true), kRecordBadKind);
  EXPECT_EQ(fRecord->SetFieldVValue(kLong, nullptr, 0), kRecordNoValueGiven);
  // Indexes out of range.
  ASSERT_EQ(fRecord->SetFieldString(kText, VString("héllo")), 0);
  struct Case { sLONG index; sLONG code; };
  for (Case c : {Case{0, kRecordOutOfRange}, Case{6, kRecordOutOfRange}, Case{2, 0}}) {
    EXPECT_EQ(fRecord->GetFieldIndexedValue(kText, c.index, cell.c, true), c.code) << c.index;
    EXPECT_EQ(cell.c.GetKind(), kCV_Unicode);
    VString ch;
    CVToString(cell.c, ch);
    EXPECT_EQ(ch, c.code == 0 ? VString("é") : VString());
    DisposeCV(cell.c);
  }
  EXPECT_EQ(fRecord->GetFieldStringLength(kText, length, true), 0);
  EXPECT_EQ(length, 5);
  Cell y;
  VStringToCV(VString("y"), y.c);
  EXPECT_EQ(fRecord->SetFieldIndexedValue(kText, 1, y.c, true), 0);
  EXPECT_EQ(fRecord->SetFieldIndexedValue(kText, 6, y.c, true), kRecordOutOfRange);
  Cell empty;
  VStringToCV(VString(), empty.c);
  EXPECT_EQ(fRecord->SetFieldIndexedValue(kText, 1, empty.c, true), kRecordOutOfRange);
  EXPECT_EQ(fRecord->GetFieldString(kText, false, text), 0);
  EXPECT_EQ(text, VString("yéllo"));
  EXPECT_EQ(fRecord->GetFieldIndexedValue(kLong, 1, cell.c, true), kRecordBadKind);
  // The null record refuses what would change a record.
  EXPECT_EQ(Null()->SetFieldIndexedValue(kText, 1, y.c, true), kRecordNullRecord);
  EXPECT_EQ(Null()->SetFieldBlobSize(kBlob, 3, false, 0), kRecordNullRecord);
  EXPECT_EQ(Null()->SetFieldBlobData(kBlob, "a", 1), kRecordNullRecord);
  EXPECT_EQ(Null()->GetFieldIndexedValue(kText, 1, cell.c, true), kRecordOutOfRange);
  EXPECT_EQ(Null()->GetFieldIndexedValue(kLong, 1, cell.c, true), kRecordBadKind);
  EXPECT_EQ(Null()->GetFieldStringLength(kAlpha, length, false), 0);
  EXPECT_EQ(Null()->GetFieldStringLength(kLong, length, false), kRecordBadKind);
  EXPECT_EQ(Null()->GetFieldBlobSize(kBlob, length), 0);
  EXPECT_EQ(Null()->GetFieldBlobSize(kText, length), kRecordBadKind);
}

TEST_F(Records, NullRecordReadsEmptyValuesOfEachKind) {
  struct Case { sWORD field; uint8_t kind; };
  const Case cases[] = {{kAlpha, kCV_Unicode}, {kText, kCV_Unicode}, {kWord, kCV_Long}, {kLong, kCV_Long},
                        {kReal, kCV_Real},     {kFloat, kCV_Real},   {kB, kCV_Boolean}, {kBlob, kCV_Blob},
                        {kLong8, kCV_Long8},   {kTime, kCV_Date}};
  for (const Case& c : cases) {
    Cell cell;
    EXPECT_EQ(Null()->GetFieldValue(c.field, false, cell.c), 0) << c.field;
    EXPECT_EQ(cell.c.GetKind(), c.kind) << c.field;
  }
  VValueSingle* value = nullptr;
  bool owned = false;
  EXPECT_EQ(Null()->GetFieldVValue(kLong, false, &value, &owned), 0);
  EXPECT_TRUE(owned);
  ASSERT_TRUE(value);
  EXPECT_EQ(value->GetLong(), 0);
  delete value;
  // Assignments are accepted and dropped; a handed-over value is still freed.
  EXPECT_EQ(Null()->SetFieldVValue(kLong, new VLong(3), kRecordTakesValue), 0);
  EXPECT_EQ(Null()->GetRecordNumber(), -1);
  VRefPtr<VDBRecord> clone = AdoptRef(Null()->Clone());
  EXPECT_EQ(clone.Get(), Null());
  EXPECT_EQ(Null()->GetDBQ7Record(), nullptr);
  EXPECT_FALSE(Null()->IsValueMissingForMandatoryField(kLong));
}

TEST_F(Records, CellsConvertToTheFieldKind) {
  Cell real;
  BuildEmptyCV(kCV_Real, 0, real.c);
  real.c.Set<Real>(41.0);
  EXPECT_EQ(fRecord->SetFieldValue(kWord, real.c, 0), 0);
  Cell back;
  EXPECT_EQ(fRecord->GetFieldValue(kWord, false, back.c), 0);
  EXPECT_EQ(cv2long(back.c), 41);
  // A text that is no number: -2, and the field still counts as written in the cycle.
  fRecord->ClearAllFieldsModifiedInCycle();
  Cell text;
  VStringToCV(VString("abc"), text.c);
  EXPECT_EQ(fRecord->SetFieldValue(kB, text.c, 0), kRecordBadKind);
  EXPECT_TRUE(fRecord->IsFieldModifiedInCycle(kB));
  fRecord->SetFieldModifiedInCycle(kB, false);
  EXPECT_FALSE(fRecord->IsFieldModifiedInCycle(kB));
  // With flag 2 the record takes the cell, also for a bad field number (the sanitizers
  // see the text's block freed).
  Cell given;
  VStringToCV(VString("a text long enough to leave the inline storage of the cell"), given.c);
  EXPECT_EQ(fRecord->SetFieldValue(-4, given.c, kRecordTakesValue), kRecordBadField);
  EXPECT_EQ(given.c.GetKind(), kCV_Undefined);
  // A toolbox value of another kind goes through the same conversion.
  EXPECT_EQ(fRecord->SetFieldVValue(kReal, new VLong(5), kRecordTakesValue), 0);
  VValueSingle* value = nullptr;
  bool owned = true;
  EXPECT_EQ(fRecord->GetFieldVValue(kReal, false, &value, &owned), 0);
  EXPECT_FALSE(owned);
  EXPECT_EQ(value->GetReal(), 5.0);
}

TEST_F(Records, BlobsGrowWithAFillByte) {
  const uint8_t two[] = {0x10, 0x20};
  EXPECT_EQ(fRecord->SetFieldBlobData(kBlob, two, 2), 0);
  EXPECT_EQ(fRecord->SetFieldBlobSize(kBlob, 5, true, 0xFF), 0);
  sLONG size = 0;
  EXPECT_EQ(fRecord->GetFieldBlobSize(kBlob, size), 0);
  EXPECT_EQ(size, 5);
  const uint8_t expected[] = {0x10, 0x20, 0xFF, 0xFF, 0xFF};
  for (sLONG i = 1; i <= 5; ++i) {
    Cell byte;
    EXPECT_EQ(fRecord->GetFieldIndexedValue(kBlob, i, byte.c, false), 0);
    EXPECT_EQ(cv2long(byte.c), expected[i - 1]);
  }
  Cell byte;
  EXPECT_EQ(fRecord->GetFieldIndexedValue(kBlob, 0, byte.c, false), kRecordOutOfRange);
  EXPECT_EQ(fRecord->GetFieldIndexedValue(kBlob, 6, byte.c, false), kRecordOutOfRange);
  Cell seven;
  BuildEmptyCV(kCV_Long, 0, seven.c);
  seven.c.Set<sLONG>(0x107);
  EXPECT_EQ(fRecord->SetFieldIndexedValue(kBlob, 5, seven.c, false), 0);
  EXPECT_EQ(fRecord->GetFieldIndexedValue(kBlob, 5, byte.c, false), 0);
  EXPECT_EQ(cv2long(byte.c), 7);
  EXPECT_EQ(fRecord->SetFieldBlobSize(kBlob, -1, false, 0), kRecordBlobRefused);
  EXPECT_EQ(fRecord->SetFieldBlobData(kBlob, nullptr, 4), kRecordBlobRefused);
  EXPECT_EQ(fRecord->SetFieldBlobSize(kText, 1, false, 0), kRecordBadKind);
  ASSERT_EQ(VE_OK, fRecord->GetDBQ7Record()->Save());
  EXPECT_EQ(Sqlite3(fShop.Path("app.Q7D"), "SELECT hex(F15) FROM T4"), "1020FFFF07\n");
}

TEST_F(Records, MandatoryMissing) {
  struct Case { sWORD field; VValueSingle* value; bool missing; };
  VTime date;
  date.FromUnixMilliseconds(86400000LL * 400);
  const Case cases[] = {
      {kLong, new VLong(0), true},       {kWord, new VWord(0), true},       {kReal, new VReal(0), true},
      {kText, new VString(), true},      {kDuration, new VDuration(), true}, {kBlob, new VBlobWithPtr(), true},
      {kB, new VBoolean(false), false},  {kLong8, new VLong8(0), false},    {kByte, new VLong(0), false},
      {kLong, new VLong(2), false},      {kText, new VString("x"), false},  {kTime, date.Clone(), false},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(fRecord->SetFieldVValue(c.field, c.value, kRecordTakesValue), 0) << c.field;
    EXPECT_EQ(fRecord->IsValueMissingForMandatoryField(c.field), c.missing) << c.field;
  }
  // A null value is missing; a field that cannot be read is not.
  fRecord->NullifyAllFields();
  EXPECT_TRUE(fRecord->IsValueMissingForMandatoryField(kB));
  EXPECT_TRUE(fRecord->IsFieldModifiedInCycle(kObject));
  EXPECT_FALSE(fRecord->IsValueMissingForMandatoryField(0));
}

TEST_F(Records, ClonesAndNumbers) {
  EXPECT_EQ(fRecord->GetRecordNumber(), -1);
  EXPECT_TRUE(fRecord->ReserveRecordNumber());
  EXPECT_GE(fRecord->GetRecordNumber(), 0);
  VRefPtr<VDBRecord> copy = AdoptRef(fRecord->Clone());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetTableContext(), fContext.Get());
  EXPECT_NE(copy->GetDBQ7Record(), fRecord->GetDBQ7Record());
  fRecord->SetFieldModified(kLong);
  EXPECT_TRUE(fRecord->IsFieldModified(kLong));
  EXPECT_GT(fRecord->GetFieldModificationStamp(kLong), 0u);
  fRecord->ClearIsOrWasNewRecord();
  EXPECT_FALSE(fRecord->IsOrWasNewRecord());
}

}  // namespace q7::test
