#include "commands/LanguageCoreCommands.h"

#include "commands/CommandArguments.h"

#include <memory>
#include <string>
#include <vector>

#include "language/code/parser/MethodText.h"
#include "language/code/tokens/ICodeSymbols.h"
#include "language/code/tokens/TokenKinds.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/arguments/VDataSource_value.h"
#include "language/engine/catalogue/VLegacyLanguage.h"
#include "language/engine/catalogue/VQ7LanguageCommand.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/context/VDBLanguageRoot.h"
#include "language/engine/interpreter/Interpreter.h"
#include "language/values/arrays/ArrayStorage.h"
#include "language/values/arrays/VarDef.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "language/values/variables/VQ7Variables.h"

namespace q7 {

namespace {

// The result cell, emptied, ready to receive a value of its own.
champvar& _FreshResult(runtimeq7Link* link) {
  effcv(*link->fResult);
  return *link->fResult;
}

// Kinds with a second form answer their first form.
uint8_t _FirstFormOfKind(uint8_t kind) {
  switch (kind) {
    case kCV_Picture: return kCV_LegacyPicture;
    case kCV_Unicode: return kCV_Text;
    case kCV_ArrayUnicode: return kCV_ArrayText;
    case kCV_Pointer: return kCV_LegacyPointer;
    case kCV_ArrayPointer: return kCV_ArrayLegacyPointer;
    default: return kind;
  }
}

// The kind and string length a declaration command gives.
bool _DeclaredKind(sLONG command, bool unicode, uint8_t& kind) {
  switch (command) {
    case 282: case 283: case 352: kind = kCV_Long; return true;
    case 284: kind = unicode ? kCV_Unicode : kCV_Text; return true;
    case 285: kind = kCV_Real; return true;
    case 286: kind = kCV_Picture; return true;
    case 293: kind = unicode ? kCV_Unicode : kCV_StrFix; return true;
    case 301: kind = kCV_Pointer; return true;
    case 305: kind = kCV_Boolean; return true;
    case 306: kind = kCV_Time; return true;
    case 307: kind = kCV_Date; return true;
    case 354: kind = kCV_Long8; return true;
    case 604: kind = kCV_Blob; return true;
    case 1216: kind = kCV_Object; return true;
    case 1488: kind = kCV_Collection; return true;
    default: return false;
  }
}

// A parameter cell of the calling frame takes the kind, keeping what converts.
void _RedefineParameter(runtimeq7Link* link, sLONG n, uint8_t kind, sWORD length) {
  calcblock* frame = link->fFrame;
  if (!frame || !frame->fParams || n < 1 || n > frame->fParamCount) return;
  champvar& cell = frame->fParams[n];
  if (cell.GetKind() == kind) return;
  // What converts to the kind is kept; anything else leaves the kind's empty value.
  VDataSource_value source(&cell, GetDataSourceOptions(GetLinkContext(link)));
  champvar converted;
  if (cell.GetKind() == kCV_Undefined || source.GetAs(kind, length, converted) != 0)
    BuildEmptyCV(kind, length, converted);
  effcv(cell);
  cell = converted;
}

// Declares the variable of a variable token in its table with the kind.
void _DefineVariable(VDBLanguageContext* context, const champoper_runtime* token, uint8_t kind, sWORD length) {
  vardef variable;
  uint32_t owner = 0;
  if (!GetVarDef(token, variable, &owner) || variable.fIndex >= 0) return;
  VDBLanguageContext* holder = context->GetVariableContextOf(variable.fScope, variable.fName, owner);
  if (!holder) holder = context;
  if (VQ7Variables* table = holder->GetVariables(variable.fScope, owner))
    table->DefineVariable(*holder->GetCollator(), variable.fName, kind, length);
}

// Runs a native function registered for a method name, or command n for ":Cn", or the
// project method; the result goes to the target when there is one.
sWORD _RunByName(runtimeq7Link* link, const vkit::VString& name, sLONG resultArgument, VDBQ7TableProxy* table,
                 void* form, sWORD tableNumber, sLONG frameValue) {
  VDBLanguageContext* context = GetLinkContext(link);
  if (!context) return 0;
  vkit::VRefPtr<VDataSource> target;
  if (HasArgument(link, resultArgument)) {
    if (!IsStarArgument(link, resultArgument)) target = vkit::AdoptRef(CreateDataSource(link, resultArgument, false));
  }
  const sLONG first = resultArgument + 1;
  const sLONG count = link->fArgumentCount >= first ? link->fArgumentCount - first + 1 : 0;

  if (name.GetLength() >= 3 && name[0] == u':' && (name[1] == u'C' || name[1] == u'c')) {
    sLONG n = 0;
    bool digits = true;
    for (sLONG i = 2; i < name.GetLength() && digits; ++i) {
      const vkit::UniChar c = name[i];
      digits = c >= u'0' && c <= u'9' && n < 100000;
      n = n * 10 + (c - u'0');
    }
    VLegacyLanguage* catalogue = VLegacyLanguage::Get();
    if (digits && n >= 1 && n <= catalogue->GetCommandCount()) {
      champvar result;
      BuildEmptyCV(kCV_Undefined, 0, result);
      runtimeq7Link call;
      call.fResult = &result;
      call.fFrame = link->fFrame;
      call.fArguments = count > 0 ? link->fArguments + (first - 1) : nullptr;
      call.fArgumentCount = count;
      call.fCommand = n;
      call.fContext = link->fContext;
      context->ExecuteCommand(&call);
      if (result.GetKind() != kCV_Undefined && target) {
        const int err = target->SetValue(result);  // the target takes the value
        if (err != 0) ReportDataSourceError(link, err, kCV_Undefined);
      } else {
        effcv(result);
      }
      return 0;
    }
  }

  std::vector<champvar> cells(size_t(count) + 1);
  BuildEmptyCV(kCV_Undefined, 0, cells[0]);
  for (sLONG i = 0; i < count; ++i) GetParamCV(link, first + i, cells[size_t(i) + 1]);
  const sWORD err =
      context->ExecuteRunnableProjectMethod(name, count, cells.data(), table, form, tableNumber, frameValue);
  if (err == 0 && cells[0].GetKind() != kCV_Undefined && target) {
    target->SetValue(cells[0]);  // taken over, whatever the outcome
    BuildEmptyCV(kCV_Undefined, 0, cells[0]);
  }
  for (champvar& cell : cells) effcv(cell);
  return err;
}

// A variable pointer from its text ("->name", "->$local", "-><>shared", each with up to two
// "{n}" indices; the arrow may be left out); null for any other text. Pointers to tables
// and fields wait for the database layer's table lookup by name.
VQ7Pointer* _PointerFromText(VDBLanguageContext* context, const vkit::VString& text) {
  std::string t = text.ToUTF8();
  if (t.rfind("->", 0) == 0) t.erase(0, 2);
  uint8_t scope = kScopeProcess;
  if (t.rfind("<>", 0) == 0) {
    scope = kScopeInterprocess;
    t.erase(0, 2);
  } else if (t.rfind("$", 0) == 0) {
    scope = kScopeLocal;
    t.erase(0, 1);
  }
  const size_t brace = t.find('{');
  const std::string name = t.substr(0, brace);
  if (name.empty() || name.size() > 31 || name.find_first_of("[]{}:;") != std::string::npos) return nullptr;
  sLONG indices[2] = {-1, -1};
  size_t at = brace;
  for (int i = 0; i < 2 && at != std::string::npos && at < t.size(); ++i) {
    const size_t close = t.find('}', at);
    if (t[at] != '{' || close == std::string::npos || close == at + 1 || close - at > 11) return nullptr;
    for (size_t k = at + 1; k < close; ++k)
      if (t[k] < '0' || t[k] > '9') return nullptr;
    indices[i] = sLONG(std::stol(t.substr(at + 1, close - at - 1)));
    at = close + 1;
  }
  if (at != std::string::npos && at < t.size()) return nullptr;
  return VQ7Pointer::CreateVariablePointer(scope, vkit::VString(name.c_str()), indices[0], indices[1], context);
}

}  // namespace

void do_stringtoptr(runtimeq7Link* link) {
  vkit::VRefPtr<VQ7Pointer> pointer =
      vkit::AdoptRef(_PointerFromText(GetLinkContext(link), GetStringParamOrEmpty(link, 1)));
  returnPointer(link, pointer.Get());
}

void do_countparams(runtimeq7Link* link) {
  const sLONG count = link->fFrame ? link->fFrame->fParamCount : 0;
  returnLong(link, count < 0 ? 0 : count);
}

void do_indefini(runtimeq7Link* link) { returnBool(link, GetParamKind(link, 1) == kCV_Undefined); }

void do_isavar(runtimeq7Link* link) {
  vkit::VRefPtr<VQ7Pointer> pointer;
  GetPointerParam(link, 1, pointer);
  returnBool(link, pointer && pointer->IsVariable());
}

void do_isnil(runtimeq7Link* link) {
  vkit::VRefPtr<VQ7Pointer> pointer;
  GetPointerParam(link, 1, pointer);
  returnBool(link, !pointer);
}

void do_type(runtimeq7Link* link) { returnLong(link, _FirstFormOfKind(GetParamKind(link, 1))); }

void do_ValueType(runtimeq7Link* link) { returnLong(link, _FirstFormOfKind(GetParamKind(link, 1))); }

void do_efface(runtimeq7Link* link) {
  vkit::VRefPtr<VDataSource> source = vkit::AdoptRef(CreateDataSource(link, 1, false));
  if (!source) return;
  const uint8_t kind = source->GetValueKind();
  champvar empty;
  if (kind == kCV_Array2D) {
    // The rows go; the array keeps its element kind.
    if (source->GetValue(empty) != 0) return;
    DeleteArrayElems(empty, 1, empty.GetCount());
  } else {
    sWORD length = 0;
    if (kind == kCV_StrFix && source->GetValue(empty) == 0) {
      length = empty.GetFixLength();  // a fixed-length string keeps its length
      effcv(empty);
    }
    BuildEmptyCV(kind, length, empty);
  }
  source->SetValue(empty);
}

void do_forcetyp(runtimeq7Link* link) {
  VDBLanguageContext* context = GetLinkContext(link);
  uint8_t kind = kCV_Undefined;
  if (!context || !_DeclaredKind(link->fCommand, IsUnicodeMode(link), kind)) return;
  sLONG first = 1;
  sWORD length = 0;
  if (link->fCommand == 293) {
    length = GetShortParam(link, 1);
    first = 2;
  }
  for (sLONG n = first; n <= link->fArgumentCount; ++n) {
    const champoper_runtime* op = GetOperandArgument(link, n);
    if (!op) continue;
    switch (op->GetKind()) {
      case kTokenRuntimeVariable:
      case kTokenVariable: _DefineVariable(context, op, kind, length); break;
      case parametre: {
        const sLONG number = LoadPacked<sWORD>(op->fBytes + 2);
        if (number >= 0) {
          _RedefineParameter(link, number, kind, length);
        } else if (link->fFrame) {
          for (sLONG p = -number; p <= link->fFrame->fParamCount; ++p) _RedefineParameter(link, p, kind, length);
        }
        break;
      }
      default: break;
    }
  }
}

void do_ResolvePointer(runtimeq7Link* link) {
  vkit::VRefPtr<VQ7Pointer> pointer;
  GetPointerParam(link, 1, pointer);
  vkit::VString name;
  sLONG first = 0, second = 0;
  if (pointer && pointer->IsVariable()) {
    uint8_t scope = 0;
    uint32_t owner = 0;
    if (pointer->ResolveVariablePointer(GetLinkContext(link), &scope, &name, &first, &second, &owner)) {
      if (scope == 2) name = vkit::VString("<>") + name;
      else if (scope == 0) name = vkit::VString("$") + name;
    } else {
      name.Clear();
      first = second = -1;
    }
  } else if (pointer) {
    first = pointer->GetTableNo();
    second = pointer->GetFieldNo();
  }
  SetStringParam(link, 2, name);
  SetLongParam(link, 3, first);
  SetLongParam(link, 4, second);
}

void do_Select(runtimeq7Link* link) {
  sLONG selected;
  if (GetParamKind(link, 1) == kCV_Boolean) selected = GetBoolParam(link, 1) ? 2 : 3;
  else selected = GetLongParam(link, 1) + 2;
  if (selected >= 2 && selected <= link->fArgumentCount) {
    if (GetOperandArgument(link, selected)) {
      champvar value;
      GetParamCV(link, selected, value);
      effcv(*link->fResult);
      *link->fResult = value;
      return;
    }
    const champvar* cell = GetValueArgument(link, selected);
    champvar& result = _FreshResult(link);
    if (!copycv(*cell, result)) {
      BuildEmptyCV(kCV_Undefined, 0, result);
      ReportDataSourceError(link, -3, kCV_Untyped);
    }
    return;
  }
  if (link->fArgumentCount >= 2) {
    if (const champvar* model = GetValueArgument(link, 2)) BuildEmptyCV(model->GetKind(), 80, _FreshResult(link));
  }
}

void do_ExecuteMethod(runtimeq7Link* link) {
  const vkit::VString name = GetStringParamOrEmpty(link, 1);
  calcblock* frame = link->fFrame;
  const sWORD err = _RunByName(link, name, 2, nullptr, nullptr, frame ? frame->fTable : sWORD(0), 0);
  SetOKVariable(link, err == 0);
}

void do_CallMethodInSubform(runtimeq7Link* link) {
  // No form layer yet: no subform object can be found.
  SetOKVariable(link, false);
}

void do_exec(runtimeq7Link* link) {
  vkit::VString text;
  if (!GetStringParam(link, 1, text) || !link->fFrame) return;
  VDBLanguageContext* context = GetLinkContext(link);
  vkit::VRefPtr<vkit::VRefCountedObject> keeper;
  FormulaHandle formula = context ? context->GetCachedFormula(nullptr, text, keeper) : nullptr;
  vkit::VRefPtr<VQ7Tokens> tokens;
  if (!formula) {
    // The installed symbols and catalogue: the text names commands, methods and constants.
    tokens = vkit::AdoptRef(CreateTokensFromText(GetCodeSymbols(), nullptr, false, nullptr, text));
    if (!tokens) {
      ReportNotEnoughMemory(link);
      return;
    }
    formula = tokens->GetLine(1);
  }
  if (!formula) return;
  // The formula runs in the calling frame: it sees the caller's locals and parameters.
  calculLink run(link->fFrame, formula);
  run.Execute(nullptr);
}

void do_CommandName(runtimeq7Link* link) {
  const sLONG number = GetLongParam(link, 1);
  const VQ7LanguageCommand* command = VLegacyLanguage::Get()->GetCommand(number);
  if (!command) {
    returnString(link, vkit::VString());
    SetOKVariable(link, false);
    return;
  }
  vkit::VString name, theme;
  sLONG threadSafe = 0;
  // A number without a command: the shared empty entry, or a nameless line of the file.
  const bool empty = (command->GetFlags() & kCommandUndefined) || (!command->IsPrivate() && command->GetName().IsEmpty());
  if (!empty) {
    if (!command->IsPrivate()) name = command->GetName();
    threadSafe = (command->GetFlags() & kCommandThreadSafe) ? 1 : 0;
    if (command->GetThemeID() != 0) VLegacyLanguage::Get()->GetThemaNameByID(sLONG(command->GetThemeID()), theme);
  }
  returnString(link, name);
  if (HasArgument(link, 2)) SetLongParam(link, 2, threadSafe);
  if (HasArgument(link, 3)) SetStringParam(link, 3, theme);
  SetOKVariable(link, true);
}

void do_Abort(runtimeq7Link* link) {
  if (VDBLanguageContext* context = GetLinkContext(link)) context->Abort(false);
}

void do_Trace(runtimeq7Link* link) {
  if (VDBLanguageContext* context = GetLinkContext(link)) context->Trace(1);
}

void do_NoTrace(runtimeq7Link* link) {
  if (VDBLanguageContext* context = GetLinkContext(link)) {
    // Tracing waits for the debugger: only the debug window is asked to hide.
    context->HideDebugWindow();
  }
}

void do_TrueFalse(runtimeq7Link* link) { returnBool(link, link->fCommand == 214); }

void do_Null(runtimeq7Link* link) { BuildEmptyCV(kCV_Null, 0, _FreshResult(link)); }

void do_self(runtimeq7Link* link) {
  // Selector 0: the Self pointer; the focus, subforms and named objects wait for the form
  // layer and answer nil.
  sLONG selector = 0;
  GetLongOptParam(link, 1, selector);
  VDBLanguageContext* context = GetLinkContext(link);
  returnPointer(link, selector == 0 && context ? context->GetSelfPointer() : nullptr);
}

void do_selfname(runtimeq7Link* link) {
  // Object names wait for the form layer.
  returnString(link, vkit::VString());
}

}  // namespace q7
