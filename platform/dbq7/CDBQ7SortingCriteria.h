// Sort criteria: fields or formulas, each ascending or descending, in order of importance.
#pragma once

#include <string>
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
    std::string fJsonPath;  // the value at an attribute path inside an object field
  };
  explicit CDBQ7SortingCriteria(sLONG table) : fTable(table) {}
  ~CDBQ7SortingCriteria() override;

  sLONG GetTableNum() const { return fTable; }
  bool AddCriterion(CDBQ7Field* field, bool ascending = true);
  // The value at an attribute path inside an object field ("a.b", "list[2]"); records
  // with nothing there come first, as nulls do. False for another kind of field or a path
  // that cannot be read.
  bool AddAttributeCriterion(CDBQ7Field* field, const VString& attributePath, bool ascending = true);
  bool AddExpressionCriterion(DBQ7LanguageExpression* expression, bool ascending = true);
  const std::vector<Criterion>& GetCriteria() const { return fCriteria; }

 private:
  sLONG fTable;
  std::vector<Criterion> fCriteria;
};

}  // namespace vkit
