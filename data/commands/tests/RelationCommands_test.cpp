// The relation commands over Orders.customer_id -> Customers.Code: the related one and
// related many records, checked against the same joins run by sqlite3 on the data file.
#include "data/commands/tests/DataCommandsFixture.h"
#include "data/process/NameScopes.h"

namespace q7::test {
namespace {

using namespace vkit;

class RelationCommands : public DataCommandsFixture {
 protected:
  // The customer sqlite3 joins to an order, or -1.
  sLONG JoinedCustomer(sLONG order) {
    std::vector<sLONG> r = Sql("T1", "F2 IN (SELECT F1 FROM T2 WHERE rowid=" + std::to_string(order) + ")");
    return r.empty() ? -1 : r[0];
  }
  sLONG CurrentRecord(sWORD table) { return GetContextCurrentRecordNumber(fBase->GetTableContext(table, true)); }
};

// RELATE ONE by field (42) and by table, with automatic loading off and on per field and
// for the process.
TEST_F(RelationCommands, RelatedOneRecords) {
  ASSERT_EQ(Run({"#919(`2.1`;2;2)"}), 0);
  All(kCustomers);
  Goto(kCustomers, 0);
  All(kOrders);
  for (sLONG order : {0, 3, 4, 17, 59}) {
    Goto(kOrders, order);
    ASSERT_EQ(Run({"#42(`2.1`)", "ok:=OK"}), 0);
    EXPECT_EQ(Number("ok"), 1);
    EXPECT_EQ(CurrentRecord(kCustomers), JoinedCustomer(order)) << order;
  }
  // The table form loads the relations that load automatically: none while the relation
  // is manual, this one once it is automatic for the field or for the whole process.
  Goto(kOrders, 4);
  ASSERT_EQ(Run({"#42(`2.0`)"}), 0);
  EXPECT_EQ(CurrentRecord(kCustomers), JoinedCustomer(59));
  ASSERT_EQ(Run({"#919(`2.1`;3;0)", "#42(`2.0`)"}), 0);
  EXPECT_EQ(CurrentRecord(kCustomers), JoinedCustomer(4));
  Goto(kOrders, 17);
  ASSERT_EQ(Run({"#919(`2.1`;2;0)", "#42(`2.0`)"}), 0);
  EXPECT_EQ(CurrentRecord(kCustomers), JoinedCustomer(4));
  ASSERT_EQ(Run({"#310(1=1)", "#42(`2.0`)"}), 0);
  EXPECT_EQ(CurrentRecord(kCustomers), JoinedCustomer(17));
  // A field without relation is syntax error 16.
  EXPECT_EQ(Run({"#42(`2.2`)"}), 16);
}

// RELATE MANY (262) from a customer: the orders sqlite3 finds with its code.
TEST_F(RelationCommands, RelatedManyRecords) {
  for (sLONG customer : {0, 4, 19}) {
    All(kCustomers);
    Goto(kCustomers, customer);
    ASSERT_EQ(Run({"#262(`1.0`)"}), 0);
    EXPECT_EQ(Selection(kOrders), Sql("T2", "F1 IN (SELECT F2 FROM T1 WHERE rowid=" + std::to_string(customer) + ")"))
        << customer;
  }
}

// CREATE RELATED ONE (65) twice with the same value makes one customer, found the second time.
TEST_F(RelationCommands, CreateRelatedOneOnce) {
  All(kOrders);
  ASSERT_TRUE(Table(kOrders)->CreateRecord(0));
  ASSERT_EQ(Run({"`2.1`:=77", "#65(`2.1`)",
                 "#65(`2.1`)"}),
            0);
  EXPECT_EQ(Sql("T1", "F2=77").size(), 1u);
  EXPECT_EQ(CurrentRecord(kCustomers), Sql("T1", "F2=77")[0]);
  ASSERT_EQ(Run({"`2.1`:=3", "#65(`2.1`)"}), 0);
  EXPECT_EQ(Sql("T1", "F2=3").size(), 1u);
  EXPECT_EQ(CurrentRecord(kCustomers), Sql("T1", "F2=3")[0]);
}

// The automatic-loading states per relation (919, 920) and for the process (310, 899).
TEST_F(RelationCommands, AutomaticStates) {
  ASSERT_EQ(Run({"#919(`2.1`;3;2)", "k:=OK", "#920(`2.1`;a;b)", "#919(`2.0`;0;0)",
                 "ok0:=OK", "#310(1=1;1=1)", "#920(`2.1`;c;d;*)", "#310(1=0)", "#899(x;y)"}),
            0);
  EXPECT_EQ(Number("k"), 1);
  EXPECT_EQ(Number("a"), 3);
  EXPECT_EQ(Number("b"), 2);
  EXPECT_EQ(Number("ok0"), 0);
  EXPECT_EQ(Number("c"), 3);
  EXPECT_EQ(Number("d"), 3);
  EXPECT_EQ(Number("x"), 0);
  EXPECT_EQ(Number("y"), 1);  // one argument leaves the one-to-many flag
  EXPECT_EQ(Run({"#919(`2.1`;5;1)"}), 48);
  EXPECT_EQ(Run({"#919(`2.1`;-1;1)"}), 48);
  EXPECT_EQ(Run({"#920(`2.2`;a;b)"}), 16);
}

// The key of a field's value (1137): a long integer field gives its value; a text field
// is no key field (error 6); without a loaded record the key is 0.
TEST_F(RelationCommands, SubtableKeyOfAField) {
  All(kCustomers);
  Goto(kCustomers, 4);
  ASSERT_EQ(Run({"k:=#1137(`1.2`)"}), 0);
  EXPECT_EQ(Number("k"), 5);
  EXPECT_EQ(Run({"k:=#1137(`1.1`)"}), 6);
  ASSERT_TRUE(Table(kCustomers)->UnloadCurrentRecord(false));
  ASSERT_EQ(Run({"k2:=#1137(`1.2`)"}), 0);
  EXPECT_EQ(Number("k2"), 0);
}

}  // namespace
}  // namespace q7::test
