// Names, attributes, relation options and comments of tables and fields.
#include <gtest/gtest.h>

#include "data/TableFunctions.h"
#include "data/tests/ShopStructure.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/DBQ7BagKeys.h"

namespace q7::test {

using namespace vkit;
namespace K = DBQ7BagKeys;

class TableFunctions : public ::testing::Test {
 protected:
  TableFunctions() : fShop(ShopDefinition()) {}
  // Sets attributes of a field's extra properties through the engine.
  template <class F>
  void SetFieldExtra(sWORD table, sWORD field, F&& fill) {
    VValueBagPtr bag = AdoptRef(new VValueBag());
    fill(bag.Get());
    ASSERT_EQ(VE_OK, fShop.Base()->GetTable(table)->GetNthField(field)->SetExtraProperties(bag.Get()));
  }
  TestStructure fShop;
};

TEST_F(TableFunctions, DecoratedNames) {
  VDBQ7TableProxy* customers = fShop.Table(kCustomers);
  VDBQ7TableProxy* sub = customers->GetSubTable(kLinesField);
  struct Case { const VDBQ7TableProxy* table; sWORD field; const char* name; };
  const Case cases[] = {
      {customers, 0, "[Customers]"},  {customers, kName, "[Customers]Name"}, {sub, 0, "[Customers]Lines"},
      {sub, kQty, "[Customers]Lines'Qty"}, {nullptr, 0, "[]"}, {nullptr, 3, "[]"}, {customers, 99, "[Customers]"},
  };
  for (const Case& c : cases) {
    VString out;
    GetDecoratedFieldName(c.table, c.field, out);
    EXPECT_EQ(out, VString(c.name));
  }
  VString table;
  GetDecoratedTableName(sub, table);
  EXPECT_EQ(table, VString("[Customers]Lines"));
}

TEST_F(TableFunctions, LookupsByName) {
  VDBQ7TableProxy* customers = fShop.Table(kCustomers);
  EXPECT_EQ(FindTableNoByName(VString("orders")), kOrders);
  EXPECT_EQ(FindTableNoByName(VString("Nothing")), 0);
  // Names compare as the language does: when several match, the lowest table wins and the
  // highest field.
  EXPECT_EQ(FindTableNoByName(VString("@s")), kCustomers);
  EXPECT_EQ(FindFieldNoByName(customers, VString("Co@")), kCount);
  EXPECT_EQ(FindFieldNoByName(customers, VString("code")), kCode);
  EXPECT_EQ(FindFieldNoByName(nullptr, VString("Code")), 0);
  EXPECT_EQ(GetTableNo(customers), kCustomers);
  EXPECT_EQ(GetTableNo(customers->GetSubTable(kLinesField)), 0);
  EXPECT_EQ(GetTableNo(nullptr), 0);
  EXPECT_FALSE(IsTableLeaveTagOnDelete(kCustomers));
}

TEST_F(TableFunctions, RenamingAndNameChecks) {
  VDBQ7TableProxy* orders = fShop.Table(kOrders);
  EXPECT_TRUE(IsGoodTableName(VString("Invoices"), false, nullptr));
  EXPECT_TRUE(IsGoodTableName(VString("Orders"), false, orders));
  EXPECT_FALSE(IsGoodTableName(VString("Orders"), false, nullptr));
  EXPECT_FALSE(IsGoodTableName(VString(""), false, nullptr));
  EXPECT_EQ(VE_OK, SetTableName(orders, VString("Invoices"), &fShop.Tables(), nullptr));
  VString name;
  GetName(orders, name);
  EXPECT_EQ(name, VString("Invoices"));
  EXPECT_EQ(SetTableName(nullptr, VString("X"), nullptr, nullptr), VE_UNKNOWN_ERROR);
  StErrorContextInstaller quiet(false, true);
  EXPECT_NE(VE_OK, SetTableName(orders, VString("Customers"), nullptr, fShop.Context()));
}

TEST_F(TableFunctions, MultiLineByKindAndKey) {
  SetFieldExtra(kOrders, kMemo, [](VValueBag* b) { K::multi_line.Set(b, VString("false")); });
  SetFieldExtra(kCustomers, kCode, [](VValueBag* b) { K::multi_line.Set(b, VString("true")); });
  VDBQ7TableProxy* customers = fShop.Table(kCustomers);
  struct Case { const VDBQ7TableProxy* table; sWORD field; bool multi; };
  const Case cases[] = {
      {customers, kNotes, true},             // text, no key
      {customers, kName, false},             // alpha, no key
      {customers, kCode, true},              // key "true"
      {fShop.Table(kOrders), kMemo, false},  // text, key "false"
      {nullptr, 1, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsFieldMultiLine(c.table, c.field), c.multi) << c.field;
}

TEST_F(TableFunctions, EntryAttributesAndTheLegacyWord) {
  VDBQ7TableProxy* customers = fShop.Table(kCustomers);
  // No extra properties: every default.
  EXPECT_TRUE(IsFieldEnterable(customers, kName));
  EXPECT_TRUE(IsFieldModifiable(customers, kName));
  EXPECT_TRUE(IsFieldVisible(customers, kName));
  EXPECT_FALSE(IsFieldMandatory(customers, kName));
  sLONG list = 0;
  EXPECT_FALSE(IsFieldEnumerated(customers, kName, &list));
  EXPECT_EQ(list, -1);
  EXPECT_EQ(GetFieldLegacyAttributes(customers, kName), 0x0C00);
  EXPECT_EQ(GetFieldLegacyAttributes(customers, kCode), 0x0C00 | 0x8000);
  EXPECT_EQ(GetFieldLegacyAttributes(nullptr, 1), 0x0C00);

  SetFieldExtra(kCustomers, kCode, [](VValueBag* b) {
    K::visible.Set(b, false);
    K::mandatory.Set(b, true);
    K::enumeration_id.Set(b, 12);
    K::entry_autofill.Set(b, true);
    K::enterable.Set(b, false);
  });
  EXPECT_FALSE(IsFieldVisible(customers, kCode));
  EXPECT_TRUE(IsFieldMandatory(customers, kCode));
  EXPECT_FALSE(IsFieldEnterable(customers, kCode));
  EXPECT_TRUE(IsFieldEnumerated(customers, kCode, &list));
  EXPECT_EQ(list, 12);
  EXPECT_EQ(GetFieldLegacyAttributes(customers, kCode), 0x0001 | 0x0100 | 0x0800 | 0x1000 | 0x2000 | 0x8000);
  EXPECT_EQ(GetFirstVisibleFieldNo(customers), kName);

  // Visibility of tables follows their flags and, when asked, their fields.
  EXPECT_TRUE(IsTableVisibleToUser(customers, true));
  VDBQ7TableProxy* orders = fShop.Table(kOrders);
  for (sWORD f = 1; f <= 3; ++f) SetFieldExtra(kOrders, f, [](VValueBag* b) { K::visible.Set(b, false); });
  EXPECT_TRUE(IsTableVisibleToUser(orders, false));
  EXPECT_FALSE(IsTableVisibleToUser(orders, true));
  EXPECT_EQ(GetFirstVisibleFieldNo(orders), 0);
  EXPECT_FALSE(IsTableVisibleToUser(nullptr, false));

  VString tip("x");
  EXPECT_FALSE(GetFieldTipText(customers, kName, tip));
  EXPECT_TRUE(tip.IsEmpty());
  SetFieldExtra(kCustomers, kName, [](VValueBag* b) {
    b->AddElement(K::tip)->SetString(VValueBag::CDataAttributeName(), VString("Full name"));
  });
  EXPECT_TRUE(GetFieldTipText(customers, kName, tip));
  EXPECT_EQ(tip, VString("Full name"));

  // Attributes are read back from the reopened structure.
  fShop.Reopen();
  EXPECT_FALSE(IsFieldVisible(fShop.Table(kCustomers), kCode));
  EXPECT_EQ(GetFieldLegacyAttributes(fShop.Table(kCustomers), kCode), 0x0001 | 0x0100 | 0x0800 | 0x1000 | 0x2000 | 0x8000);
}

TEST_F(TableFunctions, RelationOptions) {
  VDBQ7TableProxy* orders = fShop.Table(kOrders);
  VDBQ7TableProxy* table = nullptr;
  sWORD field = -1;
  EXPECT_TRUE(GetFieldLinkDestination(orders, kCustomerID, &table, &field));
  EXPECT_EQ(table, fShop.Table(kCustomers));
  EXPECT_EQ(field, kCode);
  EXPECT_FALSE(GetFieldLinkDestination(orders, kTotal, &table, &field));
  EXPECT_EQ(table, nullptr);
  EXPECT_EQ(field, 0);
  EXPECT_FALSE(IsFieldLinkAutoCreate(orders, kCustomerID));
  EXPECT_FALSE(GetFieldLinkChoiceField(orders, kCustomerID, &table, &field));

  VRefPtr<CDBQ7Relation> relation = AdoptRef(RetainManyToOneDBQ7Relation(orders, kCustomerID));
  ASSERT_TRUE(relation);
  VValueBagPtr bag = AdoptRef(new VValueBag());
  K::entry_create.Set(bag.Get(), true);
  K::entry_wildchar.Set(bag.Get(), true);
  K::choice_field.Set(bag.Get(), kName);
  ASSERT_EQ(VE_OK, fShop.Base()->SetRelationExtraProperties(relation.Get(), bag.Get()));
  EXPECT_TRUE(IsFieldLinkAutoCreate(orders, kCustomerID));
  EXPECT_TRUE(IsFieldLinkAutoWildChar(orders, kCustomerID));
  EXPECT_FALSE(IsFieldLinkAutoFill(orders, kCustomerID));
  EXPECT_TRUE(GetFieldLinkChoiceField(orders, kCustomerID, &table, &field));
  EXPECT_EQ(table, fShop.Table(kCustomers));
  EXPECT_EQ(field, kName);
  // A choice field past the destination's fields is refused.
  K::choice_field.Set(bag.Get(), 99);
  ASSERT_EQ(VE_OK, fShop.Base()->SetRelationExtraProperties(relation.Get(), bag.Get()));
  EXPECT_FALSE(GetFieldLinkChoiceField(relation.Get(), &table, &field));
  EXPECT_EQ(RetainManyToOneDBQ7Relation(nullptr, 1), nullptr);
}

TEST_F(TableFunctions, CommentsUpdateInPlaceAndSurviveReopening) {
  VDBQ7TableProxy* customers = fShop.Table(kCustomers);
  VString text("x");
  EXPECT_FALSE(GetFieldComment(customers, kName, text));
  EXPECT_TRUE(text.IsEmpty());
  SetFieldComment(customers, kName, VString("{\\rtf1 Who}"), VString("Who"), fShop.Context());
  SetFieldComment(customers, kName, VString("{\\rtf1 Who again}"), VString("Who again"), fShop.Context());
  SetTableComment(customers, VString("{\\rtf1 People}"), VString("People"), fShop.Context());
  EXPECT_TRUE(GetFieldComment(customers, kName, text));
  EXPECT_EQ(text, VString("{\\rtf1 Who again}"));
  VValueBagPtr extra = AdoptRef(GetFieldExtraProperties(customers, kName));
  ASSERT_TRUE(extra);
  EXPECT_EQ(extra->GetElementsCount(K::comment), 2);
  SetFieldComment(nullptr, 1, VString("a"), VString("a"), nullptr);
  EXPECT_FALSE(GetTableComment(nullptr, text));

  fShop.Reopen();
  EXPECT_TRUE(GetTableComment(fShop.Table(kCustomers), text));
  EXPECT_EQ(text, VString("{\\rtf1 People}"));
  EXPECT_TRUE(GetFieldComment(fShop.Table(kCustomers), kName, text));
  EXPECT_EQ(text, VString("{\\rtf1 Who again}"));
}

TEST_F(TableFunctions, BadInputGivesNeutralAnswers) {
  for (const VDBQ7TableProxy* table : {static_cast<VDBQ7TableProxy*>(nullptr), fShop.Table(kCustomers)}) {
    for (sWORD field : {sWORD(0), sWORD(-1), sWORD(-32768), sWORD(7), sWORD(32767)}) {
      EXPECT_TRUE(IsFieldEnterable(table, field));
      EXPECT_TRUE(IsFieldModifiable(table, field));
      EXPECT_TRUE(IsFieldVisible(table, field));
      EXPECT_FALSE(IsFieldMandatory(table, field));
      sLONG list = 0;
      EXPECT_FALSE(IsFieldEnumerated(table, field, &list));
      EXPECT_EQ(list, -1);
      EXPECT_FALSE(IsFieldMultiLine(table, field));
      EXPECT_FALSE(IsFieldStyledText(table, field));
      EXPECT_EQ(GetFieldLegacyAttributes(table, field), 0x0C00);
      VString text("x");
      EXPECT_FALSE(GetFieldTipText(table, field, text));
      EXPECT_TRUE(text.IsEmpty());
      text = "x";
      EXPECT_FALSE(GetFieldComment(table, field, text));
      EXPECT_TRUE(text.IsEmpty());
      EXPECT_FALSE(IsFieldLinkAutoCreate(table, field));
      EXPECT_EQ(GetFieldLinkExtraProperties(table, field), nullptr);
      VDBQ7TableProxy* dest = fShop.Table(1);
      sWORD destField = 3;
      EXPECT_FALSE(GetFieldLinkDestination(table, field, &dest, &destField));
      EXPECT_EQ(dest, nullptr);
      EXPECT_EQ(destField, 0);
      SetFieldComment(table, field, VString("a"), VString("a"), nullptr);
    }
  }
  EXPECT_EQ(FindFieldNoByName(nullptr, VString("@")), 0);
  EXPECT_EQ(GetFirstVisibleFieldNo(nullptr), 0);
  // A refused name with its alert asked (the dialog service is closed: nothing shows).
  EXPECT_FALSE(IsGoodTableName(VString(""), true, nullptr));
  EXPECT_FALSE(IsGoodTableName(VString("Orders"), true, fShop.Table(kCustomers)));
  // Without a running database every name is accepted and no table is found.
  ClearApplicationTables();
  EXPECT_TRUE(IsGoodTableName(VString("Orders"), true, nullptr));
  EXPECT_EQ(FindTableNoByName(VString("Orders")), 0);
  VString name("x");
  GetFieldKindName(kFieldAlpha, name);  // no localization: untouched
  EXPECT_EQ(name, VString("x"));
}

}  // namespace q7::test
