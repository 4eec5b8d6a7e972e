// The command handlers of the language engine itself: the command that does nothing, and
// the private commands over method tokens, data sources and object members, which read
// their arguments from the call record and call the functions that do the work. The
// command handler registry holds them from the start.
#pragma once

#include <span>

#include "language/engine/catalogue/CommandHandlerRegistry.h"

namespace q7 {

// Does nothing (command 311).
void do_nop(runtimeq7Link* link);

// "_Q7_GET_METHOD_TOKENS" (method name): the token kinds of the method's lines.
void do_GetMethodTokens(runtimeq7Link* link);
// "_Q7_FORCE_DISABLE_TOKENS": turns object-notation tokens off in the host application.
void do_TokeniseLine(runtimeq7Link* link);
void do_DisableTokens(runtimeq7Link* link);
// "_Q7 SET DATASOURCE VALUE" (formula; value), "_Q7 Get datasource value" (formula),
// "_Q7 Get datasource stamp" (formula).
void do_DataSourceSetValue(runtimeq7Link* link);
void do_DataSourceGetValue(runtimeq7Link* link);
void do_DataSourceGetStamp(runtimeq7Link* link);
// "_Q7_OB_GET" (object or collection; key) and "_Q7_OB_SET" (the same; value).
void do_ObGet(runtimeq7Link* link);
void do_ObSet(runtimeq7Link* link);

std::span<const NamedCommandHandler> GetEngineCommandHandlers();

}  // namespace q7
