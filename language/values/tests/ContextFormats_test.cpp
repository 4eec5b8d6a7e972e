#include "language/values/numbers/ContextFormats.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "database/VQ7LocalizationManager.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/arrays/FormattedElements.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/numbers/NamedFormats.h"
#include "language/values/pointers/ILanguageContext.h"
#include "language/values/text/LegacyIntlSettings.h"
#include "language/values/text/LegacyText.h"
#include "language/values/variables/TokenNames.h"

namespace q7 {
namespace {

using vkit::VString;

// A context whose database gives named formats; nothing else is asked of it.
class FormatsContext : public ILanguageContext {
 public:
  uint32_t GetOwnerID() const override { return 1; }
  bool IsLocalDates() const override { return false; }
  const vkit::VCollator* GetCollator() const override { return nullptr; }
  VQ7Pointer* CreateVariablePointer(uint8_t, const uint8_t*, sLONG, sLONG) override { return nullptr; }
  bool ResolveVariableName(const uint8_t*, uint8_t, uint32_t, uint8_t*, sLONG) override { return false; }
  bool FlattenVariableName(uint8_t, const uint8_t*, bool, uint8_t*, sLONG, sLONG*) override { return false; }
  bool UnflattenVariableName(const uint8_t*, sLONG, sLONG*, uint8_t*, uint8_t*, sLONG, bool) override {
    return false;
  }
  // One interprocess variable, "list".
  champvar* GetVariableValue(uint8_t scope, const uint8_t* name, uint32_t) override {
    uint8_t list[256];
    VStringToTokenName(VString("list"), list);
    return scope == kScopeInterprocess && SameTokenName(name, list) ? &fList : nullptr;
  }
  ILanguageContext* GetVariableContext(uint8_t, const uint8_t*, uint32_t) override { return nullptr; }
  int SetVariable(uint8_t, const uint8_t*, uint32_t, champvar&, unsigned) override { return 0; }
  const NamedFormats* GetNamedFormats() const override {
    return fGives ? &fFormats : ILanguageContext::GetNamedFormats();
  }

  NamedFormats fFormats;
  bool fGives = true;
  champvar fList{};
};

// Localized string list 9000.
class ListLocalization : public VQ7LocalizationManager {
 public:
  bool LocalizeStrSharpCode(sLONG list, sLONG item, VString& out) const override {
    static const char* const kItems[] = {"Title", "[##########]", "###,##0.00"};
    if (list != 9000 || item < 1 || item > 3) return false;
    out = VString(kItems[item - 1]);
    return true;
  }
  bool LocalizeStringWithKey(const VString&, VString&) const override { return false; }
};

class ContextFormats : public ::testing::Test {
 protected:
  ContextFormats() {
    LegacyIntlSettings s;
    s.fDecimalSeparator = VString(",");
    s.fThousandsSeparator = VString(" ");
    fIntl = std::make_unique<StLegacyIntlSettings>(s);
    fContext.fFormats.fFormats = {{VString("money"), VString("###,##0.00")},
                                  {VString("title"), VString(":9000,1")},
                                  {VString("boxed"), VString(":<>list,2")},
                                  {VString("price"), VString(":9000,3")},
                                  {VString("long"), VString(std::string(100, '#').c_str())}};
    fContext.fFormats.fPeriodAndCommasInNumerics = true;
    fNoFormats.fGives = false;
    BuildEmptyCV(kCV_Long, 0, fContext.fList);
    fContext.fList.SetLong(9000);
    auto* manager = new ListLocalization;
    VQ7LocalizationManager::SetApplicationManager(manager);
    manager->Release();
  }
  ~ContextFormats() override { VQ7LocalizationManager::SetApplicationManager(nullptr); }
  std::unique_ptr<StLegacyIntlSettings> fIntl;
  FormatsContext fContext;
  FormatsContext fNoFormats;  // a database without formats: the base class's answer
};

TEST_F(ContextFormats, NamedFormatsComeFromTheContext) {
  const struct {
    bool withContext;
    const char* text;
    sLONG kind;
    const char* expected;
  } cases[] = {
      {true, "|money", 5, "### ##0,00"},  // expanded, then separators translated
      {true, "|money", 2, "###,##0.00"},  // a text kind keeps the separators
      {true, "|gone", 5, ""},
      {false, "|money", 5, "|money"},     // no context: nothing changes
  };
  for (const auto& c : cases) {
    VString text(c.text);
    transformat(c.withContext ? &fContext : nullptr, text, c.kind);
    EXPECT_EQ(text.ToUTF8(), c.expected) << c.text;
  }
  VString number("1234,5");  // number texts use the system decimal separator
  TransUsing(&fContext, number, VString("|money"));
  EXPECT_EQ(number.ToUTF8(), "1 234,50");
  number = VString("1234,5");
  TransUsing(static_cast<ILanguageContext*>(nullptr), number, VString("|money"));  // name unknown: no format
  EXPECT_EQ(number.ToUTF8(), "1234,5");
}

TEST_F(ContextFormats, StringListReferencesTakeTheirLocalizedText) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {":9000,1", "Title"},
      {"|title", "Title"},  // a named format's text is a reference too
      {":<>list,1", "Title"},  // list number from an interprocess variable
      {":\u25CAlist,2", "[##########]"},  // or the lozenge prefix
      {":9000,9", ":9000,9"},  // no such item
      {":9000,0", ":9000,0"},
      {":0,1", ":0,1"},
      {":<>missing,1", ":<>missing,1"},  // no such variable: 0
      {":9000,", ":9000,"},  // the "," must come before the end
      {":9000", ":9000"},
      {"9000,1", "9000,1"},
  };
  for (const auto& c : cases) {
    VString text{std::string_view(c.text)};
    transformat(&fContext, text, 2);  // a text kind: no separator translation
    EXPECT_EQ(text.ToUTF8(), c.expected) << c.text;
  }
  // Without a context no reference is expanded.
  VString text(":9000,1");
  transformat_sub(&fContext.fFormats, text, 2);
  EXPECT_EQ(text.ToUTF8(), ":9000,1");

  // Named formats that are references, in number formats (separators translated after)
  // and in array elements.
  VString number("1234,5");
  TransUsing(&fContext, number, VString("|price"));
  EXPECT_EQ(number.ToUTF8(), "1 234,50");
  champvar dates{};
  ASSERT_EQ(NewDateArray(dates, 0), 0);
  AddDateToArray(dates, datum{5, 5, 2024});
  VString out;
  GetStringFromArrayWithFormat(dates, 1, out, 7, VString("|boxed"), &fContext);
  EXPECT_EQ(out.ToUTF8(), "[05/05/2024]");
  DisposeCV(dates);
}

TEST_F(ContextFormats, PascalFormsAreCutAndSkipped) {
  const struct {
    std::string text;
    const char* expected;
  } cases[] = {
      {"|long", nullptr},                  // 100 characters cut to 80
      {"", ""},                            // empty: skipped
      {std::string("\x01|money", 7), "\x01|money"},  // control character first: skipped
  };
  for (const auto& c : cases) {
    unsigned char pascal[256];
    VStringToMacPString(VString(c.text.c_str()), pascal, 256);
    transformat(&fContext, pascal, 5);
    std::string got(reinterpret_cast<char*>(pascal + 1), pascal[0]);
    EXPECT_EQ(got, c.expected ? std::string(c.expected) : std::string(80, '#')) << c.text;
  }
}

TEST_F(ContextFormats, ArrayElementsUseTheContextFormats) {
  champvar reals{};
  ASSERT_EQ(NewRealArray(reals, 0), 0);
  AddRealToArray(reals, 1234.5);
  VString out;
  GetStringFromArrayWithFormat(reals, 1, out, 0, VString("|money"), &fContext);
  EXPECT_EQ(out.ToUTF8(), "1 234,50");
  GetStringFromArrayWithFormat(reals, 1, out, 0, VString("|money"), &fNoFormats);
  EXPECT_EQ(out.ToUTF8(), "1234,5");
  DisposeCV(reals);
}

}  // namespace
}  // namespace q7
