// Pictures: null handling, empty pictures and moves of a picture's drawing origin. The
// picture layer keeps encoded data only (no decoder, no transformation matrix yet), so
// compositions of two pictures are refused and scalings keep the picture as it is.
#include <cmath>

#include "language/engine/operators/OperatorParts.h"
#include "platform/pigment/VPicture.h"

namespace q7 {

namespace {

void _SetPicture(champvar& res, vkit::VPicture* p) {
  res.fKind = kCV_Picture;
  res.fFlag = 0;
  res.SetPicture(p);
}

bool _IsNullPicture(const champvar& cv) { return !cv.GetPicture() || cv.GetPicture()->IsEmpty(); }

}  // namespace

sWORD OperPictures(const champvar& left, const champvar& right, uint8_t op, champvar& result) {
  switch (op) {
    case kOpPlus:
    case kOpDivide:
    case kOpAnd: {
      const bool ln = _IsNullPicture(left), rn = _IsNullPicture(right);
      if (ln && rn) { _SetPicture(result, nullptr); return 0; }
      if (ln || rn) {
        _SetPicture(result, new vkit::VPicture(*(ln ? right : left).GetPicture()));
        return 0;
      }
      return kOperPictureRefused;  // composing two pictures needs the picture codecs
    }
    case kOpOr:
      // The difference needs both pictures prepared for display, which the picture
      // layer cannot do yet: that is the "cannot be prepared" case, a null picture.
      _SetPicture(result, nullptr);
      return 0;
    default: return kOperPictureRefused;
  }
}

sWORD OperPictureNumber(const champvar& picture, Real n, uint8_t op, champvar& result) {
  switch (op) {
    case kOpPlus: case kOpMinus: case kOpDivide: case kOpTimes: case kOpStarPlus: case kOpStarSlash: break;
    default: return kOperKindsRefused;
  }
  const vkit::VPicture* p = picture.GetPicture();
  if (!p) { _SetPicture(result, nullptr); return 0; }
  if (op == kOpTimes && n == 0) { _SetPicture(result, new vkit::VPicture()); return 0; }
  auto* out = new vkit::VPicture();
  out->FromVPicture_Retain(*p);
  vkit::VPictureDrawSettings s = out->GetSettings();
  const sLONG d = sLONG(std::lround(n));
  if (op == kOpPlus) s.fOffsetH += d;
  else if (op == kOpMinus) s.fOffsetH -= d;
  else if (op == kOpDivide) s.fOffsetV += d;
  out->SetSettings(s);
  _SetPicture(result, out);
  return 0;
}

sWORD OperPictureText(const champvar&, const champvar&, uint8_t op, champvar& result, const VOperatorEnvironment&) {
  if (op != kOpModulo) return kOperNumericRefused;
  // The picture layer keeps no keywords yet: no word is ever found.
  SetBooleanCV(result, false);
  return 0;
}

}  // namespace q7
