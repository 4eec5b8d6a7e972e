#include "language/engine/interpreter/ConstantCells.h"

#include "language/code/tokens/ExtendedReal.h"

namespace q7 {

bool ScalarConstantToCell(const champoper* t, champvar& out) {
  switch (t->GetSubtype()) {
    case kCV_Real: {
      double d;
      Convert10To8(t->fBytes + 4, &d);
      out.fKind = kCV_Real;
      out.SetReal(d);
      return true;
    }
    case kCV_Date: {
      datum d;
      d.day = t->Get<short>(4);
      d.month = t->Get<short>(6);
      d.year = t->Get<short>(8);
      out.fKind = kCV_Date;
      out.SetDate(d);
      return true;
    }
    case kCV_Long: case kCV_Time:
      out.fKind = t->GetSubtype();
      out.SetLong(t->Get<sLONG>(4));
      return true;
    case kCV_Long8:
      out.fKind = kCV_Long8;
      out.SetLong8(t->Get<sLONG8>(4));
      return true;
    default:
      return false;
  }
}

}  // namespace q7
