#include "language/engine/errors/LanguageErrors.h"

#include <cstdlib>

#include "data/TableProxies.h"
#include "database/VQ7LocalizationManager.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/IPluginLoadFailure.h"
#include "language/values/legacy/LocalizedTexts.h"

namespace q7 {

namespace {

const vkit::VString kAction("action_description");

bool StrSharp(sLONG list, sLONG index, vkit::VString& out) {
  VQ7LocalizationManager* m = VQ7LocalizationManager::GetApplicationManager();
  return m && m->LocalizeStrSharpCode(list, index, out);
}

vkit::VString Q7String(sLONG list, sLONG index) {
  vkit::VString s;
  LocalizeQ7String(list, index, s);
  return s;
}

vkit::VString Gs(int list, int item) {
  vkit::VString s;
  gs(s, list, item);
  return s;
}

// Index in list 90 of the message of |number|, 0 when none.
sLONG List90Index(sLONG a) {
  static const std::pair<sLONG, sLONG> kTable[] = {
      {17, 21},  {27, 22},  {33, 2},   {34, 3},   {35, 49},  {36, 4},   {37, 5},   {38, 50},
      {39, 6},   {40, 7},   {42, 8},   {43, 9},   {44, 10},  {45, 11},  {46, 10},  {47, 12},
      {48, 13},  {49, 12},  {51, 51},  {54, 52},  {108, 23}, {120, 53}, {124, 54}, {128, 24},
      {200, 47}, {201, 48}, {1000, 19}, {4100, 25}, {4101, 26}, {8150, 27}, {8151, 28}};
  for (auto& [n, index] : kTable)
    if (n == a) return index;
  return 0;
}

vkit::VError Throw(VDBLanguageContext* context, sWORD number, const vkit::VString& action, const vkit::VString& detail,
                   bool setsError) {
  vkit::VError code = ThrowErrorAndRelease(context, new VErrorQ7_generic(number, action, detail), false);
  if (setsError && context) context->SetError(number);
  return code;
}

}  // namespace

VErrorQ7_generic::VErrorQ7_generic(sWORD number, const vkit::VString& action, const vkit::VString& detail)
    : vkit::VErrorBase(MakeErrorQ7(number)), fDetail(detail) {
  SetParameter(kAction, action);
}

void VErrorQ7_generic::GetErrorDescription(vkit::VString& out) const {
  errorStringLookup(GetErrorQ7Number(GetError()), out);
  vkit::VValueBag values;
  for (auto& [name, value] : GetParameters()) values.SetString(name, value);
  out.Format(values);
  if (!fDetail.IsEmpty()) out += vkit::VString(" (") + fDetail + vkit::VString(")");
}

void VSyntaxErrorQ7::GetErrorDescription(vkit::VString& out) const {
  out.Clear();
  if (!fExpected.empty()) {
    out = Q7String(142, 3);
    bool first = true;
    for (uint8_t kind : fExpected) {
      if (kind == 0) continue;
      if (!first) out += Q7String(142, 5);
      out += Q7String(143, kind);
      first = false;
    }
    out += Q7String(142, 4);
    return;
  }
  sWORD n = GetErrorQ7Number(GetError());
  if (n <= 999) {
    if (!StrSharp(29, n, out)) errorStringLookup(n, out);
    return;
  }
  out = Q7String(35, n - 1000);
  if (fTable != 0) {
    if (VDBQ7TableProxy* table = GetCritHandle(fTable)) {
      vkit::VString name;
      table->GetName(name);
      out.Exchange(vkit::VString("^"), name, 1, 1);
    }
  }
}

VErrorQ7_odbc::VErrorQ7_odbc(vkit::VError code, sLONG nativeNumber, const vkit::VString& message,
                             const vkit::VString& action)
    : vkit::VErrorBase(code), fNative(nativeNumber), fMessage(message) {
  SetParameter(kAction, action);
}

void VErrorQ7_odbc::GetErrorDescription(vkit::VString& out) const {
  out = fNative == 9918 ? "SQL error " : "ODBC error ";
  out.AppendLong(fNative);
  out += vkit::VString(". ") + fMessage;
}

void VErrorQ7_compiler_runtime::GetErrorDescription(vkit::VString& out) const {
  out = Gs(159, -20000 - GetErrorQ7Number(GetError()));
}

bool VErrorLocalizer::LocalizeErrorMessage(vkit::VError error, vkit::VString& out) {
  sWORD n = GetErrorQ7Number(error);
  if (errorStringLookup(n, out)) return true;
  out = n > 999 ? Q7String(35, n - 1000) : Q7String(29, n);
  return true;
}

void VErrorLocalizer::Register() {
  static VErrorLocalizer sLocalizer;
  vkit::VErrorBase::RegisterLocalizer(kCOMPONENT_Q7RT, &sLocalizer);
}

vkit::VError ThrowErrorAndReleaseNoDisplay(vkit::VErrorBase* error) {
  if (!error) return vkit::VE_OK;
  return vkit::PushErrorAndRelease(error);
}

vkit::VError ThrowErrorAndRelease(VDBLanguageContext*, vkit::VErrorBase* error, bool) {
  // The error dialog is not built yet: errors wait on the stack for whoever examines it.
  return ThrowErrorAndReleaseNoDisplay(error);
}

vkit::VError ThrowErrorQ7(VDBLanguageContext* context, sWORD number) {
  return ThrowErrorAndRelease(context, new VErrorQ7_generic(number), false);
}

vkit::VError ThrowErrorQ7(VDBLanguageContext* context, sWORD number, const vkit::VString& action) {
  return Throw(context, number, action, vkit::VString(), false);
}

vkit::VError ThrowErrorQ7(VDBLanguageContext* context, sWORD number, sLONG list, sLONG index,
                          const vkit::VString* detail) {
  return Throw(context, number, Q7String(list, index), detail ? *detail : vkit::VString(), false);
}

vkit::VError ThrowErrorQ7(VDBLanguageContext* context, sWORD number, const vkit::VValueBag& parameters) {
  auto* e = new VErrorQ7_generic(number);
  for (vkit::VIndex i = 1; i <= parameters.GetAttributesCount(); ++i) {
    vkit::VString name, value;
    if (const vkit::VValueSingle* v = parameters.GetNthAttribute(i, &name)) {
      v->GetString(value);
      e->SetParameter(name, value);
    }
  }
  return ThrowErrorAndRelease(context, e, false);
}

vkit::VError ThrowErrorQ7WithPath(VDBLanguageContext* context, sWORD number, const vkit::VString& path) {
  auto* e = new VErrorQ7_generic(number);
  e->SetParameter("path", path);
  return ThrowErrorAndRelease(context, e, false);
}

vkit::VError SyntaxError(VDBLanguageContext* context, sWORD number, sWORD tableNumber) {
  return ThrowErrorAndRelease(context, new VSyntaxErrorQ7(number, tableNumber), false);
}

vkit::VError SyntaxError(VDBLanguageContext* context, sWORD number, sWORD tableNumber, IFormulaTokenTexts* formula) {
  return ThrowErrorAndRelease(context, new VSyntaxErrorQ7(number, tableNumber, formula, -1), false);
}

vkit::VError SyntaxError(VDBLanguageContext* context, sWORD number, const uint8_t* expectedKinds, size_t count) {
  std::vector<uint8_t> kinds;
  if (expectedKinds) kinds.assign(expectedKinds, expectedKinds + count);
  return ThrowErrorAndRelease(context, new VSyntaxErrorQ7(number, 0, nullptr, 0, 0, std::move(kinds)), false);
}

vkit::VError procerr(VDBLanguageContext* c, sWORD action, sWORD number) {
  return Throw(c, number, Q7String(91, action), vkit::VString(), false);
}
void procerr7(VDBLanguageContext* c, sWORD action, sWORD number) { Throw(c, number, Q7String(91, action), {}, true); }
void procerr8(VDBLanguageContext* c, sWORD action, sWORD number) { Throw(c, number, Q7String(91, action), {}, true); }
void procerr10(VDBLanguageContext* c, sWORD action, sWORD number, const vkit::VString& text) {
  Throw(c, number, Q7String(91, action), text, true);
}
void procerr3(VDBLanguageContext* c, sWORD action, sWORD number, sLONG value) {
  vkit::VString detail = Gs(92, 6);
  detail.AppendLong(value);
  Throw(c, number, Gs(91, action), detail, false);
}
void procerr5(VDBLanguageContext* c, sWORD action, sWORD number, const vkit::VString& text) {
  Throw(c, number, Gs(91, action), Gs(92, 1) + text, true);
}
void procerr4(VDBLanguageContext* c, sWORD action, sWORD number, sWORD table, sLONG record) {
  vkit::VString name;
  if (VDBQ7TableProxy* proxy = GetCritHandle(table)) proxy->GetName(name);
  vkit::VString detail = Gs(92, 7) + name;
  if (record >= 0) {
    detail.AppendString(Gs(92, 8));
    detail.AppendLong(record);
  }
  Throw(c, number, Gs(91, action), detail, true);
}

void procerrSOAP(VDBLanguageContext* c, sWORD action, sWORD number, const void* bytes, sLONG length,
                 vkit::VString& ioText) {
  vkit::VString action94 = Gs(94, action);
  ioText = action94;
  ioText.AppendString(vkit::VString(" : "));
  if (bytes && length > 0)
    ioText.AppendString(vkit::VString(std::string_view(static_cast<const char*>(bytes), size_t(length))));
  Throw(c, number, action94, ioText, false);
}

namespace {
// An error raised with its message as it stands.
class VUserGeneratedError : public vkit::VErrorBase {
 public:
  VUserGeneratedError(vkit::VError code, const vkit::VString& message) : vkit::VErrorBase(code), fMessage(message) {}
  void GetErrorDescription(vkit::VString& out) const override { out = fMessage; }

 private:
  vkit::VString fMessage;
};
}  // namespace

void procerr_plugin_notloaded(VDBLanguageContext* c, sWORD action, sWORD number, const IPluginLoadFailure& plugin) {
  ThrowErrorAndRelease(c, new VUserGeneratedError(MakeErrorQ7(-1), Q7String(91, action)), false);
  vkit::VString failure, name, version;
  plugin.GetFailureMessage(failure);
  plugin.GetName(name);
  plugin.GetShortVersion(version);
  if (!version.IsEmpty()) name.AppendString(vkit::VString(" (")).AppendString(version).AppendChar(')');
  Throw(c, number, failure, name, false);
}

void procerrSQL(VDBLanguageContext* c, sWORD action, sWORD number, const vkit::VString& text) {
  Throw(c, number, Q7String(93, action), text, false);
}
void procerrXML(VDBLanguageContext* c, sWORD action, sWORD number, const vkit::VString& text) {
  Throw(c, number, Q7String(93, action), text, false);
}

void procerrSQLODBCCmdLang(VDBLanguageContext* c, sLONG nativeNumber, const vkit::VString& message, vkit::VError code,
                           const vkit::VString& action) {
  ThrowErrorAndRelease(c, new VErrorQ7_odbc(code, nativeNumber, message, action), false);
}

void procerrBeginEndSQL(VDBLanguageContext* c, vkit::VError code, const vkit::VString& message,
                        const vkit::VString* formulaText, sLONG begin, sLONG end, bool display) {
  vkit::VString description(message);
  description.Exchange(vkit::VString("%"), vkit::VString("%%"));
  ThrowErrorAndRelease(c, formulaText ? new VErrorQ7_SQL(code, description, formulaText, begin, end)
                                      : new VErrorQ7_SQL(code, description),
                       display);
}

void ThrowFileErrorQ7IfNecessary(VDBLanguageContext* c, sWORD action, vkit::VError code, const vkit::VString& path) {
  sWORD number = CurrentTaskErrorToErrorQ7(code);
  if (number != 0) Throw(c, number, Gs(91, action), Gs(92, 1) + path, true);
}

sWORD GenericVFileErrorToMacErr(vkit::VError code) {
  if (vkit::COMPONENT_FROM_VERROR(code) != vkit::kCOMPONENT_VKIT) return 0;
  switch (vkit::ERRCODE_FROM_VERROR(code)) {
    case 5: return -45;
    case 100: return -108;
    case 200: return -39;
    case 401: return -192;
    case 600: return -43;
    case 614: return -37;
    case 650: return -120;
    case 651: return -47;
    case 658: return -34;
    default: return 0;
  }
}

sWORD CurrentTaskErrorToErrorQ7(vkit::VError code) {
  const auto& errors = vkit::VErrorTaskContext::GetCurrent()->GetLastContext()->GetErrors();
  bool reached = false;
  for (auto it = errors.rbegin(); it != errors.rend(); ++it) {
    vkit::VError e = (*it)->GetError();
    if (e == code) reached = true;
    if (reached && vkit::COMPONENT_FROM_VERROR(e) == kCOMPONENT_CARB && GetErrorQ7Number(e) != 0)
      return GetErrorQ7Number(e);
  }
  return GenericVFileErrorToMacErr(code);
}

sWORD GetErrorQ7FromErrorContext(const vkit::VErrorContext* context) {
  if (!context || context->IsEmpty()) return 0;
  const auto& errors = context->GetErrors();
  if (IsErrorQ7(errors.back()->GetError())) return GetErrorQ7Number(errors.back()->GetError());
  if (IsErrorQ7(errors.front()->GetError())) return GetErrorQ7Number(errors.front()->GetError());
  return -1;
}

bool errorStringLookup(sLONG number, vkit::VString& out) {
  out.Clear();
  sLONG a = std::abs(number);
  if (a >= 9001) {
    vkit::VString key;
    key.Printf("Error%d", int(number));
    VQ7LocalizationManager* m = VQ7LocalizationManager::GetApplicationManager();
    if (m && m->LocalizeStringWithKey(key, out)) return true;
    out.Clear();
    out.Printf("Error %d", int(number));
    return false;
  }
  if (sLONG index = List90Index(a)) return StrSharp(90, index, out);
  bool found = StrSharp(90, 1, out);
  out.AppendLong(number);
  return found;
}

}  // namespace q7
