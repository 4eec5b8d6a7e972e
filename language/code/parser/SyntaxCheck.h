// The structural check of stored token lines (the repair tool, the plug-in interface and
// stored quick-report formulas use it), which also records the variable names that
// object notation would read differently; and the first argument of the first call of a
// formula.
#pragma once

#include <map>

#include "language/code/tokens/TokenFormula.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VDBQ7TableProxy;
class VQ7Database;

// Results of the check.
enum : sWORD {
  kCheckOK = 0,
  kCheckBadPosition = 32700,     // token read position out of range, or an unreadable token
  kCheckBadCommand = 32701,      // command number above the catalogue's count
  kCheckBadKind = 32702,         // token kind 51 or above
  kCheckBadOperator = 32703,     // operator code 25 or above
  kCheckBadConstant = 32704,     // constant subtype the system does not store
  kCheckBadField = 32705,        // reference to a missing table, field or subfield
  kCheckBadParameter = 32706,    // parameter number below -1
  kCheckMissingCode = 32707,     // method code missing or unreadable, or a missing line
};

// Variable names holding ".", "[" or "]" ("$" before a local, "<>" before an
// interprocess name), with the first line where each occurs.
using VariableLineMap = std::map<vkit::VString, vkit::sLONG>;

// Checks one line; `table` is the default table (may be null), `names` may be null.
sWORD checkoneline(const VDBQ7TableProxy* table, FormulaHandle line, VariableLineMap* names, vkit::sLONG lineNumber);
// Checks every line of a method's stored code: the first error code of its lines (names
// are recorded from every line), 32707 when the code cannot be loaded.
sWORD checkonemethod(const VQ7Database* database, const VDBQ7TableProxy* table, vkit::sLONG methodID,
                     VariableLineMap* names);

// The tokens of the first argument of the first call from `start` (an offset in the token
// area): a new formula owned by the caller, or null when the argument is empty.
FormulaHandle ExtractFirstFunctionCallParameterFormula(FormulaHandle formula, short start);

}  // namespace q7
