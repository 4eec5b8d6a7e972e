#include "language/engine/arguments/ArgumentAccess.h"

#include <cstring>

#include "data/TableProxies.h"
#include "language/code/tokens/TokenKinds.h"
#include "language/engine/arguments/VDataSource_field.h"
#include "language/engine/arguments/VDataSource_parameter.h"
#include "language/engine/arguments/VDataSource_value.h"
#include "language/engine/arguments/VDataSource_variable.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/engine/interpreter/Interpreter.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/pointers/VQ7Pointer.h"

namespace q7 {

namespace {


// Resolves a field reference token to the table that holds its last field and that
// field; false when a step names no table or no field of it.
bool _ResolveFieldToken(const champoper_runtime* token, sWORD currentTable, sWORD& outTable, sWORD& outField) {
  const uint8_t* b = token->fBytes;
  sWORD field = LoadPacked<sWORD>(b + 2);
  sWORD table = LoadPacked<sWORD>(b + 4);
  const sWORD depth = LoadPacked<sWORD>(b + 6);
  if (table == 0) table = currentTable;
  VDBQ7TableProxy* proxy = GetCritHandle(table);
  if (!proxy || depth < 0 || depth > 5) return false;
  for (sWORD i = 0; i < depth; ++i) {
    if (!proxy->IsFieldSubTable(field)) return false;
    proxy = proxy->GetSubTable(field);
    if (!proxy) return false;
    field = LoadPacked<sWORD>(b + 8 + 2 * i);
  }
  if (field < 1 || field > proxy->GetFieldCount()) return false;
  outTable = proxy->GetTableNo();
  outField = field;
  return true;
}

VDataSource* _CreateOperandSource(runtimeq7Link* link, const champoper_runtime* token, unsigned options) {
  VDBLanguageContext* context = GetLinkContext(link);
  calcblock* frame = link->fFrame;
  switch (token->GetKind()) {
    case xcritere: {
      sWORD table = 0, field = 0;
      if (!_ResolveFieldToken(token, frame ? frame->fTable : sWORD(0), table, field)) return nullptr;
      return new VDataSource_field(context, table, field, options);
    }
    case kTokenRuntimeVariable:
    case kTokenVariable: return VDataSource_variable::Create(context, token, options);
    case parametre: {
      sLONG n = LoadPacked<sWORD>(token->fBytes + 2);
      if (n < 0) n = -n;
      return VDataSource_parameter::Create(frame, n, options);
    }
    default: return nullptr;
  }
}

// The owner identifier of a variable token, and where it is kept.
int _OwnerOffset(const champoper_runtime* token) {
  return token->GetKind() == kTokenRuntimeVariable ? 40 : 12;
}
uint8_t _Scope(const champoper_runtime* token) {
  return token->GetKind() == kTokenRuntimeVariable ? token->fBytes[38] : token->fBytes[2];
}
const uint8_t* _Name(const champoper_runtime* token) {
  return token->GetKind() == kTokenRuntimeVariable ? token->fBytes + 2 : token->fBytes + 16;
}

}  // namespace

VDBLanguageContext* GetLinkContext(const runtimeq7Link* link) {
  return link ? link->GetLanguageContext() : nullptr;
}

unsigned GetDataSourceOptions(const VDBLanguageContext* context) {
  unsigned options = VDataSource::kOptionDefault;
  if (context && context->IsLocalDates()) options |= VDataSource::kOptionLocalDates;
  return options;
}

champvar* GetValueArgument(const runtimeq7Link* link, sLONG n) {
  return HasArgument(link, n) ? link->GetArgumentCell(n - 1) : nullptr;
}

champoper_runtime* GetOperandArgument(const runtimeq7Link* link, sLONG n) {
  return HasArgument(link, n) ? link->GetArgumentOperand(n - 1) : nullptr;
}

VDataSource* CreateDataSource(runtimeq7Link* link, sLONG n, bool readOnly) {
  if (!HasArgument(link, n)) return nullptr;
  const unsigned options = GetDataSourceOptions(GetLinkContext(link));
  const uint8_t mark = link->GetArgumentMark(n - 1);
  if (mark == kArgumentOperand) return _CreateOperandSource(link, link->GetArgumentOperand(n - 1), options);
  champvar* cell = link->GetArgumentCell(n - 1);
  if (readOnly) return new VDataSource_const_value(cell, options);
  if (mark != kArgumentWritable) return nullptr;
  link->fArguments[n - 1][1] = kArgumentValue;  // the command owns the cell from now on
  return new VDataSource_value(cell, options, true);
}

VDataSource* CreateVariableDataSource(runtimeq7Link* link, sLONG n, VDBLanguageContext* context) {
  const champoper_runtime* token = GetOperandArgument(link, n);
  if (!token || !context) return nullptr;
  if (token->GetKind() != kTokenRuntimeVariable && token->GetKind() != kTokenVariable) return nullptr;
  const unsigned options = GetDataSourceOptions(context);
  if (_Scope(token) != kScopeProcess) return VDataSource_variable::Create(GetLinkContext(link), token, options);
  champoper_runtime copy = *token;
  const int ownerAt = _OwnerOffset(&copy);
  const uint32_t owner = LoadPacked<uint32_t>(copy.fBytes + ownerAt);
  if (owner != 0) {
    VDBLanguageContext* holder = context->GetVariableContextOf(kScopeProcess, _Name(&copy), owner);
    if (!holder) return nullptr;
    if (holder->GetRootDatabase() != context->GetRootDatabase()) {
      // A variable of another database is reached only through the same language root.
      if (holder->GetRoot() != context->GetRoot()) return nullptr;
      StorePacked<uint32_t>(copy.fBytes + ownerAt, 0);
    }
  }
  return VDataSource_variable::Create(context, &copy, options);
}

VDataSource* CreateDataSourceFromPointer(VDBLanguageContext* context, const VQ7Pointer* pointer) {
  if (!pointer) return nullptr;
  const unsigned options = GetDataSourceOptions(context);
  if (pointer->IsVariable()) {
    champoper_runtime token;
    pointer->ConvertToToken(token.fBytes);
    return VDataSource_variable::Create(context, &token, options);
  }
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  if (!pointer->ResolveFieldPointer(&table, &field) || !table || field == 0) return nullptr;
  return new VDataSource_field(context, table->GetTableNo(), field, options);
}

VDataSource* CreateDataSourceFromPointerParam(runtimeq7Link* link, sLONG n) {
  vkit::VRefPtr<VDataSource> source = vkit::AdoptRef(CreateDataSource(link, n, true));
  if (!source) return nullptr;
  vkit::VRefPtr<VQ7Pointer> pointer;
  if (source->GetPointer(pointer) != kDS_OK) return nullptr;
  return CreateDataSourceFromPointer(GetLinkContext(link), pointer.Get());
}

bool ReportDataSourceError(calcblock* frame, int error, uint8_t kind, bool, sWORD action) {
  if (error == kDS_OK) return true;
  VDBLanguageContext* context = frame ? frame->fContext : nullptr;
  sWORD number = 0;
  switch (error) {
    case -1: number = 48; break;
    case kDS_WrongKind:
      switch (kind) {
        case kCV_String: case kCV_Text: case kCV_StrFix: case kCV_Unicode: number = 8; break;
        case kCV_Real: case kCV_Short: case kCV_Long: number = 7; break;
        case kCV_LegacyPicture: case kCV_Picture: number = 64; break;
        case kCV_Date: number = 32; break;
        case kCV_Boolean: number = 55; break;
        case kCV_ArrayReal: case kCV_ArrayShort: case kCV_ArrayLong: number = 73; break;
        case kCV_ArrayLegacyPointer: case kCV_ArrayPointer: number = 72; break;
        default: number = IsArrayKind(kind) ? 52 : 54; break;
      }
      break;
    case kDS_InvalidArgument: number = 59; break;
    case kDS_ReadOnly: number = 45; break;
    case kDS_OutOfRange: number = 53; break;
    default:
      procerr7(context, action ? action : kArgumentsMemoryAction, kErrArgumentsNotEnoughMemory);
      return false;
  }
  SyntaxError(context, number, 0);
  return false;
}

bool ReportDataSourceError(runtimeq7Link* link, int error, uint8_t kind, sWORD action) {
  if (error == kDS_OK) return true;
  if (link->fFrame) return ReportDataSourceError(link->fFrame, error, kind, false, action);
  // A call without frame reports in the dispatching context.
  calcblock scratch(link->fContext, 0, nullptr);
  return ReportDataSourceError(&scratch, error, kind, false, action);
}

VDataSource* CreateWritableDataSource(runtimeq7Link* link, sLONG n) {
  VDataSource* source = CreateDataSource(link, n, false);
  if (!source) zsyntax(45, link);
  return source;
}

void ReportNotEnoughMemory(const runtimeq7Link* link) {
  procerr7(GetLinkContext(link), kArgumentsMemoryAction, kErrArgumentsNotEnoughMemory);
}

void zsyntax(sWORD number, runtimeq7Link* link) { SyntaxError(GetLinkContext(link), number, 0); }

uint8_t GetParamKind(runtimeq7Link* link, sLONG n) {
  if (!HasArgument(link, n)) return kCV_Undefined;
  if (const champvar* cell = link->GetArgumentCell(n - 1)) return cell->GetKind();
  vkit::VRefPtr<VDataSource> source = vkit::AdoptRef(CreateDataSource(link, n, true));
  return source ? source->GetValueKind() : uint8_t(kCV_Undefined);
}

}  // namespace q7
