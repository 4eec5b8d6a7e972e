// The private commands over method tokens: the token kinds of a stored method
// ("_Q7_GET_METHOD_TOKENS") or of a line of text ("_Q7_TOKENIZE"), and the switch that
// turns object-notation tokens off in the database parameters
// ("_Q7_FORCE_DISABLE_TOKENS"). The command catalogue binds them by number and hands
// them the calling frame's database and their arguments.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

class VQ7Database;

// The version the parameters record takes when object-notation tokens are turned off.
constexpr vkit::sLONG kParamVersionNoObjectTokens = 22;

// The names of the token kinds of every line of the project method of that name, each
// followed by one space; an empty text when the method is unknown or cannot be loaded.
void do_GetMethodTokens(const VQ7Database* database, const vkit::VString& methodName, vkit::VString& outResult);

// "_Q7_TOKENIZE": the kinds of the tokens of one line parsed for the application's
// symbols with no default table, object syntax on or off, each followed by one space.
void do_TokeniseLine(const vkit::VString& line, bool objectSyntax, vkit::VString& outResult);

// Stores version 22 in the parameters record of the application database that hosts
// the frame's database; nothing on a remote client.
void do_DisableTokens(VQ7Database* database);

}  // namespace q7
