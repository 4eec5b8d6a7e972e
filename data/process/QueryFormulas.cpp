#include "data/process/QueryFormulas.h"

#include <memory>
#include <set>

#include "data/language/VDBBaseContext.h"
#include "data/language/VSortLines.h"
#include "data/process/VDBLanguageExpression.h"
#include "language/code/tokens/VQ7FormulaBuilder.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/ToolboxValues.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7Types.h"

namespace q7 {

using namespace vkit;

namespace {

// Commands without side effects on data that a constant expression may call: number
// approximation and truncation, text and number conversion, substrings, case, positions,
// lengths, trigonometry, date parts, the current date, character codes, date arithmetic,
// time conversion, the Boolean constants, finding in an array.
bool IsConstantCommand(sWORD command) {
  static const std::set<sWORD> kCommands = {33, 34, 90, 91, 94, 95, 98, 99, 102, 114, 179, 180, 182, 187, 188, 214, 215, 230};
  return (command >= 8 && command <= 25) || kCommands.count(command) != 0;
}

bool IsConstantExpressionToken(const champoper& t) {
  switch (t.GetKind()) {
    case operation: case constante: case pareng: case parend: case virgule: case variab: case parametre:
    case leftbracket: case rightbracket: case localvar: case leftstring: case rightstring: case globglobvar:
    case xconstant:
      return true;
    case fonction: return IsConstantCommand(t.Get<sWORD>(2));
    default: return false;
  }
}

// The engine comparison of the operator token at *position (the next token consumed too for
// "==" and "##"); 0 when it is none.
sLONG ReadComparison(FormulaHandle formula, short& position, short end, sWORD fieldKind) {
  if (position >= end) return 0;
  champoper t;
  getchamp(formula, &t, &position);
  if (t.GetKind() != operation) return 0;
  const auto doubled = [&](uint8_t op) {
    short next = position;
    champoper u;
    if (next >= end) return false;
    getchamp(formula, &u, &next);
    if (u.GetKind() != operation || u.fBytes[2] != op) return false;
    position = next;
    return true;
  };
  switch (t.fBytes[2]) {
    case kOpLess: return DBQ7_Lower;
    case kOpGreater: return DBQ7_Greater;
    case kOpEqual: return doubled(kOpEqual) ? DBQ7_Equal : DBQ7_EqualLike;
    case kOpNotEqual: return doubled(kOpNotEqual) ? DBQ7_NotEqual : DBQ7_NotEqualLike;
    case kOpLessEqual: return DBQ7_LowerOrEqual;
    case kOpGreaterEqual: return DBQ7_GreaterOrEqual;
    case kOpModulo:
      return fieldKind == DBQ7_String || fieldKind == DBQ7_Picture || fieldKind == DBQ7_Text ? DBQ7_ContainsKeyword : 0;
    default: return 0;
  }
}

// The field token at *position, resolved relative to the query's table; the position moves
// past it only when it is one.
bool RetainFieldFromFormula(FormulaHandle formula, short& position, short end, VDBQ7TableProxy* table,
                            VRefPtr<CDBQ7Field>& outField, VDBQ7TableProxy** outTable) {
  outField.Clear();
  if (position >= end) return false;
  short next = position;
  champoper t;
  getchamp(formula, &t, &next);
  VDBQ7TableProxy* proxy = nullptr;
  sWORD field = 0;
  if (t.GetKind() != xcritere || !GetCritHandle(t, table, &proxy, &field) || !proxy || field < 1) return false;
  outField = AdoptRef(proxy->RetainDBQ7Field(field));
  if (!outField) return false;
  *outTable = proxy;
  position = next;
  return true;
}

// A new formula of the tokens [start, end); null when memory is short.
FormulaHandle CopyTokens(FormulaHandle formula, short start, short end) {
  VQ7FormulaBuilder builder;
  for (short position = start; position < end;) {
    champoper t;
    getchamp(formula, &t, &position);
    if (t.GetKind() == plusrien || !builder.Put(t)) break;
  }
  return builder.Create();
}

// The value of the tokens [start, end) when they hold only constants, variables,
// parameters and commands without side effects, evaluated once; null otherwise.
VValueSingle* EvaluateConstant(VDBLanguageContext* language, FormulaHandle formula, sLONG count, const champvar* params,
                               short start, short end, VDBQ7TableProxy* table) {
  if (!language || start >= end) return nullptr;
  for (short position = start; position < end;) {
    champoper t;
    getchamp(formula, &t, &position);
    if (t.GetKind() == plusrien || !IsConstantExpressionToken(t)) return nullptr;
    if (t.GetKind() == parametre && (count < 0 || t.Get<sWORD>(2) < 0 || t.Get<sWORD>(2) > count)) return nullptr;
  }
  FormulaHandle part = CopyTokens(formula, start, end);
  if (!part) return nullptr;
  champvar result;
  BuildEmptyCV(kCV_Undefined, 0, result);
  const sWORD error = language->ExecuteFormula(part, table, nullptr, 0, &result, count < 0 ? 0 : count,
                                               count < 0 ? nullptr : const_cast<champvar*>(params));
  DisposeFormula(part);
  VValueSingle* value = nullptr;
  if (error != 0 || CVToVValue(result, &value) != 0) {
    delete value;
    value = nullptr;
  }
  effcv(result);
  return value;
}

bool JoinsAllowed(VDBLanguageContext* language) {
  auto* base = language ? static_cast<VDBBaseContext*>(language->GetBaseContext()) : nullptr;
  return base && base->ShouldAutoJoinInQueryFormula();
}

// The operand as a formula criterion: the engine calls the language back for each record.
bool AddFormulaCriterion(CDBQ7Query* query, VDBLanguageContext* language, FormulaHandle formula, sLONG count,
                         const champvar* params, short start, short end, VDBQ7TableProxy* table) {
  if (!language || !language->GetBaseContext()) return false;
  FormulaHandle part = CopyTokens(formula, start, end);
  if (!part) return false;
  // The first other table the formula reads, for the engine to relate its records.
  sLONG otherTable = 0;
  if (JoinsAllowed(language)) {
    for (short position = start; position < end && otherTable == 0;) {
      champoper t;
      getchamp(formula, &t, &position);
      if (t.GetKind() == plusrien) break;
      VDBQ7TableProxy* proxy = nullptr;
      sWORD field = 0;
      if (t.GetKind() == xcritere && GetCritHandle(t, table, &proxy, &field) && proxy && proxy != table)
        otherTable = proxy->GetTableNo();
    }
    for (sLONG n = 1; n <= count && otherTable == 0 && params; ++n) {
      const VQ7Pointer* p = VQ7Pointer::FromCell(params[n]);
      VDBQ7TableProxy* proxy = nullptr;
      sWORD field = 0;
      if (p && !p->IsVariable() && p->ResolveFieldPointer(&proxy, &field) && proxy && proxy != table)
        otherTable = proxy->GetTableNo();
    }
  }
  auto* expression = new VDBLanguageExpression(VString(), part, count, count >= 0 ? params : nullptr);
  DisposeFormula(part);
  const VError err = query->AddExpression(expression, otherTable);
  expression->Release();
  return err == VE_OK;
}

}  // namespace

bool AddQueryFormula(CDBQ7Query* query, VDBLanguageContext* language, FormulaHandle formula, sLONG count,
                     const champvar* params, short start, short end, VDBQ7TableProxy* table) {
  short position = start;
  VRefPtr<CDBQ7Field> field, other;
  VDBQ7TableProxy* fieldTable = nullptr;
  VDBQ7TableProxy* otherTable = nullptr;
  if (RetainFieldFromFormula(formula, position, end, table, field, &fieldTable)) {
    const sLONG op = ReadComparison(formula, position, end, field->GetTyp());
    if (op != 0 && position < end) {
      std::unique_ptr<VValueSingle> value;
      short afterOther = position;
      const bool join = RetainFieldFromFormula(formula, afterOther, end, table, other, &otherTable) && afterOther >= end;
      if (!join) value.reset(EvaluateConstant(language, formula, count, params, position, end, table));
      if (join || value) {
        const bool inTable = fieldTable == table;
        bool simple = false;
        if (join) simple = fieldTable != otherTable && (inTable || otherTable == table) && JoinsAllowed(language);
        else if (inTable) simple = true;
        else simple = (fieldTable->IsSubTableProxy() && fieldTable->GetMaster() == table) || JoinsAllowed(language);
        if (simple) {
          StErrorContextInstaller quiet(false);
          const VError err = join ? query->AddJoin(field.Get(), op, other.Get()) : query->AddCriteria(field.Get(), op, *value);
          return err == VE_OK;
        }
      }
    }
  }
  return AddFormulaCriterion(query, language, formula, count, params, start, end, table);
}

bool ParseQueryFormula(CDBQ7Query* query, VDBLanguageContext* language, FormulaHandle formula, sLONG count,
                       const champvar* params, short start, short end, VDBQ7TableProxy* table) {
  if (start >= end) return false;
  short segment = start, lastToken = -1, afterOpen = -1, firstClose = -1;
  int depth = 0;
  for (short position = start; position < end;) {
    const short at = position;
    const champoper* t = nullptr;
    get2champ(formula, &t, &position);
    if (t->GetKind() == plusrien) break;
    lastToken = at;
    if (t->GetKind() == pareng) {
      if (depth == 0 && at == segment) afterOpen = position;
      ++depth;
    } else if (t->GetKind() == parend) {
      if (depth == 0) return false;
      if (--depth == 0 && firstClose < 0) firstClose = at;
    } else if (t->GetKind() == operation && depth == 0 &&
               (t->fBytes[2] == kOpAnd || t->fBytes[2] == kOpOr || t->fBytes[2] == kOpBitOr)) {
      const sLONG conjunction = t->fBytes[2] == kOpAnd ? DBQ7_And : t->fBytes[2] == kOpOr ? DBQ7_Or : DBQ7_Except;
      if (query->OpenParenthesis() != VE_OK ||
          !ParseQueryFormula(query, language, formula, count, params, segment, at, table) ||
          query->CloseParenthesis() != VE_OK || query->AddLogicalOperator(conjunction) != VE_OK)
        return false;
      segment = position;
      afterOpen = firstClose = -1;
    }
  }
  // The last segment holds at least two tokens, parentheses balanced.
  if (depth != 0 || lastToken < 0 || segment >= lastToken) return false;
  if (afterOpen >= 0 && firstClose == lastToken) {
    return query->OpenParenthesis() == VE_OK &&
           ParseQueryFormula(query, language, formula, count, params, afterOpen, firstClose, table) &&
           query->CloseParenthesis() == VE_OK;
  }
  return AddQueryFormula(query, language, formula, count, params, segment, end, table);
}

CDBQ7Query* ConvertFormulaToDBQ7Query(VDBLanguageContext* language, FormulaHandle formula, sLONG count,
                                      const champvar* params, VDBQ7TableProxy* table) {
  if (!formula || !table) return nullptr;
  // A compiled formula holds -1 as its length: it never splits.
  const sWORD length = GetFormulaLength(formula);
  if (length <= 0 || length > GetReadableTokenLength(formula)) return nullptr;
  VRefPtr<CDBQ7Table> engine = AdoptRef(table->RetainDBQ7Table());
  VRefPtr<CDBQ7Query> query = AdoptRef(engine ? engine->NewQuery() : nullptr);
  if (!query || !ParseQueryFormula(query.Get(), language, formula, count, params, 0, length, table)) return nullptr;
  return query.Forget();
}

bool ParametersContainsVariablePointer(sLONG count, const champvar* params) {
  for (sLONG n = 1; n <= count && params; ++n) {
    if (const VQ7Pointer* p = VQ7Pointer::FromCell(params[n]); p && p->IsVariable()) return true;
    if (params[n].GetKind() == kCV_LegacyPointer) {
      VDBQ7TableProxy* table = nullptr;
      sWORD field = 0;
      const VQ7Pointer* legacy = VQ7Pointer::FromCell(params[n]);
      if (!legacy || !legacy->ResolveFieldPointer(&table, &field)) return true;
    }
  }
  return false;
}

}  // namespace q7
