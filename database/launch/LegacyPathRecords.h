// Two paths kept in the structure's legacy preference records, 255 bytes each holding a
// length-prefixed string in the Mac code page: the last backup ('LBKP' 1) and the backup
// settings file ('BXPP' 1). Results are the record access's (0 when it succeeded).
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

int DataPref_GetLastBackupPath(vkit::VString& outPath);
int DataPref_GetBackupXMLPrefPath(vkit::VString& outPath);
int DataPref_SetBackupXMLPrefPath(const vkit::VString& path);

}  // namespace q7
