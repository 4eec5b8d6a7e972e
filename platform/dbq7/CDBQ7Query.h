// A query under construction: criteria, joins, formula criteria, conjunctions and
// parentheses, in the order they are added. The table compiles it to SQL when it runs it.
#pragma once

#include <string>
#include <vector>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/dbq7/CDBQ7Field.h"
#include "platform/dbq7/DBQ7Values.h"

namespace vkit {

class DBQ7LanguageExpression;
class DBQ7ArrayOfValues;
class CDBQ7QueryTextParser;
class VTime;

class CDBQ7Query : public VRefCountedObject {
 public:
  enum class TokenKind { kCriterion, kJoin, kExpression, kInArray, kConjunction, kOpenParenthesis, kCloseParenthesis };
  struct Token {
    TokenKind fKind;
    VRefPtr<CDBQ7Field> fField;
    VRefPtr<CDBQ7Field> fOtherField;          // joins
    sLONG fOperator = 0;                      // comparison or conjunction code
    VValueSinglePtr fValue;                   // criteria
    DBQ7LanguageExpression* fExpression = nullptr;  // retained
    DBQ7ArrayOfValues* fValues = nullptr;           // retained
    std::string fJsonPath;      // attribute criteria: the path inside the object field, or to its array
    std::string fElementPath;   // and, for a path through "[]", the path inside each element
    bool fEachElement = false;
  };

  explicit CDBQ7Query(sLONG table) : fTable(table) {}
  ~CDBQ7Query() override;

  sLONG GetTableNum() const { return fTable; }
  // The value is copied (any toolbox value kind the field can be compared with).
  VError AddCriteria(CDBQ7Field* field, sLONG comparison, const VValueSingle& value);
  VError AddCriteria(CDBQ7Field* field, sLONG comparison, sLONG8 value);
  // A criterion on the value at an attribute path inside an object field ("a.b",
  // "list[2].c"); "[]" once in the path ("list[].c") finds the records where any element
  // of the array matches. Text compares as the field's text does.
  VError AddAttributeCriteria(CDBQ7Field* field, const VString& attributePath, sLONG comparison,
                              const VValueSingle& value);
  // A date compared at an attribute path, where dates are JSON texts: a pure date (no time
  // part, on a path without "[") stands for the whole day, so equality is [d, d + 1 day),
  // inequality its complement or nothing there, ">" from the next day, "<=" before it.
  // The date's clock is read as local time when localDates is set (and the path has no "[").
  VError AddAttributeDateCriteria(CDBQ7Field* field, const VString& attributePath, sLONG comparison, const VTime& date,
                                  bool localDates);
  VError AddJoin(CDBQ7Field* field, sLONG comparison, CDBQ7Field* otherField);
  VError AddExpression(DBQ7LanguageExpression* expression, sLONG tableNumber = 0);
  VError AddCriteriaWithArray(CDBQ7Field* field, DBQ7ArrayOfValues* values);
  VError AddLogicalOperator(sLONG conjunction);
  // Appends the criteria of a query text (CDBQ7QueryText.h); an error means the query
  // must not be run. No parser is an invalid query.
  VError ReadFromText(const CDBQ7QueryTextParser* parser, const VString& text);
  VError OpenParenthesis();
  VError CloseParenthesis();

  const std::vector<Token>& GetTokens() const { return fTokens; }

 private:
  sLONG fTable;
  std::vector<Token> fTokens;
};

}  // namespace vkit
