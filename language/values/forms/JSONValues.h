// Value cells to and from toolbox JSON values. Objects and collections are shared with
// the JSON value, never copied; dates travel as date-time texts of midnight, local or
// universal by the caller's local-dates flag; times as milliseconds.
#pragma once

#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/json/VJSONValue.h"

namespace q7 {

// null 255, false and true 6, string 2, number 1, object 38, array 42, otherwise 5.
uint8_t JSONTypeToQ7Kind(vkit::JSONType type);

// 0, -2 (the kind has no JSON form; the value unchanged), -3 (a text or array could not
// be built), -4 (no picture object could be made).
int CVToVJSONValue(const champvar& cv, vkit::VJSONValue& value, bool localDates, uint8_t* outKind = nullptr);

// Makes the (uninitialised) cell the value the JSON value stands for.
void VJSONValueToCV_uninitialized(const vkit::VJSONValue& value, champvar& cv);

// Converts into the cell's kind (an undefined cell takes the kind the JSON value
// decides). outDetached true: the cell's previous contents were replaced without being
// freed, and the caller frees its bit copy of them.
int VJSONValueToCV(const vkit::VJSONValue& value, champvar& cv, bool localDates, bool* outDetached = nullptr);

// The date-time text of midnight of the date, and the date of such a text.
vkit::VString DateToJSONText(const datum& date, bool localDates);
datum JSONTextToDate(const vkit::VString& text, bool localDates);

}  // namespace q7
