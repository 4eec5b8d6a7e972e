// Legacy subtables seen as tables: the sub-records of the current customer (records of the
// table Lines related to the customer's subtable field) with their own selection, current
// record, sort and statistics, following the master's current record.
#include <gtest/gtest.h>

#include <cmath>

#include "data/language/VQuerySettings.h"
#include "data/language/VSortLines.h"
#include "data/process/DataServices.h"
#include "data/process/VDBTableContext_dbq7_SubTable.h"
#include "data/process/tests/ProcessData.h"
#include "data/tests/ShopStructure.h"
#include "language/values/cell/ValueCell.h"

namespace q7::test {
namespace {

class SubTables : public ::testing::Test {
 protected:
  void SetUp() override { InstallDataServices(); }

  VDBTableContext* Sub() { return fP.fBase->GetTableContext(fShop.Table(kCustomers)->GetSubTable(kLinesField), true); }
  // Adds a sub-record to the current customer with its quantity.
  void AddLine(sLONG qty) {
    ASSERT_TRUE(Sub()->AddNewRecordToSelection());
    auto* sub = static_cast<VDBTableContext_dbq7*>(Sub());
    ASSERT_EQ(VE_OK, sub->GetCurrentDBQ7Record()->SetLong(kQty, qty));
    ASSERT_EQ(VE_OK, sub->GetCurrentDBQ7Record()->Save());
  }
  void NewCustomer(sLONG code) {
    VDBTableContext_dbq7_Table* customers = fP.Table(kCustomers);
    ASSERT_TRUE(customers->CreateRecord(0));
    ASSERT_EQ(0, fP.WriteLong(kCustomers, kCode, code));
  }
  double Statistic(EStatisticalFunction function) {
    champvar result;
    BuildEmptyCV(kCV_Undefined, 0, result);
    const bool ok = Sub()->ComputeStatistics(kQty, function, result);
    const double v = !ok ? -12345 : result.GetKind() == kCV_Real ? result.GetReal() : result.GetLong();
    effcv(result);
    return v;
  }
  std::vector<sLONG> Quantities() {
    std::vector<sLONG> out;
    for (sLONG i = 0; i < Sub()->CountSelectedRecords(); ++i) {
      Sub()->GotoSelectedRecord(i, 0);
      out.push_back(sLONG(static_cast<VDBTableContext_dbq7*>(Sub())->GetCurrentDBQ7Record()->GetLong(kQty)));
    }
    return out;
  }

  TestStructure fShop{ShopDefinition()};
  Process fP{fShop};
};

TEST_F(SubTables, SelectionFollowsTheMasterRecord) {
  VDBTableContext* sub = Sub();
  ASSERT_TRUE(sub->IsSubTable());
  // No master record, then a new one without sub-records: nothing selected, at the end.
  EXPECT_EQ(sub->CountSelectedRecords(), 0);
  NewCustomer(1);
  EXPECT_EQ(sub->CountSelectedRecords(), 0);
  EXPECT_EQ(sub->GetCurrentSelectedRecordNumber(), -1);
  EXPECT_TRUE(sub->EndSelection());
  for (sLONG qty : {4, 10, 1}) AddLine(qty);
  EXPECT_EQ(sub->CountSelectedRecords(), 3);
  EXPECT_EQ(sub->GetCurrentSelectedRecordNumber(), 2);  // the last one added is current
  ASSERT_TRUE(fP.Table(kCustomers)->SaveCurrentRecord(0));
  NewCustomer(2);
  AddLine(7);
  ASSERT_TRUE(fP.Table(kCustomers)->SaveCurrentRecord(0));
  // Going back to the first customer: its sub-records, the position on the first, none loaded.
  VDBTableContext_dbq7_Table* customers = fP.Table(kCustomers);
  customers->AllRecords(0);
  const uint32_t stamp = sub->GetSelectionStamp();
  EXPECT_EQ(sub->CountRecords(), 3);
  EXPECT_EQ(sub->CountSelectedRecords(), 3);
  EXPECT_EQ(sub->GetCurrentSelectedRecordNumber(), 0);
  EXPECT_FALSE(sub->IsCurrentRecordLoaded());
  EXPECT_EQ(Quantities(), (std::vector<sLONG>{4, 10, 1}));
  // Going to the sub-record already current only moves the position.
  ASSERT_TRUE(sub->GotoSelectedRecord(2, 0));
  VDBRecord* current = sub->GetCurrentRecord();
  ASSERT_TRUE(sub->GotoSelectedRecord(2, 0));
  EXPECT_EQ(sub->GetCurrentRecord(), current);
  EXPECT_FALSE(sub->GotoSelectedRecord(3, 0));
  // The master's next record changes the selection stamp, though the own one did not move.
  customers->GotoSelectedRecord(1, 0);
  EXPECT_NE(sub->GetSelectionStamp(), stamp);
  EXPECT_EQ(Quantities(), (std::vector<sLONG>{7}));
  // Sorted by quantity, descending; then one deleted, then all with mode 2.
  customers->GotoSelectedRecord(0, 0);
  VSortLines lines;
  lines.AddField(fShop.Table(kCustomers)->GetSubTable(kLinesField), kQty, false, -1);
  ASSERT_TRUE(sub->SortCurrentSelection(lines));
  EXPECT_EQ(Quantities(), (std::vector<sLONG>{10, 4, 1}));
  ASSERT_TRUE(sub->DeleteSelectedRecord(0, 0));
  EXPECT_EQ(Quantities(), (std::vector<sLONG>{4, 1}));
  EXPECT_EQ(sub->CountRecords(), 2);
  EXPECT_EQ(Sqlite3(fShop.Path("app.Q7D"), "SELECT group_concat(F2) FROM (SELECT F2 FROM T3 ORDER BY F2)"), "1,4,7\n");
  ASSERT_TRUE(sub->DeleteSelectedRecord(0, 2));
  EXPECT_EQ(sub->CountSelectedRecords(), 0);
  EXPECT_EQ(sub->CountRecords(), 1);
  // A query by formula runs only in the plain form: not with a limit, a scope or another
  // destination.
  VQuerySettings settings;
  settings.SetLimit(2);
  EXPECT_FALSE(sub->QueryByFormula(fP.fLanguage.Get(), nullptr, -1, nullptr, settings));
}

// Statistics over the selected sub-records, with the empty cases.
TEST_F(SubTables, Statistics) {
  NewCustomer(1);
  // No sub-record: sums and extremes 0, the count 0, the average not a number.
  EXPECT_EQ(Statistic(kStatSum), 0);
  EXPECT_EQ(Statistic(kStatMax), 0);
  EXPECT_EQ(Statistic(kStatCount), 0);
  EXPECT_TRUE(std::isnan(Statistic(kStatAverage)));
  AddLine(6);
  EXPECT_TRUE(std::isnan(Statistic(kStatVariance)));  // one sub-record: divided by zero
  for (sLONG qty : {4, 10, 1, 9}) AddLine(qty);
  const double n = 5, sum = 30, squares = 36 + 16 + 100 + 1 + 81;
  EXPECT_EQ(Statistic(kStatSum), sum);
  EXPECT_EQ(Statistic(kStatAverage), sum / n);
  EXPECT_EQ(Statistic(kStatMin), 1);
  EXPECT_EQ(Statistic(kStatMax), 10);
  EXPECT_EQ(Statistic(kStatSumSquares), squares);
  EXPECT_DOUBLE_EQ(Statistic(kStatVariance), (n * squares - sum * sum) / ((n - 1) * n));
  EXPECT_DOUBLE_EQ(Statistic(kStatStdDev), std::sqrt((n * squares - sum * sum) / ((n - 1) * n)));
  EXPECT_EQ(Statistic(kStatCount), 5);
  // Not a number field.
  champvar result;
  BuildEmptyCV(kCV_Undefined, 0, result);
  EXPECT_FALSE(Sub()->ComputeStatistics(kLabel, kStatSum, result));
  effcv(result);
}

}  // namespace
}  // namespace q7::test
