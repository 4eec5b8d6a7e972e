// Opening, appending to and creating documents, and the size and position of an open
// document. A document reference is a time value holding its number in the table of open
// documents (DocumentTable).
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_opendoc(runtimeq7Link* link);
void do_GetFileSize(runtimeq7Link* link);
void do_SetFileSize(runtimeq7Link* link);
void do_GetFilePosition(runtimeq7Link* link);
void do_SetFilePosition(runtimeq7Link* link);

}  // namespace q7
