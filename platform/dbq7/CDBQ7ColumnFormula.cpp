#include "platform/dbq7/CDBQ7ColumnFormula.h"

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/values/VEmpty.h"
#include "platform/bedrock/values/VLong8.h"
#include "platform/bedrock/values/VReal.h"
#include "platform/bedrock/text/VString.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Record.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7Errors.h"
#include "platform/dbq7/DBQ7LanguageExpression.h"
#include "platform/dbq7/DBQ7Scan.h"
#include "platform/system/VProgressIndicator.h"

namespace vkit {

namespace {

bool IsNumberKind(ValueKind k) {
  return k == VK_BOOLEAN || k == VK_BYTE || k == VK_WORD || k == VK_LONG || k == VK_LONG8 || k == VK_REAL ||
         k == VK_FLOAT || k == VK_DURATION;
}
bool IsIntegerKind(ValueKind k) { return k == VK_BOOLEAN || k == VK_BYTE || k == VK_WORD || k == VK_LONG || k == VK_LONG8; }

// Running statistics of one action over formula values.
struct Accumulator {
  sLONG8 fCount = 0;
  bool fAllInt = true;
  sLONG8 fIntSum = 0;
  Real fSum = 0, fSumSquares = 0;
  VValueSinglePtr fBest;

  VError Add(sLONG action, VValueSinglePtr&& v) {
    if (!v || v->IsNull() || v->GetValueKind() == VK_EMPTY) return VE_OK;
    ++fCount;
    if (action == DBQ7_Max || action == DBQ7_Min) {
      int c = fBest ? DBQ7CompareValues(v.get(), fBest.get()) : 0;
      if (!fBest || (action == DBQ7_Max ? c > 0 : c < 0)) fBest = std::move(v);
      return VE_OK;
    }
    if (action == DBQ7_Count) return VE_OK;
    ValueKind k = v->GetValueKind();
    if (!IsNumberKind(k)) return ThrowError(VE_DBQ7_WRONG_VALUE_KIND);
    if (IsIntegerKind(k)) {
      if (__builtin_add_overflow(fIntSum, v->GetLong8(), &fIntSum)) fAllInt = false;
    } else {
      fAllInt = false;
    }
    Real d = v->GetReal();
    fSum += d;
    fSumSquares += d * d;
    return VE_OK;
  }

  VValueSinglePtr Result(sLONG action) {
    switch (action) {
      case DBQ7_Count: return std::make_unique<VLong8>(fCount);
      case DBQ7_Sum: return fAllInt ? VValueSinglePtr(new VLong8(fIntSum)) : VValueSinglePtr(new VReal(fSum));
      case DBQ7_Average: if (fCount > 0) return std::make_unique<VReal>(fSum / Real(fCount)); break;
      case DBQ7_SumSquares: return std::make_unique<VReal>(fSumSquares);
      default: if (fBest) return std::move(fBest); break;
    }
    return std::make_unique<VEmpty>();
  }
};

// The value of an SQL result column as a toolbox value (null: nothing there).
VValueSinglePtr ValueOfColumn(sqlite3_stmt* s, int col) {
  switch (sqlite3_column_type(s, col)) {
    case SQLITE_INTEGER: return std::make_unique<VLong8>(sqlite3_column_int64(s, col));
    case SQLITE_FLOAT: return std::make_unique<VReal>(sqlite3_column_double(s, col));
    case SQLITE_TEXT: {
      const void* p = sqlite3_column_text16(s, col);
      VIndex n = VIndex(sqlite3_column_bytes16(s, col) / int(sizeof(UniChar)));
      return std::make_unique<VString>(static_cast<const UniChar*>(p), n);
    }
    default: return nullptr;
  }
}

}  // namespace

CDBQ7ColumnFormula::CDBQ7ColumnFormula(CDBQ7Table* table) : fTable(table) {}

CDBQ7ColumnFormula::~CDBQ7ColumnFormula() {
  for (auto& a : fActions) if (a.fExpression) a.fExpression->Release();
}

bool CDBQ7ColumnFormula::AddAction(CDBQ7Field* field, sLONG action) {
  if (!field || field->GetOwner() != fTable || action < DBQ7_Count || action > DBQ7_SumSquares) return false;
  Action a;
  a.fField = VRefPtr<CDBQ7Field>(field);
  a.fAction = action;
  fActions.push_back(std::move(a));
  return true;
}

bool CDBQ7ColumnFormula::AddAction(CDBQ7Field* field, sLONG action, const VString& attributePath) {
  if (attributePath.IsNullOrEmpty()) return AddAction(field, action);
  if (!field || field->GetTyp() != DBQ7_Object) return false;
  std::string jsonPath;
  if (!DBQ7JsonPath(attributePath, jsonPath) || !AddAction(field, action)) return false;
  fActions.back().fJsonPath = std::move(jsonPath);
  return true;
}

bool CDBQ7ColumnFormula::AddExpressionAction(DBQ7LanguageExpression* expression, sLONG action) {
  if (!expression || action < DBQ7_Count || action > DBQ7_SumSquares) return false;
  expression->Retain();
  Action a;
  a.fExpression = expression;
  a.fAction = action;
  fActions.push_back(std::move(a));
  return true;
}

VError CDBQ7ColumnFormula::Compute(CDBQ7Selection* selection, CDBQ7BaseContext* context, VProgressIndicator* progress) {
  for (auto& a : fActions) a.fResult = std::make_unique<VEmpty>();
  if (!context || (selection && selection->GetTableNum() != fTable->GetNum())) return ThrowError(VE_DBQ7_INVALID_ARGUMENT);
  VRefPtr<CDBQ7Selection> sel(selection);
  VError err = VE_OK;
  if (!sel) sel = AdoptRef(fTable->AllRecords(context, &err));
  if (!sel) return err;
  for (auto& a : fActions) {
    if (!a.fField || !a.fJsonPath.empty()) continue;
    if ((err = fTable->ComputeColumn(a.fField.Get(), a.fAction, sel.Get(), context, a.fResult))) return err;
  }
  if ((err = _ComputePaths(sel->GetRecords(), context))) return err;
  return _ComputeExpressions(sel->GetRecords(), context, progress);
}

VError CDBQ7ColumnFormula::_ComputePaths(const std::vector<sLONG>& records, CDBQ7BaseContext* context) {
  for (auto& a : fActions) {
    if (a.fJsonPath.empty()) continue;
    // The path goes in as a parameter; a text that is not JSON has no attribute.
    Accumulator acc;
    VError failure = VE_OK;
    VError err = DBQ7ScanAttribute(fTable, records, a.fField->GetNum(), a.fJsonPath, context, [&](size_t, sqlite3_stmt* e) {
      if (!failure) failure = acc.Add(a.fAction, ValueOfColumn(e, 0));
    });
    if (err) return err;
    if (failure) return failure;
    a.fResult = acc.Result(a.fAction);
  }
  return VE_OK;
}

VError CDBQ7ColumnFormula::_ComputeExpressions(const std::vector<sLONG>& records, CDBQ7BaseContext* context,
                                               VProgressIndicator* progress) {
  std::vector<Action*> formulas;
  for (auto& a : fActions) if (a.fExpression) formulas.push_back(&a);
  if (formulas.empty()) return VE_OK;
  std::vector<Accumulator> acc(formulas.size());
  if (progress) progress->BeginSession(sLONG8(records.size()), VString("Computing"), true);
  VError err = VE_OK;
  // Each record is loaded once for all the formulas.
  for (sLONG id : records) {
    if (progress && !progress->Increment()) { err = ThrowError(VE_DBQ7_ACTION_CANCELLED); break; }
    VError loadErr = VE_OK;
    VRefPtr<CDBQ7Record> rec;
    {
      // A record deleted since the selection was made is skipped.
      StErrorContextInstaller quiet(false, true);
      rec = AdoptRef(fTable->LoadRecord(id, DBQ7_ReadOnly, context, &loadErr));
    }
    if (!rec) {
      if (loadErr == VE_DBQ7_RECORD_NOT_FOUND) continue;
      err = ThrowError(loadErr);
      break;
    }
    for (size_t i = 0; i < formulas.size() && !err; ++i) {
      VValueSinglePtr v;
      if ((err = formulas[i]->fExpression->Execute(context, rec.Get(), v))) break;
      err = acc[i].Add(formulas[i]->fAction, std::move(v));
    }
    if (err) break;
  }
  if (progress) progress->EndSession();
  for (auto* f : formulas) f->fExpression->ResetSelectionsAndRecords(context);
  if (err) return err;
  for (size_t i = 0; i < formulas.size(); ++i) formulas[i]->fResult = acc[i].Result(formulas[i]->fAction);
  return VE_OK;
}

const VValueSingle* CDBQ7ColumnFormula::GetResult(sLONG n) const {
  return n >= 1 && size_t(n) <= fActions.size() ? fActions[size_t(n - 1)].fResult.get() : nullptr;
}

VValueSingle* CDBQ7ColumnFormula::GetFirstResultValue() const {
  const VValueSingle* v = GetResult(1);
  return v ? static_cast<VValueSingle*>(v->Clone()) : nullptr;
}

}  // namespace vkit
