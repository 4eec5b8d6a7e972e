#include "data/process/VDBLanguageExpression.h"

#include <set>

#include "data/language/VDBBaseContext.h"
#include "data/process/VDBTableContext_dbq7.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/ToolboxValues.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Context.h"
#include "platform/dbq7/CDBQ7Record.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr sWORD kCommandExecute = 63;        // runs a text as code
constexpr sWORD kCommandExecuteMethod = 1007;  // runs a method by name

// A cell emptied and freed on leaving.
struct StCell {
  StCell() { BuildEmptyCV(kCV_Undefined, 0, fCell); }
  ~StCell() { effcv(fCell); }
  champvar fCell;
};

}  // namespace

VDBLanguageExpression::VDBLanguageExpression(const VString& databaseID, FormulaHandle formula, sLONG count,
                                             const champvar* cells)
    : fFormula(formula ? DuplicateFormula(formula) : nullptr), fDatabaseID(databaseID) {
  if (count >= 0 && cells) {
    fParams.resize(size_t(count) + 1);
    for (sLONG n = 0; n <= count; ++n) {
      BuildEmptyCV(kCV_Undefined, 0, fParams[size_t(n)]);
      if (n > 0) copycv(cells[n], fParams[size_t(n)]);
    }
  }
}

VDBLanguageExpression::~VDBLanguageExpression() {
  for (champvar& cell : fParams) effcv(cell);
  DisposeFormula(fFormula);
}

void VDBLanguageExpression::_AnalyseRelations(VDBTableContext* table) {
  fRelationsAnalysed = true;
  std::set<VDBTableContext*> manyToOne, oneToMany;
  table->GetAutomaticManyToOneContexts(manyToOne);
  table->GetAutomaticOneToManyContexts(oneToMany);
  VDBBaseContext* base = table->GetBaseContext();
  short position = 0;
  for (const champoper* t = nullptr;;) {
    get2champ(fFormula, &t, &position);
    const uint8_t kind = t->GetKind();
    if (kind == plusrien) break;
    if (kind == xcritere && base) {
      VDBTableContext* other = base->GetTableContext(t->Get<sWORD>(4), true);
      fManyToOne = fManyToOne || manyToOne.count(other) != 0;
      fOneToMany = fOneToMany || oneToMany.count(other) != 0;
    } else if ((kind == fonction && (t->Get<sWORD>(2) == kCommandExecute || t->Get<sWORD>(2) == kCommandExecuteMethod)) ||
               kind == xproc || kind == externq7 || kind == pointeur) {
      // Such code can reach any field.
      fManyToOne = fOneToMany = true;
    }
  }
  fManyToOne = fManyToOne && !manyToOne.empty();
  fOneToMany = fOneToMany && !oneToMany.empty();
}

bool VDBLanguageExpression::_Evaluate(CDBQ7BaseContext* context, CDBQ7Record* record, champvar& result, VError& outError) {
  outError = VE_OK;
  if (!context || !record || !record->GetTable() || !fFormula) return false;
  auto* language = context->GetOwner() ? static_cast<VDBLanguageContext*>(context->GetOwner()->GetLanguageContext()) : nullptr;
  auto* base = language ? static_cast<VDBBaseContext*>(language->GetBaseContext()) : nullptr;
  if (!base || base->GetDBQ7BaseContext() != context) return false;
  auto* table = dynamic_cast<VDBTableContext_dbq7*>(base->GetTableContext(sWORD(record->GetTable()->GetNum()), true));
  if (!table) return false;
  table->PushCurrentRecordInternally();
  table->InstallRelatedRecord(0, record);
  if (!fRelationsAnalysed) _AnalyseRelations(table);
  if (fManyToOne || fOneToMany) table->ActivateAutomaticLinks(fManyToOne, fOneToMany, true);
  base->EnterExpression();
  language->AddEngineFormulaExecution(1);
  const sLONG count = fParams.empty() ? 0 : sLONG(fParams.size()) - 1;
  const sWORD error =
      language->ExecuteFormula(fFormula, table->GetTable(), nullptr, 0, &result, count, fParams.empty() ? nullptr : fParams.data());
  language->AddEngineFormulaExecution(-1);
  base->LeaveExpression();
  table->PullCurrentRecordInternally();
  if (error != 0) outError = MakeErrorQ7(error);
  return true;
}

VError VDBLanguageExpression::Execute(CDBQ7BaseContext* context, CDBQ7Record* record, VValueSinglePtr& outResult) {
  outResult.reset();
  StCell result;
  VError err = VE_OK;
  if (!_Evaluate(context, record, result.fCell, err) || err) return err;
  VValueSingle* value = nullptr;
  if (CVToVValue(result.fCell, &value) != 0 || !value) {
    delete value;
    return VE_OK;  // a value without toolbox form sorts as none
  }
  outResult.reset(value);
  return VE_OK;
}

VError VDBLanguageExpression::ExecuteForQuery(CDBQ7BaseContext* context, CDBQ7Record* record, bool& outResult) {
  outResult = false;
  StCell result;
  VError err = VE_OK;
  if (!_Evaluate(context, record, result.fCell, err) || err) return err;
  outResult = result.fCell.GetKind() == kCV_Boolean && result.fCell.GetBool();
  return VE_OK;
}

void VDBLanguageExpression::GetDescription(VString& outText) { outText = VString("formula"); }

VError VDBLanguageExpression::PutInto(VStream*) { return ThrowError(VE_DBQ7_CANNOT_WRITE_OBJECT); }

}  // namespace q7
