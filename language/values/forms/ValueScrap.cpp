#include "language/values/forms/ValueScrap.h"

#include "language/values/arrays/ArrayStorage.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/forms/ValueDisplay.h"
#include "language/values/forms/ValueTexts.h"
#include "language/values/runtime/MacHandles.h"
#include "platform/pigment/VPicture.h"

namespace q7 {

namespace {

constexpr vkit::sLONG kSystemLineEndings = 3;

void PutCellText(const champvar& cv, sLONG index, unsigned flags, IQ7Pasteboard& scrap) {
  vkit::VString text;
  wChampVarToString(cv, index, text, flags, nullptr);
  scrap.PutText(text, kSystemLineEndings);
}

}  // namespace

void CopyChampVarToScrap(const champvar& cv, sLONG index, unsigned flags, IQ7Pasteboard& scrap) {
  bool whole = index == kWholeArray || index == kCurrentElementNumber;
  bool element = index >= 0 && index <= GetArraySize(cv);
  switch (cv.fKind) {
    case kCV_String: case kCV_Text: case kCV_StrFix: case kCV_Unicode:
      PutCellText(cv, index, flags & kShowQuotes, scrap);
      break;
    case kCV_Real: case kCV_Date: case kCV_Undefined: case kCV_Boolean: case kCV_Long: case kCV_Time:
    case kCV_LegacyPointer: case kCV_Long8: case kCV_Pointer:
      PutCellText(cv, index, flags, scrap);
      break;
    case kCV_ArrayReal: case kCV_ArrayShort: case kCV_ArrayLong: case kCV_ArrayDate:
    case kCV_ArrayLegacyPointer: case kCV_ArrayBoolean: case kCV_ArrayLong8: case kCV_ArrayTime:
    case kCV_ArrayPointer:
      if (whole || element) PutCellText(cv, index, flags, scrap);
      break;
    case kCV_LegacyPicture: case kCV_Picture:
      if (const vkit::VPicture* picture = cv.GetPicture()) scrap.PutPicture(*picture);
      break;
    case kCV_Array2D:
      if (whole) {
        PutCellText(cv, index, flags, scrap);
      } else if (element) {
        champvar row;
        bool owned = false;
        if (GetArrayCVElem(cv, index, -1, row, owned) == 0) CopyChampVarToScrap(row, kWholeArray, flags, scrap);
      }
      break;
    case kCV_ArrayText: case kCV_ArrayStrFix: case kCV_ArrayUnicode:
    case kCV_ArrayPicture: case kCV_ArrayBlob:
      if (whole) {
        PutCellText(cv, index, flags, scrap);
      } else if (element && cv.fKind == kCV_ArrayPicture) {
        champvar e;
        bool owned = false;
        if (GetArrayCVElem(cv, index, -1, e, owned) == 0 && e.GetPicture()) scrap.PutPicture(*e.GetPicture());
      } else if (element && cv.fKind != kCV_ArrayBlob) {
        PutCellText(cv, index, flags & kShowQuotes, scrap);
      }
      break;
    case kCV_Blob:
      if (index < 0) {
        char** block = cv.GetBlobBlock();
        if (!block) break;
        sLONG size = std::min<sLONG>(cv.GetBlobSize(), GetHandleSize(block));
        vkit::VString dump;
        EncodeAscii(*block, size, dump);
        scrap.PutText(dump, kSystemLineEndings);
      } else {
        PutCellText(cv, index, flags, scrap);
      }
      break;
    default: break;  // 16-bit integers, objects, collections and the rest put nothing
  }
}

}  // namespace q7
