#include "language/values/dates/DisplayFormat.h"

namespace q7 {

using namespace vkit;

short updateFormat(FormatRecord* record, sLONG kind) {
  if (!record) return 0;
  if (record->fTag == 1) {
    uBYTE code = record->fLegacyCode;
    if (code > 31) return 0;
    if (code <= 8) {
      record->fFormat = code;  // dates; the working kind stays the caller's
      record->fKind = 4;
    } else if (code <= 15) {
      record->fFormat = code == 14 ? 8 : uBYTE(code - 8);
      record->fKind = 11;
      kind = 11;
    } else {
      record->fFormat = uBYTE(code - 16);
      record->fKind = 3;
      kind = 3;
    }
    record->fTag = 4;
    record->fLegacyCode = 0;
    record->fBlankIfNull = 0;
  } else if (record->fTag != 4 || record->fLegacyCode != 0) {
    return 0;
  }
  if ((kind == 3 || kind == 4 || kind == 11) && kind != record->fKind) {
    record->fKind = uBYTE(kind);
    if (kind == 11 && record->fFormat == 6) record->fFormat = 8;
  }
  return 1;
}

}  // namespace q7
