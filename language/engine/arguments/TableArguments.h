// Arguments that are not values: tables and fields written by name (field reference
// tokens: field number, table number, subtable depth and path; table 0 is the frame's
// current table), variables, sort criteria with their order symbols, unevaluated
// formulas, and form object targets ("*" followed by a name, or what a variable or field
// shows). Table proxies given through outputs are borrowed from the running structure.
#pragma once

#include "language/code/tokens/TokenFormula.h"
#include "language/engine/context/RuntimeLink.h"
#include "language/values/arrays/VarDef.h"

namespace q7 {

class VDBQ7TableProxy;
class VDBTableContext;
class VSortLines;

// Operator codes of the symbol tokens commands take.
constexpr uint8_t kSymbolStar = 3;
constexpr uint8_t kSymbolLess = 4;
constexpr uint8_t kSymbolGreater = 5;
// Argument n is an operator symbol token: its code, else -1.
int GetSymbolParam(const runtimeq7Link* link, sLONG n);

// A field reference token naming a table (field 0) or a field, subtables followed; with
// report, failure raises 5. Outputs are written in every case.
bool GetFieldOrTableParam(runtimeq7Link* link, sLONG n, VDBQ7TableProxy** outTable, sWORD* outField, bool report);
// The same, true only for a field; with report, failure raises 2.
bool GetFieldParam(runtimeq7Link* link, sLONG n, VDBQ7TableProxy** outTable, sWORD* outField, bool report);
// A table reference token (field 0) of a table number 1 or more; with report, 17.
bool GetTableParam(runtimeq7Link* link, sLONG n, sWORD* outTable, bool report);
// An optional table reference: consumed when argument n is one; the process's default
// table otherwise (and for table 0). The table must exist (else 0, and 5 when required).
// Returns the index of the next argument.
sLONG ParseTableParam(runtimeq7Link* link, sLONG n, sWORD* outTable, bool required);
inline sLONG ParseFirstTableParam(runtimeq7Link* link, sWORD* outTable, bool required) {
  return ParseTableParam(link, 1, outTable, required);
}
// A table, or a subtable field giving its subtable (else 6); a failed read gives 5.
bool GetTableOrSubTableParam(runtimeq7Link* link, sLONG n, VDBQ7TableProxy** outTable, bool report);
// The subtable argument n names, or null with error 6.
VDBQ7TableProxy* GetSubTableParam(runtimeq7Link* link, sLONG n);
// The process's context of the subtable argument n names (error 6 when it names none), or
// null.
VDBTableContext* GetSubTableContextParam(runtimeq7Link* link, sLONG n);
// A table number and a field number (numeric argument n and n + 1) or a field pointer;
// returns the index of the next argument.
sLONG ParseFieldByRefParam(runtimeq7Link* link, sLONG n, VDBQ7TableProxy** outTable, sWORD* outField);
// A table number or a table (or field) pointer; returns n + 1.
sLONG ParseTableByRefParam(runtimeq7Link* link, sLONG n, VDBQ7TableProxy** outTable);

// The variable argument n's token designates; with report, failure raises 30.
bool GetVariableParam(runtimeq7Link* link, sLONG n, vardef& outVariable, bool report);

// Sort criteria from argument n to the last: a field, then optionally "<" or ">" (or,
// except for command 49, a text and what follows it). A final "*" sets outStar when it is
// given. 48 for an argument that is not a field, 25 past 30 criteria, 18 refused.
bool ParseSortLines(runtimeq7Link* link, sLONG n, VSortLines& outLines, bool* outStar);

// The formula argument whose three entries start at argument n (the token list, the
// position of its first token, none): a new formula of its tokens, up to the end of the
// argument, or null (n beyond the arguments, an entry of another kind, nothing to copy).
// outCompiled tells a formula prepared by compiled code (position 65535 with code in
// the first entry); there is no compiled-code runtime to wrap it, so it gives null.
FormulaHandle ParseFormula(runtimeq7Link* link, sLONG n, bool* outCompiled);

// The formula that starts at the position in a token list, up to the separator or the
// closing parenthesis that ends it at its own depth (a closing parenthesis is left
// unread), or to the end of the line. A new formula, or null when nothing was copied.
FormulaHandle ParseSubFormula(FormulaHandle tokens, short* ioPosition, sLONG* outCount);

// The target of a form object command at entry index (counted from 0): "*" and a name
// (operand null, index + 2) or the operand that shows the object (index + 1). Returns the
// new index.
sLONG GetActionTarget(runtimeq7Link* link, sLONG index, champoper_runtime** outOperand, vkit::VString& outName);

}  // namespace q7
