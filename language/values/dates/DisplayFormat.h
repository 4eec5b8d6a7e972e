// The display format record of a form object: a standard format (tag 4) or a legacy
// one-byte code (tag 1) that older forms still hold.
#pragma once

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

struct FormatRecord {
  vkit::uBYTE fTag = 4;          // 4 standard format, 1 legacy code
  vkit::uBYTE fLegacyCode = 0;   // 0 in the standard form
  vkit::uBYTE fBlankIfNull = 0;
  vkit::uBYTE fFormat = 0;       // format number
  vkit::uBYTE fKind = 0;         // value kind the format applies to: 4 date, 11 time, 3 picture
};
static_assert(sizeof(FormatRecord) == 5);

// Rewrites a legacy record as a standard one and fits it to a value kind; 1 when the
// record is (now) standard, 0 otherwise (null record, unknown tag, code above 31).
short updateFormat(FormatRecord* record, vkit::sLONG kind);

}  // namespace q7
