// Column formulas: functions (count, sum, average, maximum, minimum, sum of squares) of
// fields, or of language formulas evaluated once per record, over a selection.
#pragma once

#include <string>
#include <vector>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/dbq7/CDBQ7Field.h"
#include "platform/dbq7/DBQ7Values.h"

namespace vkit {

class CDBQ7BaseContext;
class CDBQ7Selection;
class CDBQ7Table;
class DBQ7LanguageExpression;
class VProgressIndicator;

class CDBQ7ColumnFormula : public VRefCountedObject {
 public:
  explicit CDBQ7ColumnFormula(CDBQ7Table* table);
  ~CDBQ7ColumnFormula() override;

  // action: DBQ7_ColumnAction. False for a field of another table or an unknown action.
  bool AddAction(CDBQ7Field* field, sLONG action);
  // The same on the value at an attribute path inside an object field ("a.b", "list[2].c";
  // empty: the field itself). False also for a path on another kind of field or a path
  // that cannot be read. Records whose value is not JSON, or has nothing at the path, are
  // left out like null values.
  bool AddAction(CDBQ7Field* field, sLONG action, const VString& attributePath);
  // The formula is retained; its values must be numbers for sums and averages.
  bool AddExpressionAction(DBQ7LanguageExpression* expression, sLONG action);
  sLONG CountActions() const { return sLONG(fActions.size()); }

  // Computes every action over the selection (null: every record of the table). A formula
  // giving a value that cannot be summed is VE_DBQ7_WRONG_VALUE_KIND; the progress may stop
  // the computation (1093). Results of a failed computation are null values.
  VError Compute(CDBQ7Selection* selection, CDBQ7BaseContext* context, VProgressIndicator* progress = nullptr);
  // The n-th action's result (1-based; null value when there were no values), owned by the formula.
  const VValueSingle* GetResult(sLONG n) const;
  // A copy of the first result, owned by the caller (null before a computation).
  VValueSingle* GetFirstResultValue() const;

 private:
  struct Action {
    VRefPtr<CDBQ7Field> fField;
    std::string fJsonPath;                           // "$..." when the action reads an attribute path
    DBQ7LanguageExpression* fExpression = nullptr;   // retained
    sLONG fAction = 0;
    VValueSinglePtr fResult;
  };
  VError _ComputePaths(const std::vector<sLONG>& records, CDBQ7BaseContext* context);
  VError _ComputeExpressions(const std::vector<sLONG>& records, CDBQ7BaseContext* context, VProgressIndicator* progress);

  CDBQ7Table* fTable;
  std::vector<Action> fActions;
};

}  // namespace vkit
