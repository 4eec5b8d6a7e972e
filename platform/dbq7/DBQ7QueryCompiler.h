// Turns a query into one SQL condition over its table ("q"), with every value as a bound
// parameter and every name quoted: criteria on fields of related tables become sub-queries
// through the relation, formula criteria call back the program through q7expr().
#pragma once

#include <string>
#include <vector>

#include "platform/dbq7/CDBQ7Query.h"
#include "platform/dbq7/DBQ7Connection.h"

namespace vkit {

class CDBQ7Base;

class DBQ7QueryCompiler {
 public:
  DBQ7QueryCompiler(CDBQ7Base* base, sLONG table) : fBase(base), fTable(table) {}

  // The condition (never empty: "1" for a query without criteria).
  VError Compile(const CDBQ7Query& query, std::string& outWhere);
  VError Bind(sqlite3_stmt* stmt) const;
  const std::vector<DBQ7LanguageExpression*>& GetExpressions() const { return fExpressions; }

 private:
  VError _Criterion(const CDBQ7Query::Token& t, std::string& out);
  VError _AttributeCriterion(const CDBQ7Query::Token& t, std::string& out);
  VError _Join(const CDBQ7Query::Token& t, std::string& out);
  VError _InArray(const CDBQ7Query::Token& t, std::string& out);
  VError _Condition(sLONG table, sLONG field, sWORD kind, sLONG op, const VValueSingle* value, const std::string& column,
                    std::string& out);
  // Wraps a condition on another table's field into a condition on the query's table.
  VError _ThroughRelation(sLONG otherTable, const std::string& inner, std::string& out);
  std::string _Param(const VValueSingle* v);

  CDBQ7Base* fBase;
  sLONG fTable;
  std::vector<VValueSinglePtr> fParams;
  std::vector<DBQ7LanguageExpression*> fExpressions;
};

}  // namespace vkit
