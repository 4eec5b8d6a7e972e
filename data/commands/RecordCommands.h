// The commands that work on one table's selection and current record in the calling
// process: counts, record numbers and state flags, moving through the selection, creating,
// saving and deleting, the record stack, going to a record, read-only state, old and null
// values, and who holds a record's lock.
#pragma once

#include "language/engine/context/RuntimeLink.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

void do_RecordsInSelection(runtimeq7Link* link);
void do_RecordsInTable(runtimeq7Link* link);
void do_recnum(runtimeq7Link* link);
void do_TableFlags(runtimeq7Link* link);
void do_readonlystate(runtimeq7Link* link);
void do_SetReadOnly(runtimeq7Link* link);
void do_IsFiedModified(runtimeq7Link* link);
void do_ancien(runtimeq7Link* link);
void do_IsFieldNull(runtimeq7Link* link);
void do_SetFieldToNull(runtimeq7Link* link);
void do_wholockedrec(runtimeq7Link* link);
void do_general(runtimeq7Link* link);
void do_gotorec(runtimeq7Link* link);

// The name of a user of the running database by its id, installed by the database layer
// (its security manager); without one the lock holder's user name is empty.
using UserNameFinder = bool (*)(vkit::sLONG userID, vkit::VString& outName);
void SetUserNameFinder(UserNameFinder finder);

}  // namespace q7
