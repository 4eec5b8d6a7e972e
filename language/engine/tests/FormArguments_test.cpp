#include <gtest/gtest.h>

#include "ArgumentsTestSupport.h"
#include "data/tests/TestStructure.h"
#include "language/engine/arguments/FormArguments.h"

namespace q7::test {
namespace {

// Table 1 has the form "Entry" (10) and the refused form "Secret" (11); the project forms
// are "Main" (20) and "Entry" (21); "Card" is described in JSON.
class FormArguments : public DatabaseArgumentTest {
 protected:
  FormArguments() {
    vkit::DBQ7StructureDef def;
    def.fTables = {TestTableDef("People", {})};
    fStructure = std::make_unique<TestStructure>(def);
    fDatabase->fForms = {{{1, "Entry"}, 10}, {{1, "Secret"}, 11}, {{0, "Main"}, 20}, {{0, "Entry"}, 21}};
    fDatabase->fRefused = {11};
    fDatabase->fJSONForms = {"Card"};
  }
  ~FormArguments() override { ClearApplicationTables(); }
  std::unique_ptr<TestStructure> fStructure;
};

TEST_F(FormArguments, TableAndNameDesignateAForm) {
  Call call(&fFrame);
  call.Operand(FieldToken(1, 0)).Value(Text("Entry")).Value(Text("detail"));
  VCurrentForm form;
  EXPECT_EQ(ParseFirstFormParam(call.Get(), true, true, form, true), 4);
  EXPECT_EQ(form.fTable, 1);
  EXPECT_EQ(form.fFormID, 10);
  EXPECT_EQ(form.fSecondText, vkit::VString("detail"));
  EXPECT_EQ(TakeError(), 0);
}

TEST_F(FormArguments, ADefaultTableStillFindsProjectForms) {
  fContext.SetDefaultTable(1);
  Call call(&fFrame);
  call.Value(Text("Main"));
  VCurrentForm form;
  EXPECT_EQ(ParseFirstFormParam(call.Get(), false, false, form, true), 2);
  EXPECT_EQ(form.fTable, 0);
  EXPECT_EQ(form.fFormID, 20);
  // The table's own form wins over a project form of the same name.
  Call entry(&fFrame);
  entry.Value(Text("Entry"));
  ParseFirstFormParam(entry.Get(), false, false, form, true);
  EXPECT_EQ(form.fFormID, 10);
  EXPECT_EQ(TakeError(), 0);
}

TEST_F(FormArguments, MissingRefusedAndJSONForms) {
  Call call(&fFrame);
  call.Operand(FieldToken(1, 0)).Value(Text("Nope")).Operand(FieldToken(1, 0)).Value(Text("Secret"))
      .Operand(FieldToken(1, 0)).Value(Text("Card"));
  VCurrentForm form;
  EXPECT_EQ(ParseFormParam(call.Get(), 1, true, false, form, true), 3);
  EXPECT_FALSE(form.IsForm());
  EXPECT_EQ(TakeError(), kErrQ7_NoSuchForm);
  ParseFormParam(call.Get(), 3, true, false, form, true);
  EXPECT_FALSE(form.IsForm());  // refused: an alert, no error
  EXPECT_EQ(TakeError(), 0);
  ParseFormParam(call.Get(), 5, true, false, form, true);
  EXPECT_TRUE(form.fJSON);
  EXPECT_EQ(form.fName, vkit::VString("Card"));
  // A required table that is missing stops before the name.
  Call none(&fFrame);
  none.Value(Text("Entry"));
  EXPECT_EQ(ParseFirstFormParam(none.Get(), true, false, form, true), 1);
  EXPECT_EQ(TakeError(), 5);
}

}  // namespace
}  // namespace q7::test
