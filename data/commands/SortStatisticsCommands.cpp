#include "data/commands/SortStatisticsCommands.h"

#include <cmath>
#include <limits>
#include <vector>

#include "data/commands/CommandContexts.h"
#include "data/VDBQ7TableProxy.h"
#include "data/language/VDBBaseContext.h"
#include "data/language/StatisticsAccumulator.h"
#include "data/language/VDBTableContext.h"
#include "data/language/VSortLines.h"
#include "language/code/tokens/TokenFormula.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/ArrayArguments.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/arguments/TableArguments.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/values/arrays/ArrayStorage.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr sLONG kCommandOrderByWithoutEditor = 1407;
constexpr sLONG kCommandStdDeviation = 26;
constexpr sLONG kCommandVariance = 27;

// Sorts the selection by the context's description, goes to its first record and marks
// the description complete; OK is the sort's result.
void SortAndGoFirst(runtimeq7Link* link, VDBTableContext* context) {
  const bool ok = context->SortCurrentSelection(context->GetSortLines());
  context->FirstRecord(0);
  context->SetSortComplete(true);
  SetOKVariable(link, ok);
}

bool IsNumericArray(uint8_t kind) {
  return kind == kCV_ArrayReal || kind == kCV_ArrayShort || kind == kCV_ArrayLong || kind == kCV_ArrayLong8 ||
         kind == kCV_ArrayTime;
}

// A statistic over the elements 1..n of a numeric array (StatisticsAccumulator.h).
Real ArrayStatistic(const champvar& array, EStatisticalFunction function) {
  StatisticsAccumulator statistics;
  const sLONG count = GetArraySize(array);
  for (sLONG i = 1; i <= count; ++i) statistics.Add(GetRealFromArray(array, i));
  double out = std::numeric_limits<Real>::quiet_NaN();
  statistics.Result(function, out);
  return out;
}

// The statistic of a field over its table's selection (at a path inside an object field
// when one is given) into the command's result; OK is its success.
void FieldStatistic(runtimeq7Link* link, VDBQ7TableProxy* table, sWORD field, EStatisticalFunction function,
                    const VString* path) {
  VDBBaseContext* base = BaseContextOf(link);
  VDBTableContext* context = base ? base->GetTableContext(table, true) : nullptr;
  champvar result;
  BuildEmptyCV(kCV_Undefined, 0, result);
  const bool ok = context && context->ComputeStatistics(field, function, result, path);
  if (ok && link->fResult) {
    effcv(*link->fResult);
    BuildEmptyCV(kCV_Undefined, 0, *link->fResult);
    copycv(result, *link->fResult);
  }
  effcv(result);
  SetOKVariable(link, ok);
}

// The operator of a formula made of that one token, else -1 (order commands receive their
// symbols as formula arguments too).
int SingleOperator(FormulaHandle formula) {
  short position = 0;
  champoper first;
  getchamp(formula, &first, &position);
  return first.GetKind() == operation && position >= GetFormulaLength(formula) ? first.fBytes[2] : -1;
}

// The sub-formulas of the formula argument whose entries start at n: the calling
// formula's tokens from there to the call's closing parenthesis, split at the separators
// (interpreted code passes the criteria and their order symbols so). Empty when argument
// n is no formula. The caller disposes of them.
std::vector<FormulaHandle> SubFormulas(runtimeq7Link* link, sLONG n) {
  std::vector<FormulaHandle> out;
  if (!link->fArguments || n < 1 || n > link->fArgumentCount - 2) return out;
  ArgumentEntry* entries = link->fArguments + (n - 1);
  const uint16_t position = uint16_t(reinterpret_cast<uintptr_t>(entries[1]));
  if (!entries[0] || entries[2] != nullptr || position > uint16_t(kMaxTokenAreaLength)) return out;
  auto tokens = reinterpret_cast<FormulaHandle>(entries[0]);
  short at = short(position);
  while (FormulaHandle formula = ParseSubFormula(tokens, &at, nullptr)) out.push_back(formula);
  return out;
}

void DisposeFormulas(std::vector<FormulaHandle>& formulas) {
  for (FormulaHandle& f : formulas) DisposeFormula(f);
}

}  // namespace

bool ReadSortCriteria(runtimeq7Link* link, sLONG n, VSortLines& lines, bool& star) {
  star = false;
  std::vector<FormulaHandle> formulas = SubFormulas(link, n);
  if (formulas.empty()) return !HasArgument(link, n) || ParseSortLines(link, n, lines, &star);
  bool ok = true;
  for (size_t k = 0; k < formulas.size() && ok; ++k) {
    const int symbol = SingleOperator(formulas[k]);
    if (symbol == kSymbolStar && k + 1 == formulas.size()) {
      star = true;
    } else if ((symbol == kSymbolLess || symbol == kSymbolGreater) && lines.GetCount() > 0) {
      lines.SetLastOrder(symbol == kSymbolGreater);
    } else if (symbol >= 0) {
      zsyntax(48, link);
      ok = false;
    } else {
      lines.AddFormula(nullptr, formulas[k], true, -1);  // takes the formula
      formulas[k] = nullptr;
    }
  }
  DisposeFormulas(formulas);
  return ok;
}

void do_tri(runtimeq7Link* link) {
  VDBBaseContext* base = BaseContextOf(link);
  VDBQ7TableProxy* proxy = nullptr;
  sWORD field = 0;
  sLONG n = 1;
  sWORD table = 0;
  // The table given, else the table of the first field, else the default table.
  if (GetFieldOrTableParam(link, 1, &proxy, &field, false) && proxy) {
    table = proxy->GetTableNo();
    if (field == 0) n = 2;
  } else {
    ParseFirstTableParam(link, &table, false);
  }
  VDBTableContext* context = table != 0 && base ? base->GetTableContext(table, true) : nullptr;
  if (!context) {
    zsyntax(5, link);
    SetOKVariable(link, false);
    return;
  }
  VSortLines& lines = context->GetSortLines();
  if (context->IsSortComplete()) {
    lines.Kill();
    context->SetSortComplete(false);
  }
  bool star = false;
  if (!ReadSortCriteria(link, n, lines, star)) {
    SetOKVariable(link, false);
    return;
  }
  if (star) return;  // the criteria wait for the next call
  if (lines.GetCount() == 0) {
    // Command 49 would open the order editor, a dialog not built yet: cancelled.
    if (link->fCommand == kCommandOrderByWithoutEditor) {
      context->FirstRecord(0);
      context->SetSortComplete(true);
      SetOKVariable(link, true);
    } else {
      SetOKVariable(link, false);
    }
    return;
  }
  SortAndGoFirst(link, context);
}

void do_triparformule(runtimeq7Link* link) {
  VDBBaseContext* base = BaseContextOf(link);
  sWORD table = 0;
  sLONG n = ParseFirstTableParam(link, &table, false);
  VDBTableContext* context = table != 0 && base ? base->GetTableContext(table, true) : nullptr;
  if (!context) {
    SetOKVariable(link, false);
    return;
  }
  if (link->fArgumentCount < 2) {
    zsyntax(2, link);
    return;
  }
  VSortLines& lines = context->GetSortLines();
  lines.Kill();
  bool star = false;
  if (!ReadSortCriteria(link, n, lines, star) || star) {
    if (star) zsyntax(48, link);
    SetOKVariable(link, false);
    return;
  }
  if (lines.GetCount() == 0) {
    SetOKVariable(link, true);
    return;
  }
  SortAndGoFirst(link, context);
}

void do_sommoy(runtimeq7Link* link) {
  const auto function = EStatisticalFunction(link->fCommand);  // 1 sum, 2 average, 3 maximum, 4 minimum
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  if (GetFieldParam(link, 1, &table, &field, false)) {
    VString path;
    const bool withPath = HasArgument(link, 2) && GetStringOptParam(link, 2, path) && !path.IsEmpty();
    FieldStatistic(link, table, field, function, withPath ? &path : nullptr);
    return;
  }
  if (champvar* array = GetArrayArgumentStorage(link, 1)) {
    if (!IsNumericArray(array->GetKind())) {
      ReportDataSourceError(link, kDS_WrongKind, kCV_ArrayReal);
      SetOKVariable(link, false);
      return;
    }
    returnReal(link, ArrayStatistic(*array, function));
    SetOKVariable(link, true);
    return;
  }
  // A variable: its statistic comes from the print accumulation, and nothing prints yet.
  SetOKVariable(link, true);
}

void do_stati(runtimeq7Link* link) {
  const EStatisticalFunction function = link->fCommand == kCommandStdDeviation ? kStatStdDev
                                        : link->fCommand == kCommandVariance  ? kStatVariance
                                                                              : kStatSumSquares;
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  if (GetFieldParam(link, 1, &table, &field, false)) {
    const uint8_t type = GetFieldKind(table, field);
    if (type != kFieldReal && type != kFieldInteger && type != kFieldLongInteger && type != kFieldInteger64 &&
        type != kFieldFloat) {
      zsyntax(28, link);
      returnReal(link, 0);
      return;
    }
    // Computed over the selection, as the sums are (nothing prints yet to accumulate).
    VDBBaseContext* base = BaseContextOf(link);
    VDBTableContext* context = base ? base->GetTableContext(table, true) : nullptr;
    champvar result;
    BuildEmptyCV(kCV_Undefined, 0, result);
    const bool ok = context && context->ComputeStatistics(field, function, result);
    returnReal(link, ok && result.GetKind() == kCV_Real ? result.GetReal() : ok && result.GetKind() == kCV_Long ? result.GetLong() : 0);
    effcv(result);
    return;
  }
  if (champvar* array = GetArrayArgumentStorage(link, 1); array && IsNumericArray(array->GetKind())) {
    returnReal(link, ArrayStatistic(*array, function));
    return;
  }
  zsyntax(52, link);
}

}  // namespace q7
