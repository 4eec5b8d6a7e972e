// The commands that start, validate, cancel, suspend and inspect transactions, empty a
// table, and create and delete indexes.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_StartTransaction(runtimeq7Link* link);
void do_CommitTransaction(runtimeq7Link* link);
void do_RollBackTransaction(runtimeq7Link* link);
void do_InTransaction(runtimeq7Link* link);
void do_PauseTransaction(runtimeq7Link* link);
void do_ResumeTransaction(runtimeq7Link* link);
void do_CurrentTransActive(runtimeq7Link* link);
void do_TransactionLevel(runtimeq7Link* link);
void do_TruncateTable(runtimeq7Link* link);
void do_setindex(runtimeq7Link* link);
void do_CreateIndex(runtimeq7Link* link);
void do_DropIndex(runtimeq7Link* link);

}  // namespace q7
