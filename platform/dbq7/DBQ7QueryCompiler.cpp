#include "platform/dbq7/DBQ7QueryCompiler.h"

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/values/VLong8.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/DBQ7ArrayOfValues.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace vkit {

namespace {

constexpr sLONG kMaxArrayValues = 30000;  // below SQLite's limit of bound parameters

const char* SqlOperator(sLONG op) {
  switch (op) {
    case DBQ7_Equal: case DBQ7_EqualLike: return "=";
    case DBQ7_NotEqual: case DBQ7_NotEqualLike: return "<>";
    case DBQ7_Greater: return ">";
    case DBQ7_GreaterOrEqual: return ">=";
    case DBQ7_Lower: return "<";
    case DBQ7_LowerOrEqual: return "<=";
    default: return nullptr;
  }
}

}  // namespace

std::string DBQ7QueryCompiler::_Param(const VValueSingle* v) {
  fParams.emplace_back(v ? v->Clone() : nullptr);
  return "?" + std::to_string(fParams.size());
}

VError DBQ7QueryCompiler::_Condition(sLONG table, sLONG field, sWORD kind, sLONG op, const VValueSingle* value,
                                     const std::string& column, std::string& out) {
  if (op == DBQ7_IsNull) { out = column + " IS NULL"; return VE_OK; }
  if (op == DBQ7_IsNotNull) { out = column + " IS NOT NULL"; return VE_OK; }
  if (!DBQ7IsCompatible(kind, value)) return ThrowError(VE_DBQ7_WRONG_VALUE_KIND, VString::FromLongValue(field));
  if (!value || value->IsNull()) {
    // Comparing with a null value: equality means "is null".
    if (op == DBQ7_Equal || op == DBQ7_EqualLike) { out = column + " IS NULL"; return VE_OK; }
    if (op == DBQ7_NotEqual || op == DBQ7_NotEqualLike) { out = column + " IS NOT NULL"; return VE_OK; }
  }
  if (op == DBQ7_ContainsKeyword) {
    if (!DBQ7IsTextKind(kind)) return ThrowError(VE_DBQ7_INVALID_QUERY, VString("keyword search on a field that is not text"));
    out = "q7keyword(" + column + "," + _Param(value) + ")";
    return VE_OK;
  }
  bool like = (op == DBQ7_EqualLike || op == DBQ7_NotEqualLike) && DBQ7StorageOf(value) == DBQ7Storage::kText &&
              static_cast<const VString*>(value)->FindUniChar(u'@') > 0;
  if (like) {
    out = std::string(op == DBQ7_NotEqualLike ? "NOT " : "") + "coalesce(q7like(" + column + "," + _Param(value) + "),0)";
    if (op == DBQ7_NotEqualLike) out = "(" + column + " IS NOT NULL AND " + out + ")";
    return VE_OK;
  }
  const char* sqlOp = SqlOperator(op);
  if (!sqlOp) return ThrowError(VE_DBQ7_INVALID_QUERY);
  out = column + sqlOp + _Param(value);
  (void)table;
  return VE_OK;
}

VError DBQ7QueryCompiler::_ThroughRelation(sLONG other, const std::string& inner, std::string& out) {
  std::vector<VRefPtr<CDBQ7Relation>> rels;
  fBase->GetRelations(rels);
  CDBQ7Table* o = fBase->GetTable(other);
  if (!o) return ThrowError(VE_DBQ7_WRONG_TABLE, VString::FromLongValue(other));
  for (auto& r : rels) {
    if (r->GetSourceTable() == fTable && r->GetDestTable() == other) {          // this table is the "many" side
      out = "q." + CDBQ7Table::SqlColumn(r->GetSourceField()) + " IN (SELECT " + CDBQ7Table::SqlColumn(r->GetDestField()) +
            " FROM " + o->SqlName() + " WHERE " + inner + ")";
      return VE_OK;
    }
    if (r->GetSourceTable() == other && r->GetDestTable() == fTable) {          // this table is the "one" side
      out = "q." + CDBQ7Table::SqlColumn(r->GetDestField()) + " IN (SELECT " + CDBQ7Table::SqlColumn(r->GetSourceField()) +
            " FROM " + o->SqlName() + " WHERE " + inner + ")";
      return VE_OK;
    }
  }
  return ThrowError(VE_DBQ7_INVALID_QUERY, VString("no relation to table"), VString::FromLongValue(other));
}

VError DBQ7QueryCompiler::_AttributeCriterion(const CDBQ7Query::Token& t, std::string& out) {
  CDBQ7Field* f = t.fField.Get();
  const sLONG table = f->GetOwner()->GetNum();
  if (fBase->GetTable(table) != f->GetOwner()) return ThrowError(VE_DBQ7_WRONG_TABLE);
  // The value at the path compares by the kind of the value it is compared with; text
  // with the field's collation. Records whose field holds no valid JSON have nothing there.
  // An object field of a related table is read in the sub-query through the relation.
  const VValueSingle* v = t.fValue.get();
  const bool text = v && DBQ7StorageOf(v) == DBQ7Storage::kText;
  sWORD kind = text ? DBQ7_String : DBQ7_Real;
  if (v && v->GetValueKind() == VK_BOOLEAN) kind = DBQ7_Bool;
  const std::string col = (table == fTable ? "q." : "") + CDBQ7Table::SqlColumn(f->GetNum());
  const std::string object = "CASE WHEN json_valid(" + col + ") THEN " + col + " END";
  const std::string collate = text ? " COLLATE Q7" : "";
  std::string condition;
  if (!t.fEachElement) {
    const VString path(t.fJsonPath.c_str());
    const std::string at = "(json_extract(" + object + "," + _Param(&path) + ")" + collate + ")";
    if (VError err = _Condition(table, f->GetNum(), kind, t.fOperator, v, at, condition)) return err;
  } else {
    const VString arrayPath(t.fJsonPath.c_str()), elementPath(t.fElementPath.c_str());
    const std::string array = _Param(&arrayPath);
    // An element is the value itself ("list[]"), or the value at a path inside an element
    // that is an object or an array.
    const std::string element =
        t.fElementPath == "$" ? "e.value"
                              : "CASE WHEN e.type IN ('object','array') THEN json_extract(e.value," + _Param(&elementPath) + ") END";
    const std::string at = "(" + element + collate + ")";
    std::string inner;
    if (VError err = _Condition(table, f->GetNum(), kind, t.fOperator, v, at, inner)) return err;
    condition = "EXISTS (SELECT 1 FROM json_each(" + object + "," + array + ") AS e WHERE " + inner + ")";
  }
  if (table == fTable) {
    out = std::move(condition);
    return VE_OK;
  }
  return _ThroughRelation(table, condition, out);
}

VError DBQ7QueryCompiler::_Criterion(const CDBQ7Query::Token& t, std::string& out) {
  if (!t.fJsonPath.empty()) return _AttributeCriterion(t, out);
  CDBQ7Field* f = t.fField.Get();
  sLONG table = f->GetOwner()->GetNum();
  if (fBase->GetTable(table) != f->GetOwner()) return ThrowError(VE_DBQ7_WRONG_TABLE);
  if (table == fTable) return _Condition(table, f->GetNum(), f->GetTyp(), t.fOperator, t.fValue.get(), "q." + CDBQ7Table::SqlColumn(f->GetNum()), out);
  std::string inner;
  if (VError err = _Condition(table, f->GetNum(), f->GetTyp(), t.fOperator, t.fValue.get(), CDBQ7Table::SqlColumn(f->GetNum()), inner))
    return err;
  return _ThroughRelation(table, inner, out);
}

VError DBQ7QueryCompiler::_Join(const CDBQ7Query::Token& t, std::string& out) {
  CDBQ7Field* a = t.fField.Get();
  CDBQ7Field* b = t.fOtherField.Get();
  const char* op = SqlOperator(t.fOperator);
  if (!op) return ThrowError(VE_DBQ7_INVALID_QUERY);
  sLONG ta = a->GetOwner()->GetNum(), tb = b->GetOwner()->GetNum();
  if (ta != fTable && tb == fTable) { std::swap(a, b); std::swap(ta, tb); }
  if (ta != fTable) return ThrowError(VE_DBQ7_INVALID_QUERY, VString("join without the query's table"));
  if (tb == fTable) {
    out = "q." + CDBQ7Table::SqlColumn(a->GetNum()) + op + "q." + CDBQ7Table::SqlColumn(b->GetNum());
    return VE_OK;
  }
  CDBQ7Table* o = fBase->GetTable(tb);
  if (!o) return ThrowError(VE_DBQ7_WRONG_TABLE);
  out = "EXISTS (SELECT 1 FROM " + o->SqlName() + " AS j WHERE q." + CDBQ7Table::SqlColumn(a->GetNum()) + op + "j." +
        CDBQ7Table::SqlColumn(b->GetNum()) + ")";
  return VE_OK;
}

VError DBQ7QueryCompiler::_InArray(const CDBQ7Query::Token& t, std::string& out) {
  CDBQ7Field* f = t.fField.Get();
  sLONG n = t.fValues->Count();
  if (n < 0 || n > kMaxArrayValues) return ThrowError(VE_DBQ7_INVALID_QUERY, VString("too many values"));
  std::string list;
  for (sLONG i = 1; i <= n; ++i) {
    const VValueSingle* v = t.fValues->GetNthValue(i);
    if (!v) return ThrowError(VE_DBQ7_INVALID_QUERY);
    if (!DBQ7IsCompatible(f->GetTyp(), v)) return ThrowError(VE_DBQ7_WRONG_VALUE_KIND);
    list += (i > 1 ? "," : "") + _Param(v);
  }
  std::string col = CDBQ7Table::SqlColumn(f->GetNum());
  std::string inner = n == 0 ? "0" : col + " IN (" + list + ")";
  if (f->GetOwner()->GetNum() == fTable) { out = n == 0 ? "0" : "q." + inner; return VE_OK; }
  return _ThroughRelation(f->GetOwner()->GetNum(), inner, out);
}

VError DBQ7QueryCompiler::Compile(const CDBQ7Query& query, std::string& outWhere) {
  // Terms combine left to right at each parenthesis level: a and b or c is (a and b) or c.
  struct Level { std::string fExpr; sLONG fPending = 0; };
  std::vector<Level> stack(1);
  auto combine = [&](const std::string& term) {
    Level& l = stack.back();
    if (l.fExpr.empty()) l.fExpr = term;
    else {
      // "Except" keeps the records the term does not find, those where it is unknown
      // (a comparison with a null field) too.
      if (l.fPending == DBQ7_Except) l.fExpr = "(" + l.fExpr + ") AND NOT coalesce((" + term + "),0)";
      else l.fExpr = "(" + l.fExpr + ")" + (l.fPending == DBQ7_Or ? " OR " : " AND ") + "(" + term + ")";
    }
    l.fPending = 0;
  };
  for (const auto& t : query.GetTokens()) {
    std::string term;
    VError err = VE_OK;
    switch (t.fKind) {
      case CDBQ7Query::TokenKind::kConjunction: stack.back().fPending = t.fOperator; continue;
      case CDBQ7Query::TokenKind::kOpenParenthesis: stack.emplace_back(); continue;
      case CDBQ7Query::TokenKind::kCloseParenthesis: {
        if (stack.size() < 2 || stack.back().fExpr.empty()) return ThrowError(VE_DBQ7_INVALID_QUERY, VString("parenthesis"));
        term = stack.back().fExpr;
        stack.pop_back();
        break;
      }
      case CDBQ7Query::TokenKind::kCriterion: err = _Criterion(t, term); break;
      case CDBQ7Query::TokenKind::kJoin: err = _Join(t, term); break;
      case CDBQ7Query::TokenKind::kInArray: err = _InArray(t, term); break;
      case CDBQ7Query::TokenKind::kExpression: {
        fExpressions.push_back(t.fExpression);
        VLong8 idx(sLONG8(fExpressions.size() - 1));
        term = "q7expr(q.rowid," + _Param(&idx) + ")";
        break;
      }
    }
    if (err) return err;
    combine(term);
  }
  if (stack.size() != 1) return ThrowError(VE_DBQ7_INVALID_QUERY, VString("parenthesis"));
  outWhere = stack.back().fExpr.empty() ? "1" : stack.back().fExpr;
  return VE_OK;
}

VError DBQ7QueryCompiler::Bind(sqlite3_stmt* s) const {
  for (size_t i = 0; i < fParams.size(); ++i) {
    int rc = DBQ7BindValue(s, int(i) + 1, fParams[i].get(), true);
    if (rc != SQLITE_OK) return ThrowError(VE_DBQ7_INVALID_QUERY);
  }
  return VE_OK;
}

}  // namespace vkit
