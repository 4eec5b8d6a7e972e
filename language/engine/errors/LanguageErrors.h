// Language errors: codes with the signature "Q7RT" in the high 32 bits and the error
// number, a signed 16-bit value sign-extended to 32 bits, in the low 32 bits; the error
// classes of the language; the functions that raise them on the task's error stack; the
// messages of error numbers; and the mapping of toolbox file errors to Mac OS numbers.
// The throwing functions take the language context of the running method (or none).
#pragma once

#include <vector>

#include "language/engine/errors/IFormulaTokenTexts.h"
#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/errors/ILocalizer.h"
#include "platform/bedrock/errors/VErrorBase.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/values/VValueBag.h"

namespace q7 {

class IPluginLoadFailure;
class VDBLanguageContext;

constexpr vkit::OsType kCOMPONENT_Q7RT = vkit::FourCC("Q7RT");
constexpr vkit::OsType kCOMPONENT_CARB = vkit::FourCC("CARB");

constexpr vkit::VError MakeErrorQ7(sWORD number) { return vkit::MAKE_VERROR(kCOMPONENT_Q7RT, sLONG(number)); }
// The language number of a code: its low 16 bits as a signed value.
constexpr sWORD GetErrorQ7Number(vkit::VError code) { return sWORD(uint16_t(code & 0xFFFF)); }
constexpr bool IsErrorQ7(vkit::VError code) { return vkit::COMPONENT_FROM_VERROR(code) == kCOMPONENT_Q7RT; }

// A language error by number, with an optional detail appended to its message.
class VErrorQ7_generic : public vkit::VErrorBase {
 public:
  explicit VErrorQ7_generic(sWORD number) : vkit::VErrorBase(MakeErrorQ7(number)) {}
  VErrorQ7_generic(sWORD number, const vkit::VString& action, const vkit::VString& detail);
  void GetErrorDescription(vkit::VString& out) const override;
  const vkit::VString& GetDetail() const { return fDetail; }

 private:
  vkit::VString fDetail;
};

// An error in a formula: its text (null without formula) and the range of the failing part.
class VErrorQ7_formula : public vkit::VErrorBase {
 public:
  VErrorQ7_formula(vkit::VError code, const vkit::VString* formulaText, sLONG begin, sLONG end)
      : vkit::VErrorBase(code), fHasFormula(formulaText != nullptr), fBegin(begin), fEnd(end) {
    if (formulaText) fFormula = *formulaText;
  }
  // The text rebuilt from the formula's tokens, the token at position (a byte offset, -1
  // for none) being the range; no formula: null text and the range 0 to 0.
  VErrorQ7_formula(vkit::VError code, IFormulaTokenTexts* formula, sLONG position)
      : vkit::VErrorBase(code), fHasFormula(formula != nullptr), fBegin(0), fEnd(0) {
    if (formula) BuildFormulaErrorText(*formula, position, fFormula, fBegin, fEnd);
  }
  bool HasFormula() const { return fHasFormula; }
  const vkit::VString& GetFormula() const { return fFormula; }
  sLONG GetBegin() const { return fBegin; }
  sLONG GetEnd() const { return fEnd; }

 private:
  bool fHasFormula;
  vkit::VString fFormula;
  sLONG fBegin, fEnd;
};

// A syntax or type error, with the table it concerns and the kinds that were expected.
class VSyntaxErrorQ7 : public VErrorQ7_formula {
 public:
  VSyntaxErrorQ7(sWORD number, sWORD tableNumber, const vkit::VString* formulaText = nullptr, sLONG begin = 0,
                 sLONG end = 0, std::vector<uint8_t> expectedKinds = {})
      : VErrorQ7_formula(MakeErrorQ7(number), formulaText, begin, end), fTable(tableNumber),
        fExpected(std::move(expectedKinds)) {}
  VSyntaxErrorQ7(sWORD number, sWORD tableNumber, IFormulaTokenTexts* formula, sLONG position,
                 std::vector<uint8_t> expectedKinds = {})
      : VErrorQ7_formula(MakeErrorQ7(number), formula, position), fTable(tableNumber),
        fExpected(std::move(expectedKinds)) {}
  void GetErrorDescription(vkit::VString& out) const override;
  sWORD GetTableNumber() const { return fTable; }
  // The argument kinds that were expected (type codes of command prototypes), or none.
  const std::vector<uint8_t>& GetExpectedKinds() const { return fExpected; }

 private:
  sWORD fTable;
  std::vector<uint8_t> fExpected;
};

class VErrorQ7_SQL : public VErrorQ7_formula {
 public:
  VErrorQ7_SQL(vkit::VError code, const vkit::VString& message, const vkit::VString* formulaText = nullptr,
               sLONG begin = 0, sLONG end = 0)
      : VErrorQ7_formula(code, formulaText, begin, end), fMessage(message) {}
  void GetErrorDescription(vkit::VString& out) const override { out = fMessage; }

 private:
  vkit::VString fMessage;
};

class VErrorQ7_odbc : public vkit::VErrorBase {
 public:
  VErrorQ7_odbc(vkit::VError code, sLONG nativeNumber, const vkit::VString& message, const vkit::VString& action);
  void GetErrorDescription(vkit::VString& out) const override;

 private:
  sLONG fNative;
  vkit::VString fMessage;
};

// Runtime errors of compiled code: numbers -20001, -20002, ... (list 159).
class VErrorQ7_compiler_runtime : public vkit::VErrorBase {
 public:
  explicit VErrorQ7_compiler_runtime(vkit::VError code) : vkit::VErrorBase(code) {}
  void GetErrorDescription(vkit::VString& out) const override;
};

// Turns "Q7RT" codes into their messages; registered once at start-up.
class VErrorLocalizer : public vkit::VObject, public vkit::ILocalizer {
 public:
  bool LocalizeErrorMessage(vkit::VError error, vkit::VString& outMessage) override;
  static void Register();
};

// Pushing errors: the code, 0 for none. The error stack owns the error afterwards.
vkit::VError ThrowErrorAndReleaseNoDisplay(vkit::VErrorBase* error);
vkit::VError ThrowErrorAndRelease(VDBLanguageContext* context, vkit::VErrorBase* error, bool display);

vkit::VError ThrowErrorQ7(VDBLanguageContext* context, sWORD number);
vkit::VError ThrowErrorQ7(VDBLanguageContext* context, sWORD number, const vkit::VString& action);
vkit::VError ThrowErrorQ7(VDBLanguageContext* context, sWORD number, sLONG list, sLONG index,
                          const vkit::VString* detail);
vkit::VError ThrowErrorQ7(VDBLanguageContext* context, sWORD number, const vkit::VValueBag& parameters);
vkit::VError ThrowErrorQ7WithPath(VDBLanguageContext* context, sWORD number, const vkit::VString& path);
vkit::VError SyntaxError(VDBLanguageContext* context, sWORD number, sWORD tableNumber);
// The same with the running formula, rebuilt as text in the error (whole, range -1 to -1).
vkit::VError SyntaxError(VDBLanguageContext* context, sWORD number, sWORD tableNumber, IFormulaTokenTexts* formula);
// The error of an argument of no kind its command takes (59), with the kinds expected
// (type codes of command prototypes), which its text lists.
vkit::VError SyntaxError(VDBLanguageContext* context, sWORD number, const uint8_t* expectedKinds, size_t count);

// The procerr family: action = item of list 91 (93 for SQL and XML, 94 for SOAP).
vkit::VError procerr(VDBLanguageContext* context, sWORD action, sWORD number);
void procerr7(VDBLanguageContext* context, sWORD action, sWORD number);
void procerr8(VDBLanguageContext* context, sWORD action, sWORD number);
void procerr10(VDBLanguageContext* context, sWORD action, sWORD number, const vkit::VString& text);
void procerr3(VDBLanguageContext* context, sWORD action, sWORD number, sLONG value);
// table: its name from the table proxies; record: shown when 0 or more.
void procerr4(VDBLanguageContext* context, sWORD action, sWORD number, sWORD table, sLONG record);
void procerr5(VDBLanguageContext* context, sWORD action, sWORD number, const vkit::VString& text);
// ioText becomes the action text, " : " and the bytes read as UTF-8 (none for length 0).
void procerrSOAP(VDBLanguageContext* context, sWORD action, sWORD number, const void* bytes, sLONG length,
                 vkit::VString& ioText);
// A user error with the action text, then the error with the plug-in's load failure.
void procerr_plugin_notloaded(VDBLanguageContext* context, sWORD action, sWORD number,
                              const IPluginLoadFailure& plugin);
void procerrSQL(VDBLanguageContext* context, sWORD action, sWORD number, const vkit::VString& text);
void procerrXML(VDBLanguageContext* context, sWORD action, sWORD number, const vkit::VString& text);
void procerrSQLODBCCmdLang(VDBLanguageContext* context, sLONG nativeNumber, const vkit::VString& message,
                           vkit::VError code, const vkit::VString& action);
void procerrBeginEndSQL(VDBLanguageContext* context, vkit::VError code, const vkit::VString& message,
                        const vkit::VString* formulaText, sLONG begin, sLONG end, bool display);
void ThrowFileErrorQ7IfNecessary(VDBLanguageContext* context, sWORD action, vkit::VError code,
                                 const vkit::VString& path);

// Error numbers of the system and the toolbox.
sWORD GenericVFileErrorToMacErr(vkit::VError code);
sWORD CurrentTaskErrorToErrorQ7(vkit::VError code);
sWORD GetErrorQ7FromErrorContext(const vkit::VErrorContext* context);

// The message of an error number; true when a localized message was found.
bool errorStringLookup(sLONG number, vkit::VString& out);

}  // namespace q7
