#include "commands/ErrorCommands.h"

#include "commands/CommandArguments.h"

#include "language/code/parser/SyntaxCheck.h"
#include "language/code/tokens/CTokens2Text.h"
#include "language/code/tokens/TokenFormula.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/context/VDBLanguageRoot.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/engine/interpreter/Interpreter.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "platform/bedrock/errors/ILocalizer.h"
#include "platform/bedrock/json/VJSONObject.h"

namespace q7 {

namespace {

constexpr sWORD kErrAssertionFailed = -10518;
// The signature of the errors a database's methods throw without naming a component.
constexpr vkit::OsType kHostSignature = vkit::FourCC("host");

// The source of the command's first argument as written in the running line; empty when
// the line is not at hand.
vkit::VString _FirstArgumentSource(runtimeq7Link* link) {
  vkit::VString text;
  if (!link->fFrame || !link->fFrame->fCurrentFormula) return text;
  FormulaHandle argument = ExtractFirstFunctionCallParameterFormula(link->fFrame->fCurrentFormula, link->fPosition);
  if (!argument) return text;
  CTokens2Text(argument, nullptr, false, false, false).GetText(text);
  DisposeFormula(argument);
  return text;
}

// A failed assertion: its text says what was asserted.
class VAssertionError : public VErrorQ7_generic {
 public:
  VAssertionError() : VErrorQ7_generic(kErrAssertionFailed) {}
  void GetErrorDescription(vkit::VString& out) const override {
    vkit::VString assertion;
    GetParameter(vkit::VString("assertion"), assertion);
    out = vkit::VString("Assert failed: ") + assertion;
  }
};

void _ThrowAssertion(runtimeq7Link* link) {
  vkit::VString assertion;
  if (!GetStringOptParam(link, 2, assertion)) assertion = _FirstArgumentSource(link);
  auto* error = new VAssertionError();
  error->SetParameter(vkit::VString("assertion"), assertion);
  ThrowErrorAndRelease(GetLinkContext(link), error, true);
}

// A toolbox value's text as an error parameter holds it.
vkit::VString _ParameterText(const vkit::VJSONValue& value) {
  if (value.IsString()) return value.GetString();
  vkit::VString text;
  value.Stringify(text);
  return text;
}

// A four-character code from its text (spaces fill a shorter one).
vkit::OsType _SignatureFromText(const vkit::VString& text) {
  vkit::OsType code = 0;
  for (int i = 0; i < 4; ++i) {
    const vkit::UniChar c = i < text.GetLength() ? text[i] : u' ';
    code = (code << 8) | (c < 256 ? uint8_t(c) : uint8_t('?'));
  }
  return code;
}

// An error a method threw: its description, when it was given one, is its text.
class VThrownError : public vkit::VErrorBase {
 public:
  explicit VThrownError(vkit::VError code) : vkit::VErrorBase(code) {}
  void GetErrorDescription(vkit::VString& out) const override {
    if (!GetParameter(vkit::VString("error_description"), out)) vkit::VErrorBase::GetErrorDescription(out);
  }
};

}  // namespace

void do_OnErrorCall(runtimeq7Link* link) {
  VDBLanguageContext* context = GetLinkContext(link);
  vkit::VString name;
  if (!context || !GetStringParam(link, 1, name)) return;
  context->SetOnErrorCallback(name);  // an empty name disables it
}

void do_GetOnErrorCall(runtimeq7Link* link) {
  vkit::VString name;
  if (VDBLanguageContext* context = GetLinkContext(link)) context->GetOnErrorCallback(name);
  returnString(link, name);
}

void do_GetLastError(runtimeq7Link* link) {
  VDBLanguageContext* context = GetLinkContext(link);
  const bool unicode = context && context->GetRoot() && context->GetRoot()->IsUnicode();
  const uint8_t textKind = unicode ? kCV_ArrayUnicode : kCV_ArrayText;
  champvar codes, components, texts;
  BuildEmptyCV(kCV_ArrayLong, 0, codes);
  BuildEmptyCV(textKind, 0, components);
  BuildEmptyCV(textKind, 0, texts);
  if (vkit::VErrorContext* saved = context ? context->GetCopiedErrors() : nullptr) {
    for (const auto& error : saved->GetErrors()) {
      champvar code, component, text;
      BuildEmptyCV(kCV_Long, 0, code);
      code.SetLong(sLONG(error->GetErrorNumber()));
      const vkit::OsType signature = error->GetComponent();
      char four[5] = {char(signature >> 24), char(signature >> 16), char(signature >> 8), char(signature), 0};
      vkit::VString description;
      error->GetErrorDescription(description);
      VStringToCV(vkit::VString(four), component);
      VStringToCV(description, text);
      AddCVToArray(codes, code);
      AddCVToArray(components, component);
      AddCVToArray(texts, text);
      effcv(code);
      effcv(component);
      effcv(text);
    }
  }
  const sLONG kinds[3] = {kCV_ArrayLong, textKind, textKind};
  champvar* arrays[3] = {&codes, &components, &texts};
  for (int i = 0; i < 3; ++i) {
    vkit::VRefPtr<VDataSource> target = vkit::AdoptRef(CreateWritableDataSource(link, i + 1));
    const int err = target ? target->SetValue(*arrays[i]) : kDS_ReadOnly;  // taken over
    if (!target) effcv(*arrays[i]);
    if (err != 0) {
      for (int j = i + 1; j < 3; ++j) effcv(*arrays[j]);
      ReportDataSourceError(link, err, uint8_t(kinds[i]));
      return;
    }
  }
}

void do_Assert(runtimeq7Link* link) {
  if (!GetBoolParam(link, 1)) _ThrowAssertion(link);
}

void do_Asserted(runtimeq7Link* link) {
  const bool value = GetBoolParam(link, 1);
  VDBLanguageContext* context = GetLinkContext(link);
  if (!value && context && context->IsAssertEnabled()) _ThrowAssertion(link);
  returnBool(link, value);
}

void do_GetAssertEnabled(runtimeq7Link* link) {
  VDBLanguageContext* context = GetLinkContext(link);
  returnBool(link, context && context->IsAssertEnabled());
}

void do_SetAssertEnabled(runtimeq7Link* link) {
  VDBLanguageContext* context = GetLinkContext(link);
  const bool enabled = GetBoolParam(link, 1);
  if (!context) return;
  if (IsStarArgument(link, 2)) context->SetAssertEnabled(enabled);
  else if (context->GetRoot()) context->GetRoot()->SetAssertEnabledAllContexts(enabled);
}

void do_ThrowError(runtimeq7Link* link) {
  VDBLanguageContext* context = GetLinkContext(link);
  if (!context || !context->GetRoot() || !context->GetRoot()->IsUnicode()) return;
  if (link->fArgumentCount == 0) {
    // Inside the error method: the errors of the last error are raised again.
    if (!context->IsExecutingOnErrorCallback()) return;
    if (vkit::VErrorContext* saved = context->GetCopiedErrors())
      for (const auto& error : saved->GetErrors()) context->AddPendingError(error.Get());
    return;
  }
  vkit::OsType signature = kHostSignature;
  sLONG number = -1;
  vkit::VString description;
  bool deferred = false;
  std::vector<std::pair<vkit::VString, vkit::VString>> parameters;
  const uint8_t kind = GetParamKind(link, 1);
  if (kind != kCV_Object) {
    number = GetLongParam(link, 1);
    GetStringOptParam(link, 2, description);
  } else {
    vkit::VRefPtr<vkit::VJSONObject> object = vkit::AdoptRef(RetainJSONObjectParam(link, 1));
    if (!object) return;
    for (const vkit::VJSONObject::Property& p : *object) {
      const vkit::VString& name = p.fName;
      if (name == vkit::VString("component") && p.fValue.IsString()) signature = _SignatureFromText(p.fValue.GetString());
      else if (name == vkit::VString("code")) number = sLONG(p.fValue.GetNumber());
      else if (name == vkit::VString("deferred")) deferred = p.fValue.IsTrue();
      if (name == vkit::VString("description")) p.fValue.GetString(description);
      else parameters.emplace_back(name, _ParameterText(p.fValue));
    }
  }
  vkit::VRefPtr<vkit::VErrorBase> error =
      vkit::AdoptRef<vkit::VErrorBase>(new VThrownError(vkit::MAKE_VERROR(signature, number)));
  for (const auto& [name, value] : parameters) error->SetParameter(name, value);
  if (description.IsEmpty())
    if (vkit::ILocalizer* localizer = vkit::VErrorBase::GetLocalizer(signature))
      localizer->LocalizeErrorMessage(error->GetError(), description);
  if (!description.IsEmpty()) error->SetParameter(vkit::VString("error_description"), description);
  if (deferred) {
    context->AddPendingError(error.Get());
  } else {
    vkit::StErrorContextInstaller scope(true, true);
    vkit::PushErrorAndRelease(error.Forget());
  }
}

}  // namespace q7
