// Query formulas of the language split into the engine's criteria. A formula is split at
// its top-level "&", "|" and "^|" (except), parenthesised groups kept; each operand that
// reads field, comparison, value becomes a simple criterion (the value evaluated once when
// it is a constant expression, a variable or a parameter), one comparing two fields of
// different tables a join, and any other operand a formula criterion that the engine
// evaluates by calling the language back for each record (VDBLanguageExpression).
#pragma once

#include "data/VDBQ7TableProxy.h"
#include "language/code/tokens/TokenFormula.h"
#include "platform/dbq7/CDBQ7Query.h"

namespace q7 {

class VDBLanguageContext;

// A new query (one reference) for the whole formula, or null when it does not split (a
// compiled formula, a formula of one token, one ending with an operator, unbalanced
// parentheses, a field the table cannot reach); nothing is reported then: the caller
// evaluates the formula itself. params: cells 0..count ($1 is cell 1), count -1 for none.
vkit::CDBQ7Query* ConvertFormulaToDBQ7Query(VDBLanguageContext* language, FormulaHandle formula, sLONG count,
                                            const champvar* params, VDBQ7TableProxy* table);

// One segment of the formula's token area, [start, end) in bytes, into the query.
bool ParseQueryFormula(vkit::CDBQ7Query* query, VDBLanguageContext* language, FormulaHandle formula, sLONG count,
                       const champvar* params, short start, short end, VDBQ7TableProxy* table);
// One operand, [start, end), into the query.
bool AddQueryFormula(vkit::CDBQ7Query* query, VDBLanguageContext* language, FormulaHandle formula, sLONG count,
                     const champvar* params, short start, short end, VDBQ7TableProxy* table);

// Whether one of cells 1..count is a pointer to a variable (the formula then depends on the
// process's variables).
bool ParametersContainsVariablePointer(sLONG count, const champvar* params);

}  // namespace q7
