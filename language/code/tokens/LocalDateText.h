// Date constants in the system's date format. Kept apart from the token headers: the
// date record of the date formats (dates/Datum.h) and the one of the value cell
// (cell/ChampVar.h) cannot be included in one file.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

// The date in the numeric date format with the full year, appended.
void AppendLocalDateText(short day, short month, short year, vkit::VString& ioText);

}  // namespace q7
