// The commands that tell where the running database keeps its data: the data file, its
// one segment, the journal file, and the command that once added segments.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_LogFile(runtimeq7Link* link);
void do_DataFile(runtimeq7Link* link);
void do_DataSegmentsList(runtimeq7Link* link);
void do_addnewdataseg(runtimeq7Link* link);

}  // namespace q7
