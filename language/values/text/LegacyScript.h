// The application's code-page converters, one per Mac script, made on first use and kept
// until the end, and the default one (the script of the system's dialect) that every
// legacy text conversion naming no converter uses.
#pragma once

#include "language/values/text/VUniToMacConverter.h"

namespace q7 {

// Set at start-up when the script of the current dialect is not Roman: legacy texts may
// then hold two-byte characters. Read by the legacy text record, _truncate and
// firstAsciiDoubleByteValue.
extern bool scriptmanager;

// The converter of a script (borrowed; the application keeps it); nullptr when no table
// file of that script can be loaded.
VUniToMacConverter* GetUniToMacConverter(vkit::sLONG script);
// The default converter: made on first use for the script of the default international
// manager's dialect, unless start-up chose one; nullptr when its tables are missing.
VUniToMacConverter* GetDefaultUniToMacConverter();
// Start-up: the default converter becomes that of the dialect's script and scriptmanager
// tells whether that script is not Roman. Returns the default converter.
VUniToMacConverter* InitLegacyScript(vkit::DialectCode dialect);
// Makes a converter the default one (retained; nullptr goes back to the lazy default) and
// sets scriptmanager from its script.
void SetDefaultUniToMacConverter(VUniToMacConverter* converter);

}  // namespace q7
