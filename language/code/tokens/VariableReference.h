// A variable reference as the language runtime hands it to the formula builder: the value
// layer's vardef (element indexes, -1 for none; the scope, kScopeLocal, kScopeProcess or
// kScopeInterprocess; the name as a token string).
#pragma once

#include "language/values/arrays/VarDef.h"
#include "language/values/pointers/ILanguageContext.h"
