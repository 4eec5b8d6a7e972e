// Transfers between arrays and selections: fields to arrays (record numbers for field 0),
// arrays to records (new records past the end of the selection), and the errors of
// arrays that cannot feed their field or differ in size.
#include <gtest/gtest.h>

#include "data/process/ArrayTransfers.h"
#include "data/process/DataServices.h"
#include "data/process/FieldTransfers.h"
#include "data/process/tests/ProcessData.h"
#include "data/tests/ShopStructure.h"
#include "language/engine/arguments/VDataSource_value.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"

namespace q7::test {
namespace {

// An array variable as the commands hand it over.
struct ArrayVariable {
  champvar fCell;
  VRefPtr<VDataSource> fSource;
  explicit ArrayVariable(uint8_t kind = kCV_Undefined) {
    BuildEmptyCV(kCV_Undefined, 0, fCell);
    if (kind != kCV_Undefined) NewArray(fCell, kind, 0, 0);
    fSource = AdoptRef<VDataSource>(new VDataSource_value(&fCell, VDataSource::kOptionDefault, true));
  }
  ~ArrayVariable() { DisposeCV(fCell); }
};

class Transfers : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallDataServices();
    VDBTableContext_dbq7_Table* t = fP.Table(kCustomers);
    for (sLONG code : {5, 6, 7}) {
      ASSERT_TRUE(t->CreateRecord(0));
      ASSERT_EQ(0, fP.WriteLong(kCustomers, kCode, code));
      ASSERT_TRUE(t->SaveCurrentRecord(0));
    }
    t->AllRecords(0);
  }
  TestStructure fShop{ShopDefinition()};
  Process fP{fShop};
};

TEST_F(Transfers, SelectionToArraysAndBack) {
  VSelectionToArraySettings& out = fP.fBase->GetSelectionToArraySettings();
  ArrayVariable codes, numbers;
  ASSERT_EQ(out.Add(codes.fSource.Get(), fShop.Table(kCustomers), kCode), 0);
  ASSERT_EQ(out.Add(numbers.fSource.Get(), fShop.Table(kCustomers), 0), 0);
  ASSERT_TRUE(out.Perform(fP.fLanguage.Get(), 1, -1));
  out.Clear();
  ASSERT_EQ(codes.fCell.fKind, kCV_ArrayLong);
  ASSERT_EQ(codes.fCell.GetCount(), 3);
  EXPECT_EQ(GetLongFromArray(codes.fCell, 3), 7);
  ASSERT_EQ(numbers.fCell.fKind, kCV_ArrayLong);
  EXPECT_EQ(GetLongFromArray(numbers.fCell, 1), fP.Table(kCustomers)->GetRecordNumber(0));

  // Four codes back into the three records: the fourth is a new record.
  ArrayVariable more(kCV_ArrayLong);
  for (sLONG code : {50, 60, 70, 80}) AddLongToArray(more.fCell, code);
  VArrayToSelectionSettings& in = fP.fBase->GetArrayToSelectionSettings();
  ASSERT_EQ(in.Add(more.fSource.Get(), fShop.Table(kCustomers), kCode), 0);
  ArrayVariable otherTable(kCV_ArrayLong);
  ASSERT_EQ(in.Add(otherTable.fSource.Get(), fShop.Table(kOrders), kCustomerID), 0);  // left out
  ASSERT_TRUE(in.Perform(fP.fLanguage.Get(), false, false));
  in.Clear();
  EXPECT_EQ(Sqlite3(fShop.Path("app.Q7D"), "select F2 from T1 order by rowid"), "50\n60\n70\n80\n");
  EXPECT_EQ(fP.Table(kCustomers)->CountSelectedRecords(), 4);
  EXPECT_EQ(fP.Set("LockedSet")->Count(), 0);
}

TEST_F(Transfers, ArraysThatCannotFeedTheirFields) {
  VArrayToSelectionSettings& in = fP.fBase->GetArrayToSelectionSettings();
  ArrayVariable texts(kCV_ArrayUnicode), reals(kCV_ArrayReal), booleans(kCV_ArrayBoolean);
  EXPECT_EQ(in.Add(nullptr, fShop.Table(kCustomers), kCode), kErrQ7_ArrayCannotFeedField);
  EXPECT_EQ(in.Add(texts.fSource.Get(), fShop.Table(kCustomers), kCode), kErrQ7_ArrayCannotFeedNumber);
  EXPECT_EQ(in.Add(booleans.fSource.Get(), fShop.Table(kCustomers), kName), kErrQ7_ArrayCannotFeedField);
  EXPECT_EQ(in.Count(), 0u);
  // Arrays of 2 and 3 elements: error 74, nothing written.
  AddRealToArray(reals.fCell, 1);
  AddRealToArray(reals.fCell, 2);
  ArrayVariable names(kCV_ArrayUnicode);
  for (const char* n : {"a", "b", "c"}) AddStringToArray(names.fCell, VString(n));
  ASSERT_EQ(in.Add(reals.fSource.Get(), fShop.Table(kCustomers), kCode), 0);
  ASSERT_EQ(in.Add(names.fSource.Get(), fShop.Table(kCustomers), kName), 0);
  StErrorContextInstaller errors(false);
  EXPECT_FALSE(in.Perform(fP.fLanguage.Get(), false, false));
  EXPECT_EQ(errors.GetLastError(), MakeErrorQ7(kErrQ7_ArraySizesDiffer));
  EXPECT_EQ(Sqlite3(fShop.Path("app.Q7D"), "select F2 from T1 order by rowid"), "5\n6\n7\n");
}

}  // namespace
}  // namespace q7::test
