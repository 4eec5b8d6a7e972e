#include <gtest/gtest.h>

#include <map>

#include "database/VQ7LocalizationManager.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/IPluginLoadFailure.h"
#include "language/engine/errors/LanguageErrors.h"

namespace q7 {
namespace {

// The application's localization with a few string-list items and keys.
class Localization : public VQ7LocalizationManager {
 public:
  bool LocalizeStrSharpCode(vkit::sLONG list, vkit::sLONG item, vkit::VString& out) const override {
    auto it = fItems.find({list, item});
    if (it == fItems.end()) return false;
    out = it->second;
    return true;
  }
  bool LocalizeStringWithKey(const vkit::VString& key, vkit::VString& out) const override {
    if (!key.EqualToUSASCIICString("Error-10500")) return false;
    out = "Keyed message";
    return true;
  }
  std::map<std::pair<vkit::sLONG, vkit::sLONG>, vkit::VString> fItems = {
      {{90, 1}, "System error "}, {{90, 9}, "File not found"}, {{90, 10}, "Disk locked"},
      {{142, 3}, "Expected: "},   {{142, 4}, "."},             {{142, 5}, " or "},
      {{143, 1}, "Real"},         {{143, 2}, "Text"},          {{35, 3}, "Table ^ is locked"},
  };
};

class LanguageErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    fLocalization = vkit::AdoptRef(new Localization);
    VQ7LocalizationManager::SetApplicationManager(fLocalization.Get());
    VErrorLocalizer::Register();
  }
  void TearDown() override { VQ7LocalizationManager::SetApplicationManager(nullptr); }
  vkit::VRefPtr<Localization> fLocalization;
  vkit::StErrorContextInstaller fErrors{false, true};
};

TEST_F(LanguageErrors, CodesCarryTheSignatureAndTheSignExtendedNumber) {
  EXPECT_EQ(ThrowErrorQ7(nullptr, -43), 0x51375254FFFFFFD5ull);
  EXPECT_EQ(GetErrorQ7Number(vkit::GetLastError()), -43);
}

TEST_F(LanguageErrors, MessagesComeFromList90OrKeys) {
  vkit::VString a, b;
  EXPECT_TRUE(errorStringLookup(-43, a));
  EXPECT_TRUE(errorStringLookup(43, b));
  EXPECT_EQ(a, vkit::VString("File not found"));
  EXPECT_EQ(a, b);
  errorStringLookup(44, a);
  errorStringLookup(46, b);
  EXPECT_EQ(a, b);
  EXPECT_TRUE(errorStringLookup(-10500, a));
  EXPECT_EQ(a, vkit::VString("Keyed message"));
  EXPECT_FALSE(errorStringLookup(-10503, a));
  EXPECT_EQ(a, vkit::VString("Error -10503"));
  EXPECT_TRUE(errorStringLookup(5000, a));
  EXPECT_EQ(a, vkit::VString("System error 5000"));
}

TEST_F(LanguageErrors, DescriptionsOfTheErrorClasses) {
  vkit::VString out;
  VErrorQ7_generic plain(-43, "Opening", "");
  plain.GetErrorDescription(out);
  EXPECT_EQ(out, vkit::VString("File not found"));
  VErrorQ7_generic detailed(-43, "Opening", "/tmp/x");
  detailed.GetErrorDescription(out);
  EXPECT_EQ(out, vkit::VString("File not found (/tmp/x)"));
  VSyntaxErrorQ7 kinds(54, 0, nullptr, 0, 0, {2, 0, 1});
  kinds.GetErrorDescription(out);
  EXPECT_EQ(out, vkit::VString("Expected: Text or Real."));
  VSyntaxErrorQ7 noTable(1003, 0);
  noTable.GetErrorDescription(out);
  EXPECT_EQ(out, vkit::VString("Table ^ is locked"));
  VErrorQ7_odbc sql(MakeErrorQ7(-1), 9918, "bad", ""), odbc(MakeErrorQ7(-1), 42, "bad", "");
  sql.GetErrorDescription(out);
  EXPECT_EQ(out, vkit::VString("SQL error 9918. bad"));
  odbc.GetErrorDescription(out);
  EXPECT_EQ(out, vkit::VString("ODBC error 42. bad"));
  // The toolbox finds the message of any "Q7RT" code through the registered localizer.
  vkit::VErrorBase base(MakeErrorQ7(-43));
  base.GetErrorDescription(out);
  EXPECT_EQ(out, vkit::VString("File not found"));
}

TEST_F(LanguageErrors, SQLMessagesDoubleTheirPercentSigns) {
  procerrBeginEndSQL(nullptr, MakeErrorQ7(-1), "50% and %%", nullptr, 0, 0, false);
  vkit::VString out;
  fErrors.GetContext()->GetLastError()->GetErrorDescription(out);
  EXPECT_EQ(out, vkit::VString("50%% and %%%%"));
}

TEST_F(LanguageErrors, ErrorNumbersOfContextsAndFileErrors) {
  vkit::VErrorContext empty(false, false);
  EXPECT_EQ(GetErrorQ7FromErrorContext(&empty), 0);
  vkit::VErrorContext mixed(false, false);
  mixed.PushError(vkit::AdoptRef(new VErrorQ7_generic(-12)).Get());
  mixed.PushError(vkit::AdoptRef(new vkit::VErrorBase(vkit::VKIT_ERROR(600))).Get());
  EXPECT_EQ(GetErrorQ7FromErrorContext(&mixed), -12);
  vkit::VErrorContext none(false, false);
  none.PushError(vkit::AdoptRef(new vkit::VErrorBase(vkit::VKIT_ERROR(600))).Get());
  EXPECT_EQ(GetErrorQ7FromErrorContext(&none), -1);

  EXPECT_EQ(CurrentTaskErrorToErrorQ7(vkit::VKIT_ERROR(600)), -43);
  vkit::ThrowError(vkit::MAKE_VERROR(kCOMPONENT_CARB, -36));
  vkit::ThrowError(vkit::VKIT_ERROR(600));
  EXPECT_EQ(CurrentTaskErrorToErrorQ7(vkit::VKIT_ERROR(600)), -36);
  EXPECT_EQ(GenericVFileErrorToMacErr(vkit::VKIT_ERROR(650)), -120);
  EXPECT_EQ(GenericVFileErrorToMacErr(vkit::VKIT_ERROR(999)), 0);

  auto root = vkit::AdoptRef(new VDBLanguageRoot(true));
  VDBLanguageContext context(root.Get());
  procerr8(&context, 1, -108);
  EXPECT_EQ(context.GetError(), -108);
  procerr(&context, 1, -50);
  EXPECT_EQ(context.GetError(), -108);  // procerr does not record the error
}

// A formula of fixed token texts; token i ends at byte offset fEnds[i].
class Tokens : public IFormulaTokenTexts {
 public:
  std::vector<std::pair<const char*, vkit::sLONG>> fTokens;
  bool NextToken(vkit::sLONG& ioOffset, vkit::VString& outText, bool& outIsEnd) override {
    for (size_t i = 0; i < fTokens.size(); ++i) {
      if (fTokens[i].second > ioOffset) {
        outText = vkit::VString(fTokens[i].first);
        ioOffset = fTokens[i].second;
        outIsEnd = i + 1 == fTokens.size();
        return true;
      }
    }
    return false;
  }
};

TEST_F(LanguageErrors, FormulaErrorsMarkTheFailingToken) {
  Tokens formula;
  formula.fTokens = {{"vTotal", 10}, {"+", 14}, {"Count", 30}, {"", 32}};
  const struct {
    vkit::sLONG position, begin, end;
  } cases[] = {{15, 7, 12}, {14, 6, 7}, {30, 7, 12}, {1, 0, 6}, {99, -1, -1}, {-1, -1, -1}};
  for (const auto& c : cases) {
    VErrorQ7_formula error(MakeErrorQ7(1), &formula, c.position);
    EXPECT_EQ(error.GetFormula(), vkit::VString("vTotal+Count")) << c.position;
    EXPECT_EQ(error.GetBegin(), c.begin) << c.position;
    EXPECT_EQ(error.GetEnd(), c.end) << c.position;
  }
  VErrorQ7_formula none(MakeErrorQ7(1), static_cast<IFormulaTokenTexts*>(nullptr), 3);
  EXPECT_FALSE(none.HasFormula());
  EXPECT_EQ(none.GetBegin(), 0);
  SyntaxError(nullptr, 33, 0, &formula);
  auto* syntax = dynamic_cast<VErrorQ7_formula*>(fErrors.GetContext()->GetLastError());
  ASSERT_NE(syntax, nullptr);
  EXPECT_EQ(syntax->GetBegin(), -1);
  EXPECT_EQ(syntax->GetFormula(), vkit::VString("vTotal+Count"));
  // A reader stuck on one offset stops instead of looping.
  class Stuck : public IFormulaTokenTexts {
    bool NextToken(vkit::sLONG&, vkit::VString& t, bool& e) override {
      t = vkit::VString("x");
      e = false;
      return true;
    }
  } stuck;
  EXPECT_EQ(VErrorQ7_formula(MakeErrorQ7(1), &stuck, -1).GetFormula(), vkit::VString("x"));
}

struct Plugin : IPluginLoadFailure {
  const char* fVersion = "";
  void GetFailureMessage(vkit::VString& out) const override { out = "Cannot load"; }
  void GetName(vkit::VString& out) const override { out = "Charts"; }
  void GetShortVersion(vkit::VString& out) const override { out = fVersion; }
};

TEST_F(LanguageErrors, DetailsOfTablesSOAPAndPlugins) {
  fLocalization->fItems[{92, 7}] = "table ";
  fLocalization->fItems[{92, 8}] = ", record ";
  fLocalization->fItems[{94, 2}] = "SOAP call";
  const struct {
    vkit::sLONG record;
    const char* detail;
  } records[] = {{-1, "table "}, {0, "table , record 0"}, {12, "table , record 12"}};
  for (const auto& r : records) {
    procerr4(nullptr, 1, -10, 999, r.record);  // 999: no such table, no name
    auto* error = dynamic_cast<VErrorQ7_generic*>(fErrors.GetContext()->GetLastError());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetDetail(), vkit::VString(r.detail));
  }
  vkit::VString text("ignored");
  procerrSOAP(nullptr, 2, -5, "r\xC3\xA9ponse", 8, text);
  EXPECT_EQ(text, vkit::VString("SOAP call : r\xC3\xA9ponse"));
  procerrSOAP(nullptr, 2, -5, nullptr, 0, text);
  EXPECT_EQ(text, vkit::VString("SOAP call : "));

  for (const char* version : {"", "2.1"}) {
    fErrors.GetContext()->Clear();
    Plugin plugin;
    plugin.fVersion = version;
    procerr_plugin_notloaded(nullptr, 1, -9, plugin);
    const auto& errors = fErrors.GetContext()->GetErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(GetErrorQ7Number(errors[0]->GetError()), -1);
    auto* error = dynamic_cast<VErrorQ7_generic*>(errors[1].Get());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetDetail(), vkit::VString(*version ? "Charts (2.1)" : "Charts"));
    vkit::VString action;
    error->GetParameter(vkit::VString("action_description"), action);
    EXPECT_EQ(action, vkit::VString("Cannot load"));
  }
}

}  // namespace
}  // namespace q7
