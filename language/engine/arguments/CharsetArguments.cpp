#include "language/engine/arguments/CharsetArguments.h"

#include "language/engine/arguments/ArgumentReaders.h"
#include "language/values/cell/ValueCell.h"
#include "platform/bedrock/text/VTextConverters.h"

namespace q7 {

vkit::CharSet GetCharsetParameter(runtimeq7Link* link, sLONG n) {
  if (!IsNumericalKind(GetParamKind(link, n))) {
    vkit::VString name;
    GetStringParam(link, n, name);
    return vkit::VTextConverters::GetCharSetFromName(name);
  }
  const sLONG number = GetLongParam(link, n);
  const vkit::CharSet byMIB = vkit::VTextConverters::GetCharSetFromMIBEnum(number);
  if (byMIB != vkit::VTC_UNKNOWN) return byMIB;
  const sLONG mib = vkit::VTextConverters::GetMIBEnumFromCharSet(vkit::CharSet(number));
  if (mib != 0) return vkit::VTextConverters::GetCharSetFromMIBEnum(mib);
  return vkit::CharSet(number);
}

sLONG GetBOMSizeIfUnicodeAndAdjustCharSet(vkit::CharSet& ioCharSet, const void* bytes, sLONG length) {
  switch (ioCharSet) {
    case vkit::VTC_UTF_16_BIGENDIAN:
    case vkit::VTC_UTF_16_SMALLENDIAN:
    case vkit::VTC_UTF_32_BIGENDIAN:
    case vkit::VTC_UTF_32_SMALLENDIAN:
    case vkit::VTC_UTF_8: break;
    default: return 0;
  }
  if (!bytes || length <= 0) return 0;
  vkit::VSize size = 0;
  vkit::CharSet named = vkit::VTC_UNKNOWN;
  if (!vkit::VTextConverters::ParseBOM(bytes, vkit::VSize(length), size, named)) return 0;
  ioCharSet = named;
  return sLONG(size);
}

sLONG GetCarriageReturnModeParameter(runtimeq7Link* link, sLONG n) {
  switch (GetLongParam(link, n)) {
    case 1: return 3;
    case 2: return 2;
    case 3: return 3;
    case 4: return 4;
    default: return 1;
  }
}

}  // namespace q7
