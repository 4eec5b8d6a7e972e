#include "platform/dbq7/CDBQ7Query.h"

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/time/VTime.h"
#include "platform/bedrock/values/VLong8.h"
#include "platform/dbq7/CDBQ7QueryText.h"
#include "platform/dbq7/DBQ7ArrayOfValues.h"
#include "platform/dbq7/DBQ7Errors.h"
#include "platform/dbq7/DBQ7LanguageExpression.h"

namespace vkit {

namespace {
bool IsComparison(sLONG op) {
  return op == 1 || op == 2 || (op >= 13 && op <= 19) || op == 23 || op == 24;
}
}  // namespace

CDBQ7Query::~CDBQ7Query() {
  for (auto& t : fTokens) {
    if (t.fExpression) t.fExpression->Release();
    if (t.fValues) t.fValues->Release();
  }
}

VError CDBQ7Query::AddCriteria(CDBQ7Field* field, sLONG comparison, const VValueSingle& value) {
  if (!field) return ThrowError(VE_DBQ7_WRONG_FIELD);
  if (!IsComparison(comparison)) return ThrowError(VE_DBQ7_INVALID_QUERY);
  Token t{TokenKind::kCriterion};
  t.fField.Set(field);
  t.fOperator = comparison;
  t.fValue.reset(value.Clone());
  fTokens.push_back(std::move(t));
  return VE_OK;
}

VError CDBQ7Query::AddCriteria(CDBQ7Field* field, sLONG comparison, sLONG8 value) {
  return AddCriteria(field, comparison, VLong8(value));
}

VError CDBQ7Query::AddAttributeCriteria(CDBQ7Field* field, const VString& attributePath, sLONG comparison,
                                        const VValueSingle& value) {
  if (!field || field->GetTyp() != DBQ7_Object) return ThrowError(VE_DBQ7_WRONG_FIELD);
  if (!IsComparison(comparison)) return ThrowError(VE_DBQ7_INVALID_QUERY);
  Token t{TokenKind::kCriterion};
  if (!DBQ7SplitAttributePath(attributePath, t.fJsonPath, t.fElementPath, t.fEachElement))
    return ThrowError(VE_DBQ7_INVALID_QUERY, attributePath);
  t.fField.Set(field);
  t.fOperator = comparison;
  t.fValue.reset(value.Clone());
  fTokens.push_back(std::move(t));
  return VE_OK;
}

VError CDBQ7Query::AddAttributeDateCriteria(CDBQ7Field* field, const VString& path, sLONG op, const VTime& date,
                                            bool localDates) {
  const bool arrayPath = path.FindUniChar(u'[') > 0;
  sWORD y, mo, d, h, mi, sec, ms;
  date.GetUTCTime(y, mo, d, h, mi, sec, ms);
  VTime day;
  if (arrayPath || !localDates) day.FromUTCTime(y, mo, d, h, mi, sec, ms);
  else day.FromLocalTime(y, mo, d, h, mi, sec, ms);
  const auto add = [&](sLONG comparison, const VTime& t) {
    VString text;
    t.GetJSONString(text);
    return AddAttributeCriteria(field, path, comparison, text);
  };
  if (h || mi || sec || ms || arrayPath || (y == 0 && mo == 0 && d == 0)) return add(op, day);
  VTime next = day;
  next.AddDays(1, !arrayPath && localDates);
  VError err = VE_OK;
  const auto then = [&err](auto step) {
    if (!err) err = step();
  };
  switch (op) {
    case DBQ7_EqualLike: case DBQ7_Equal:
      then([&] { return OpenParenthesis(); });
      then([&] { return add(DBQ7_GreaterOrEqual, day); });
      then([&] { return AddLogicalOperator(DBQ7_And); });
      then([&] { return add(DBQ7_Lower, next); });
      then([&] { return CloseParenthesis(); });
      return err;
    case DBQ7_NotEqualLike: case DBQ7_NotEqual:
      then([&] { return OpenParenthesis(); });
      then([&] { return add(DBQ7_Lower, day); });
      then([&] { return AddLogicalOperator(DBQ7_Or); });
      then([&] { return add(DBQ7_GreaterOrEqual, next); });
      then([&] { return AddLogicalOperator(DBQ7_Or); });
      then([&] { return AddAttributeCriteria(field, path, DBQ7_IsNull, VLong8(0)); });
      then([&] { return CloseParenthesis(); });
      return err;
    case DBQ7_Greater: return add(DBQ7_GreaterOrEqual, next);
    case DBQ7_LowerOrEqual: return add(DBQ7_Lower, next);
    default: return add(op, day);
  }
}

VError CDBQ7Query::AddJoin(CDBQ7Field* field, sLONG comparison, CDBQ7Field* otherField) {
  if (!field || !otherField) return ThrowError(VE_DBQ7_WRONG_FIELD);
  if (!IsComparison(comparison) || comparison == DBQ7_ContainsKeyword || comparison >= DBQ7_IsNull)
    return ThrowError(VE_DBQ7_INVALID_QUERY);
  Token t{TokenKind::kJoin};
  t.fField.Set(field);
  t.fOtherField.Set(otherField);
  t.fOperator = comparison;
  fTokens.push_back(std::move(t));
  return VE_OK;
}

VError CDBQ7Query::AddExpression(DBQ7LanguageExpression* expression, sLONG tableNumber) {
  if (!expression) return ThrowError(VE_DBQ7_INVALID_QUERY);
  expression->Retain();
  Token t{TokenKind::kExpression};
  t.fExpression = expression;
  t.fOperator = tableNumber;
  fTokens.push_back(std::move(t));
  return VE_OK;
}

VError CDBQ7Query::AddCriteriaWithArray(CDBQ7Field* field, DBQ7ArrayOfValues* values) {
  if (!field) return ThrowError(VE_DBQ7_WRONG_FIELD);
  if (!values) return ThrowError(VE_DBQ7_INVALID_QUERY);
  values->Retain();
  Token t{TokenKind::kInArray};
  t.fField.Set(field);
  t.fValues = values;
  fTokens.push_back(std::move(t));
  return VE_OK;
}

VError CDBQ7Query::AddLogicalOperator(sLONG conjunction) {
  if (conjunction < DBQ7_And || conjunction > DBQ7_Except) return ThrowError(VE_DBQ7_INVALID_QUERY);
  Token t{TokenKind::kConjunction};
  t.fOperator = conjunction;
  fTokens.push_back(std::move(t));
  return VE_OK;
}

VError CDBQ7Query::ReadFromText(const CDBQ7QueryTextParser* parser, const VString& text) {
  if (!parser) return ThrowError(VE_DBQ7_INVALID_QUERY);
  return parser->Read(text, *this);
}

VError CDBQ7Query::OpenParenthesis() {
  fTokens.push_back(Token{TokenKind::kOpenParenthesis});
  return VE_OK;
}

VError CDBQ7Query::CloseParenthesis() {
  fTokens.push_back(Token{TokenKind::kCloseParenthesis});
  return VE_OK;
}

}  // namespace vkit
