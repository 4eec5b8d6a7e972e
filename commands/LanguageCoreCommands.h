// The commands on the language itself: parameters, kinds, pointers, declarations, choosing
// a value, running a method by name or a formula from text, command names, abort and trace,
// and the constants true, false and null.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_countparams(runtimeq7Link* link);
void do_indefini(runtimeq7Link* link);
void do_isavar(runtimeq7Link* link);
void do_isnil(runtimeq7Link* link);
void do_stringtoptr(runtimeq7Link* link);
void do_type(runtimeq7Link* link);
void do_ValueType(runtimeq7Link* link);
void do_efface(runtimeq7Link* link);
void do_forcetyp(runtimeq7Link* link);
void do_ResolvePointer(runtimeq7Link* link);
void do_Select(runtimeq7Link* link);
void do_ExecuteMethod(runtimeq7Link* link);
void do_CallMethodInSubform(runtimeq7Link* link);
void do_exec(runtimeq7Link* link);
void do_CommandName(runtimeq7Link* link);
void do_Abort(runtimeq7Link* link);
void do_Trace(runtimeq7Link* link);
void do_NoTrace(runtimeq7Link* link);
void do_TrueFalse(runtimeq7Link* link);
void do_Null(runtimeq7Link* link);
void do_self(runtimeq7Link* link);
void do_selfname(runtimeq7Link* link);

}  // namespace q7
