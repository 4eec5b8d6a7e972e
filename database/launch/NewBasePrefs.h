// The default records of a new structure made from a definition: the project's new
// structure resources (parameters record, method list, settings, default users and groups),
// the parameters record given its defaults of a new base, and three small records ('LIBA'
// 4 bytes, 'OLGV' 3 bytes, 'LiHe' 1 byte, all zero).
#pragma once

namespace q7 {

class CPseudoResContainer;

// True when every record was written.
bool SetNewBasePrefs(CPseudoResContainer* container);

}  // namespace q7
