// Records in the order of an index, compared with the same order asked in plain SQL.
#include "platform/dbq7/CDBQ7Index.h"
#include "platform/dbq7/CDBQ7QueryOptions.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/tests/DBQ7TestBase.h"

namespace vkit::test {

class DBQ7IndexScanTest : public DBQ7Test {};

TEST_F(DBQ7IndexScanTest, RecordsInIndexOrder) {
  const char* labels[] = {"pear", "Apple", "banana", "apple", "Äpple", "cherry", "Banana"};
  for (int i = 0; i < 7; ++i) AddLine(i % 3, labels[i], 10 - i);
  VRefPtr<CDBQ7Index> byLabel, byKindLabel;
  for (auto [name, fields, out] : {std::tuple{"by_label", std::vector<sLONG>{2}, &byLabel},
                                   std::tuple{"by_kind_label", std::vector<sLONG>{1, 2}, &byKindLabel}}) {
    DBQ7IndexDef def;
    def.fName = name;
    def.fTable = 2;
    def.fFields = fields;
    CDBQ7Index* raw = nullptr;
    ASSERT_EQ(VE_OK, fBase->CreateIndex(def, &raw));
    *out = AdoptRef(raw);
  }
  auto scan = [&](CDBQ7Index* idx, bool ascending, CDBQ7QueryOptions* options = nullptr) {
    VError err = VE_OK;
    VRefPtr<CDBQ7Selection> sel = AdoptRef(idx->ScanIndex(ascending, fBC.Get(), options, &err));
    EXPECT_EQ(VE_OK, err);
    std::vector<sLONG8> out;
    if (sel) for (sLONG id : sel->GetRecords()) out.push_back(id);
    return out;
  };
  const std::string file = Path("app.Q7D");
  EXPECT_EQ(PlainSqlIntegers(file, "SELECT rowid FROM T2 ORDER BY F2 COLLATE Q7, rowid"), scan(byLabel.Get(), true));
  EXPECT_EQ(PlainSqlIntegers(file, "SELECT rowid FROM T2 ORDER BY F2 COLLATE Q7 DESC, rowid DESC"),
            scan(byLabel.Get(), false));
  EXPECT_EQ(PlainSqlIntegers(file, "SELECT rowid FROM T2 ORDER BY F1 DESC, F2 COLLATE Q7 DESC, rowid DESC"),
            scan(byKindLabel.Get(), false));
  // A limit keeps the first records; a filter keeps its records only, the limit counting those.
  VRefPtr<CDBQ7QueryOptions> options = AdoptRef(fLines->NewQueryOptions());
  options->SetLimit(3);
  EXPECT_EQ(PlainSqlIntegers(file, "SELECT rowid FROM T2 ORDER BY F2 COLLATE Q7, rowid LIMIT 3"),
            scan(byLabel.Get(), true, options.Get()));
  VRefPtr<CDBQ7Selection> filter = AdoptRef(fLines->NewSelection());
  for (sLONG id : {6, 0, 3, 1, 5}) filter->AppendRecordID(id);
  options->SetFilter(filter.Get());
  EXPECT_EQ(PlainSqlIntegers(file, "SELECT rowid FROM T2 WHERE rowid IN (6,0,3,1,5) ORDER BY F2 COLLATE Q7, rowid LIMIT 3"),
            scan(byLabel.Get(), true, options.Get()));
  // A filter of another table, a dropped index: clear errors.
  StErrorContextInstaller quiet(false, true);
  VRefPtr<CDBQ7Selection> other = AdoptRef(fKinds->NewSelection());
  options->SetFilter(other.Get());
  VError err = VE_OK;
  EXPECT_EQ(nullptr, byLabel->ScanIndex(true, fBC.Get(), options.Get(), &err));
  EXPECT_EQ(VE_DBQ7_INVALID_ARGUMENT, err);
  ASSERT_EQ(VE_OK, byLabel->Drop());
  EXPECT_EQ(nullptr, byLabel->ScanIndex(true, fBC.Get(), nullptr, &err));
  EXPECT_EQ(VE_DBQ7_INDEX_NOT_FOUND, err);
}

}  // namespace vkit::test
