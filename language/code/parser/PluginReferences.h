// Tokens that name plug-in commands and plug-in constants by number (the reference form:
// the bytes 0x05 0x02 at offset 2, then two signed 16-bit numbers: plug-in identifier and
// command number within it, or constant list and index).
#pragma once

#include "language/code/tokens/TokenFormula.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class ICodeSymbols;

// Plug-ins whose commands are stored by reference rather than by name.
constexpr sWORD kFirstReferencedPlugin = 10000;
constexpr sWORD kLastReferencedPlugin = 14999;

// Writes the reference form at `payload` (offset 2 of a token).
void SetReferencePayload(uint8_t* payload, sWORD first, sWORD second);
// The reference form of a numeric reference typed between two U+2018 marks ("12000;5",
// "k12000;5" for a constant, "7" alone); true when it names a constant.
bool calctoeknextname(uint8_t* payload, const vkit::VString& text);
// The payload of an externq7 token for a plug-in command (global number): the reference
// form for plug-ins 10000 to 14999, else the command's name (at most 31 bytes).
void calcexterntoken(const ICodeSymbols* symbols, uint8_t* payload, vkit::sLONG command);
// The global number of the plug-in command a payload designates; 0 when it does not
// resolve.
vkit::sLONG FindPluginCommandByTokenString(const ICodeSymbols* symbols, const uint8_t* payload);
// The name of the command a payload designates, or the numeric reference between U+2018
// marks when it does not resolve, so that the parser reads the same reference back.
void calcexternname(const ICodeSymbols* symbols, vkit::VString& outText, const uint8_t* payload);

}  // namespace q7
