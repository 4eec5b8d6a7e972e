#include "language/engine/arguments/TableArguments.h"

#include "data/TableProxies.h"
#include "data/language/VSortLines.h"
#include "language/code/tokens/TokenKinds.h"
#include "language/code/tokens/VQ7FormulaBuilder.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/interpreter/Interpreter.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/pointers/VQ7Pointer.h"

namespace q7 {

namespace {

constexpr sLONG kSortWithoutTexts = 49;  // the command whose criteria carry no text
constexpr sWORD kMaxSubTableDepth = 5;
constexpr uint16_t kCompiledFormulaPosition = 65535;  // a formula compiled code prepared

const champoper_runtime* _FieldToken(const runtimeq7Link* link, sLONG n) {
  const champoper_runtime* t = GetOperandArgument(link, n);
  return t && t->GetKind() == xcritere ? t : nullptr;
}

sWORD _CurrentTable(const runtimeq7Link* link) { return link->fFrame ? link->fFrame->fTable : sWORD(0); }

bool _IsOperand(const runtimeq7Link* link, sLONG n) { return GetOperandArgument(link, n) != nullptr; }

}  // namespace

int GetSymbolParam(const runtimeq7Link* link, sLONG n) {
  const champoper_runtime* t = GetOperandArgument(link, n);
  return t && t->GetKind() == operation ? int(t->fBytes[2]) : -1;
}

bool GetFieldOrTableParam(runtimeq7Link* link, sLONG n, VDBQ7TableProxy** outTable, sWORD* outField, bool report) {
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  bool ok = false;
  if (const champoper_runtime* t = _FieldToken(link, n)) {
    const uint8_t* b = t->fBytes;
    field = LoadPacked<sWORD>(b + 2);
    sWORD number = LoadPacked<sWORD>(b + 4);
    const sWORD depth = LoadPacked<sWORD>(b + 6);
    if (number == 0) number = _CurrentTable(link);
    table = GetCritHandle(number);
    ok = table && depth >= 0 && depth <= kMaxSubTableDepth;
    for (sWORD i = 0; ok && i < depth; ++i) {
      if (!table->IsFieldSubTable(field) || !(table = table->GetSubTable(field))) {
        ok = false;
        break;
      }
      field = LoadPacked<sWORD>(b + 8 + 2 * i);
    }
    if (!ok) {
      table = nullptr;
      field = 0;
    }
  }
  if (outTable) *outTable = table;
  if (outField) *outField = field;
  if (!ok && report) zsyntax(5, link);
  return ok;
}

bool GetFieldParam(runtimeq7Link* link, sLONG n, VDBQ7TableProxy** outTable, sWORD* outField, bool report) {
  sWORD field = 0;
  const bool ok = GetFieldOrTableParam(link, n, outTable, &field, false) && field != 0;
  if (outField) *outField = field;
  if (!ok && report) zsyntax(2, link);
  return ok;
}

bool GetTableParam(runtimeq7Link* link, sLONG n, sWORD* outTable, bool report) {
  sWORD number = 0;
  bool ok = false;
  if (const champoper_runtime* t = _FieldToken(link, n)) {
    number = LoadPacked<sWORD>(t->fBytes + 4);
    if (number == 0) number = _CurrentTable(link);
    ok = LoadPacked<sWORD>(t->fBytes + 2) == 0 && number >= 1;
  }
  if (outTable) *outTable = number;
  if (!ok && report) zsyntax(17, link);
  return ok;
}

sLONG ParseTableParam(runtimeq7Link* link, sLONG n, sWORD* outTable, bool required) {
  sLONG next = n;
  sWORD number = 0;
  const champoper_runtime* t = _FieldToken(link, n);
  if (t && LoadPacked<sWORD>(t->fBytes + 2) == 0) {
    next = n + 1;
    number = LoadPacked<sWORD>(t->fBytes + 4);
  }
  if (number == 0) {
    const VDBLanguageContext* context = GetLinkContext(link);
    number = context ? context->GetDefaultTable() : sWORD(0);
  }
  if (number < 1 || number > GetLastTableNo() || !GetCritHandle(number)) number = 0;
  if (outTable) *outTable = number;
  if (number == 0 && required) zsyntax(5, link);
  return next;
}

bool GetTableOrSubTableParam(runtimeq7Link* link, sLONG n, VDBQ7TableProxy** outTable, bool report) {
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  if (outTable) *outTable = nullptr;
  if (!GetFieldOrTableParam(link, n, &table, &field, false)) {
    if (report) zsyntax(5, link);
    return false;
  }
  if (field != 0) {
    if (!table->IsFieldSubTable(field) || !(table = table->GetSubTable(field))) {
      if (report) zsyntax(6, link);
      return false;
    }
  }
  if (outTable) *outTable = table;
  return true;
}

VDBQ7TableProxy* GetSubTableParam(runtimeq7Link* link, sLONG n) {
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  if (GetFieldOrTableParam(link, n, &table, &field, false) && field != 0 && table->IsFieldSubTable(field)) {
    if (VDBQ7TableProxy* sub = table->GetSubTable(field)) return sub;
  }
  zsyntax(6, link);
  return nullptr;
}

VDBTableContext* GetSubTableContextParam(runtimeq7Link* link, sLONG n) {
  VDBQ7TableProxy* sub = GetSubTableParam(link, n);
  return sub ? link->GetTableContext(sub) : nullptr;
}

sLONG ParseFieldByRefParam(runtimeq7Link* link, sLONG n, VDBQ7TableProxy** outTable, sWORD* outField) {
  if (outTable) *outTable = nullptr;
  if (outField) *outField = 0;
  if (IsNumericalKind(GetParamKind(link, n))) {
    VDBQ7TableProxy* table = GetCritHandle(GetShortParam(link, n));
    const sWORD field = GetShortParam(link, n + 1);
    if (outTable) *outTable = table;
    if (outField && table) *outField = field;
    return n + 2;
  }
  vkit::VRefPtr<VQ7Pointer> pointer;
  GetPointerParam(link, n, pointer);
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  if (pointer && !pointer->IsVariable() && pointer->ResolveFieldPointer(&table, &field)) {
    if (outTable) *outTable = table;
    if (outField) *outField = field;
  }
  return n + 1;
}

sLONG ParseTableByRefParam(runtimeq7Link* link, sLONG n, VDBQ7TableProxy** outTable) {
  if (outTable) *outTable = nullptr;
  if (IsNumericalKind(GetParamKind(link, n))) {
    if (outTable) *outTable = GetCritHandle(GetShortParam(link, n));
    return n + 1;
  }
  vkit::VRefPtr<VQ7Pointer> pointer;
  GetPointerParam(link, n, pointer);
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  if (pointer && !pointer->IsVariable() && pointer->ResolveFieldPointer(&table, &field) && outTable) *outTable = table;
  return n + 1;
}

bool GetVariableParam(runtimeq7Link* link, sLONG n, vardef& outVariable, bool report) {
  const bool ok = GetVarDef(GetOperandArgument(link, n), outVariable);
  if (!ok && report) zsyntax(30, link);
  return ok;
}

// A sort command takes at most 30 criteria.
constexpr sLONG kMaxSortLines = 30;

bool ParseSortLines(runtimeq7Link* link, sLONG n, VSortLines& outLines, bool* outStar) {
  if (outStar) *outStar = false;
  const sLONG count = link->fArgumentCount;
  sLONG i = n;
  while (i <= count) {
    VDBQ7TableProxy* table = nullptr;
    sWORD field = 0;
    if (!GetFieldOrTableParam(link, i, &table, &field, false) || field == 0) {
      if (outStar && i == count && GetSymbolParam(link, i) == kSymbolStar) {
        *outStar = true;
        return true;
      }
      zsyntax(48, link);
      return false;
    }
    ++i;
    bool ascending = true;
    vkit::VString text;
    auto takeOrder = [&](sLONG at) {
      const int symbol = GetSymbolParam(link, at);
      if (symbol == kSymbolLess) ascending = false;
      else if (symbol == kSymbolGreater) ascending = true;
      return symbol == kSymbolLess || symbol == kSymbolGreater;
    };
    if (GetSymbolParam(link, i) >= 0) {
      if (takeOrder(i)) ++i;  // another symbol is left for the next criterion
    } else if (link->fCommand != kSortWithoutTexts && i <= count && GetStringOptParam(link, i, text)) {
      ++i;
      if (i <= count && _IsOperand(link, i)) {
        takeOrder(i);
        ++i;
      }
    }
    if (outLines.GetCount() >= kMaxSortLines) {
      zsyntax(25, link);
      return false;
    }
    // The text after a field is the attribute path inside an object field.
    if (!outLines.AddField(table, field, ascending, text, -1)) {
      zsyntax(18, link);
      return false;
    }
  }
  return true;
}

FormulaHandle ParseFormula(runtimeq7Link* link, sLONG n, bool* outCompiled) {
  if (outCompiled) *outCompiled = false;
  // The three entries must all lie within the call's arguments.
  if (!link || !link->fArguments || n < 1 || n > link->fArgumentCount - 2) return nullptr;
  ArgumentEntry* entries = link->fArguments + (n - 1);
  const uint16_t position = uint16_t(reinterpret_cast<uintptr_t>(entries[1]));
  if (position == kCompiledFormulaPosition && entries[0]) {
    if (outCompiled) *outCompiled = true;
    return nullptr;
  }
  // A position the token area cannot hold is no formula of ours; the null third entry
  // tells the formula's entries from a value's or an operand's.
  if (position > uint16_t(kMaxTokenAreaLength) || entries[2] != nullptr) return nullptr;
  short at = short(position);
  return ParseSubFormula(reinterpret_cast<FormulaHandle>(entries[0]), &at, nullptr);
}

FormulaHandle ParseSubFormula(FormulaHandle tokens, short* ioPosition, sLONG* outCount) {
  if (outCount) *outCount = 0;
  if (!tokens || !ioPosition) return nullptr;
  VQ7FormulaBuilder builder;
  sLONG copied = 0;
  int depth = 0;
  champoper token;
  for (;;) {
    const short before = *ioPosition;
    getchamp(tokens, &token, ioPosition);
    const uint8_t kind = token.GetKind();
    if (kind == plusrien) break;
    if (kind == pareng || kind == leftbracket || kind == leftstring) {
      ++depth;
    } else if (kind == parend || kind == rightbracket || kind == rightstring) {
      if (depth == 0) {
        if (kind == parend) *ioPosition = before;  // the caller's closing parenthesis
        break;
      }
      --depth;
    } else if (kind == virgule && depth == 0) {
      break;
    }
    if (!builder.Put(token)) break;
    ++copied;
  }
  if (outCount) *outCount = copied;
  return copied > 0 ? builder.Create() : nullptr;
}

sLONG GetActionTarget(runtimeq7Link* link, sLONG index, champoper_runtime** outOperand, vkit::VString& outName) {
  if (outOperand) *outOperand = nullptr;
  outName.Clear();
  if (GetSymbolParam(link, index + 1) == kSymbolStar) {
    GetStringParam(link, index + 2, outName);
    return index + 2;
  }
  if (outOperand) *outOperand = GetOperandArgument(link, index + 1);
  return index + 1;
}

}  // namespace q7
