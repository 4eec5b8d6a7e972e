// Sort criteria: fields or formulas, each ascending or descending, in order of importance.
#pragma once

#include <vector>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/dbq7/CDBQ7Field.h"

namespace vkit {

class DBQ7LanguageExpression;

class CDBQ7SortingCriteria : public VRefCountedObject {
 public:
  struct Criterion {
    VRefPtr<CDBQ7Field> fField;                 // or
    DBQ7LanguageExpression* fExpression = nullptr;  // retained
    bool fAscending = true;
  };
  explicit CDBQ7SortingCriteria(sLONG table) : fTable(table) {}
  ~CDBQ7SortingCriteria() override;

  sLONG GetTableNum() const { return fTable; }
  bool AddCriterion(CDBQ7Field* field, bool ascending = true);
  bool AddExpressionCriterion(DBQ7LanguageExpression* expression, bool ascending = true);
  const std::vector<Criterion>& GetCriteria() const { return fCriteria; }

 private:
  sLONG fTable;
  std::vector<Criterion> fCriteria;
};

}  // namespace vkit
