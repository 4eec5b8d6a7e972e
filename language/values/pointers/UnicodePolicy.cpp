#include "language/values/pointers/UnicodePolicy.h"

#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"

namespace q7 {

bool ConformToUnicodePolicy(champvar& cv, bool unicode, bool handOver) {
  uint8_t kind = cv.GetKind();
  uint8_t target;
  if (unicode && (kind == kCV_String || kind == kCV_Text || kind == kCV_StrFix)) target = kCV_Unicode;
  else if (!unicode && kind == kCV_Unicode) target = kCV_Text;
  else return false;
  champvar converted;
  if (!copycv_adjustetype_uninitialized(cv, converted, target, 0, 0)) return false;
  if (handOver) effcv(cv);
  copy2cv(converted, cv);
  return true;
}

}  // namespace q7
