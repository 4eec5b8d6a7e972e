// The prefix of interprocess variable names: "<>" today, the lozenge (U+25CA, byte 215 in
// the legacy code page) in older texts.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

constexpr vkit::UniChar kLozenge = 0x25CA;

// The prefix, set once when the language initialises (default "<>").
extern vkit::VString sSuperGlobalSymbol_vkit;
void InitSuperGlobalSymbol(const unsigned char* pascalText);
void InsertSuperGlobalSymbol(vkit::VString& name);
// Longer than the prefix (of one or two characters) and beginning with it.
bool IsSuperGlobal(const vkit::VString& name);
// A leading lozenge becomes the prefix (names of at least two characters).
void ReformatSuperGlobal(vkit::VString& name);
// The same on a Pascal string whose first byte is 215 (legacy code page); the buffer is
// a Str255 (256 bytes), as every legacy name buffer.
void ReformatSuperGlobal(unsigned char* pascalName);
// Removes a leading lozenge (names of two characters or more) or "<>" (three or more).
bool RemoveLozengeFromVariableName(vkit::VString& name);

}  // namespace q7
