#include "platform/dbq7/CDBQ7SortingCriteria.h"

#include "platform/dbq7/DBQ7Values.h"

#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7LanguageExpression.h"

namespace vkit {

CDBQ7SortingCriteria::~CDBQ7SortingCriteria() {
  for (auto& c : fCriteria) if (c.fExpression) c.fExpression->Release();
}

bool CDBQ7SortingCriteria::AddAttributeCriterion(CDBQ7Field* field, const VString& attributePath, bool ascending) {
  std::string path;
  if (!field || field->GetTyp() != DBQ7_Object || !DBQ7JsonPath(attributePath, path)) return false;
  if (!AddCriterion(field, ascending)) return false;
  fCriteria.back().fJsonPath = std::move(path);
  return true;
}

bool CDBQ7SortingCriteria::AddCriterion(CDBQ7Field* field, bool ascending) {
  if (!field || field->GetOwner()->GetNum() != fTable) return false;
  Criterion c;
  c.fField.Set(field);
  c.fAscending = ascending;
  fCriteria.push_back(std::move(c));
  return true;
}

bool CDBQ7SortingCriteria::AddExpressionCriterion(DBQ7LanguageExpression* expression, bool ascending) {
  if (!expression) return false;
  expression->Retain();
  Criterion c;
  c.fExpression = expression;
  c.fAscending = ascending;
  fCriteria.push_back(std::move(c));
  return true;
}

}  // namespace vkit
