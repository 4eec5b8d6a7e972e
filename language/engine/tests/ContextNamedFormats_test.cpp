#include <gtest/gtest.h>

#include "language/engine/tests/EngineTestSupport.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/arrays/FormattedElements.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/numbers/NamedFormats.h"

namespace q7::test {
namespace {

using vkit::VString;

// A database that holds named formats, as the database application fills them.
class FormatsDatabase : public FakeDatabase {
 public:
  NamedFormats fFormats;
  const NamedFormats* GetNamedFormats() const override { return &fFormats; }
};

TEST(ContextNamedFormats, NamedFormatsOfTheRunningDatabaseApply) {
  FormatsDatabase withFormats;
  withFormats.fFormats.fFormats = {{VString("money"), VString("###,##0.00")}, {VString("boxed"), VString("[##########]")}};
  FakeDatabase withoutFormats;
  Process formatted(&withFormats), plain(&withoutFormats);
  ASSERT_EQ(formatted.fContext->GetNamedFormats(), &withFormats.fFormats);
  ASSERT_EQ(plain.fContext->GetNamedFormats(), nullptr);

  champvar reals, dates;
  ASSERT_EQ(NewRealArray(reals, 0), 0);
  AddRealToArray(reals, 1234.5);
  ASSERT_EQ(NewDateArray(dates, 0), 0);
  AddDateToArray(dates, datum{5, 5, 2024});  // reads the same in either day order
  const struct {
    const champvar* array;
    sWORD dateFormat;
    const char* format;
    ILanguageContext* context;
    const char* expected;
  } cases[] = {
      {&reals, 0, "|money", formatted.fContext.Get(), "1,234.50"},
      {&reals, 0, "|unknown", formatted.fContext.Get(), "1234.5"},  // an unknown name is no format
      {&reals, 0, "|money", plain.fContext.Get(), "1234.5"},        // a database without formats
      {&dates, 7, "|boxed", formatted.fContext.Get(), "[05/05/2024]"},
      {&dates, 7, "|boxed", plain.fContext.Get(), "05/05/2024"},
  };
  VString out;
  for (const auto& c : cases) {
    GetStringFromArrayWithFormat(*c.array, 1, out, c.dateFormat, VString(c.format), c.context);
    EXPECT_EQ(out.ToUTF8(), c.expected) << c.format;
  }
  effcv(reals);
  effcv(dates);
}

}  // namespace
}  // namespace q7::test
