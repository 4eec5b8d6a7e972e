// What every argument operation builds on: the context of a call, the data source of an
// argument (CreateDataSource), and the report of a data-source error as a language error.
// Arguments are counted from 1 as the commands' prototypes count them.
#pragma once

#include "language/engine/arguments/VDataSource.h"
#include "language/engine/context/RuntimeLink.h"

namespace q7 {

class VDBLanguageContext;
class VQ7Pointer;

// The language context of the call: the frame's, or the dispatching one without frame.
VDBLanguageContext* GetLinkContext(const runtimeq7Link* link);
// Options of the data sources made for the context: 4, plus 32 for local dates in JSON.
unsigned GetDataSourceOptions(const VDBLanguageContext* context);
// Argument n (from 1) exists.
inline bool HasArgument(const runtimeq7Link* link, sLONG n) { return n >= 1 && n <= link->fArgumentCount; }
// Argument n is an evaluated value cell (its cell), or null.
champvar* GetValueArgument(const runtimeq7Link* link, sLONG n);
// Argument n is an operand token (the token), or null.
champoper_runtime* GetOperandArgument(const runtimeq7Link* link, sLONG n);

// The data source of argument n (a reference for the caller), or null:
// - a field reference token of a field of its table (the frame's current table for 0);
// - a variable token (kinds 9 and 42), an element of an array included;
// - a parameter token ($n) of a parameter the frame has;
// - a value cell: read-only when asked; writable only when the cell carries the writable
//   mark, which the first write request clears (the cell then belongs to the command).
VDataSource* CreateDataSource(runtimeq7Link* link, sLONG n, bool readOnly);
// The writable data source of argument n (a reference for the caller); null, with error
// 45, when nothing behind it can be written.
VDataSource* CreateWritableDataSource(runtimeq7Link* link, sLONG n);
// The data source of a variable token of argument n resolved in another language
// context (a component's or the host's); null when argument n is no variable token or
// the variable cannot be reached from that context.
VDataSource* CreateVariableDataSource(runtimeq7Link* link, sLONG n, VDBLanguageContext* context);
// The data source of what a pointer designates in the context, or null.
VDataSource* CreateDataSourceFromPointer(VDBLanguageContext* context, const VQ7Pointer* pointer);
// The data source of what argument n, read as a pointer, designates, or null.
VDataSource* CreateDataSourceFromPointerParam(runtimeq7Link* link, sLONG n);

// The action and number of the not-enough-memory error the argument layer raises.
constexpr sWORD kArgumentsMemoryAction = 110;
constexpr sWORD kErrArgumentsNotEnoughMemory = -108;
// Raises not enough memory (-108, action 110) in the call's language context.
void ReportNotEnoughMemory(const runtimeq7Link* link);

// Turns a data-source error into the language error of the table below (kind: the kind
// the command wanted; action: the action of memory errors, 110 when 0); true only for 0.
//   -1 → 48; -2 → by kind (texts 8, numbers 7, pictures 64, date 32, Boolean 55, numeric
//   arrays 73, pointer arrays 72, other arrays 52, others 54); -5 → 59; -6 → 45; -7 → 53;
//   -3, -4 and anything outside -7 to 0 → not enough memory (-108) with the action.
bool ReportDataSourceError(calcblock* frame, int error, uint8_t kind, bool flag = false, sWORD action = 0);
// The same in the call's frame.
bool ReportDataSourceError(runtimeq7Link* link, int error, uint8_t kind, sWORD action = 0);
// Raises the syntax error of that number in the call's frame.
void zsyntax(sWORD number, runtimeq7Link* link);

// The kind of argument n: 5 outside the arguments; for an operand, the kind of the value
// it designates (5 when it designates nothing); otherwise the cell's kind.
uint8_t GetParamKind(runtimeq7Link* link, sLONG n);

}  // namespace q7
