// The commands that describe the running database's structure to methods: table and field
// numbers, names and pointers, field, relation and table properties, the validity of table
// and field numbers, the virtual (user-visible) names, and whether the data is locked.
#pragma once

#include "language/engine/context/RuntimeLink.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

void do_countfiles(runtimeq7Link* link);
void do_file(runtimeq7Link* link);
void do_field(runtimeq7Link* link);
void do_fieldattribute(runtimeq7Link* link);
void do_getfieldentryattr(runtimeq7Link* link);
void do_getfieldrelattr(runtimeq7Link* link);
void do_gettableproperties(runtimeq7Link* link);
void do_IsTableNumberValid(runtimeq7Link* link);
void do_IsFieldNumberValid(runtimeq7Link* link);
void do_setfiletitles(runtimeq7Link* link);
void do_getfiletitles(runtimeq7Link* link);
void do_setfieldtitles(runtimeq7Link* link);
void do_getfieldtitles(runtimeq7Link* link);
void do_IsDatabaseLocked(runtimeq7Link* link);

// The name of a choice list by its id, installed by the layer that keeps the running
// database's choice lists; without one a field's choice list name is empty.
using ChoiceListNameFinder = bool (*)(vkit::sLONG listID, vkit::VString& outName);
void SetChoiceListNameFinder(ChoiceListNameFinder finder);

}  // namespace q7
