#include "language/values/runtime/QDRects.h"

#include <algorithm>

#include "language/values/runtime/MacHandles.h"

namespace q7 {

namespace {
int16_t _Add(int16_t a, int32_t b) { return int16_t(uint16_t(uint32_t(int32_t(a) + b))); }
}  // namespace

void QDSetRect(Rect* r, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  *r = Rect{top, left, bottom, right};
}

void QDOffsetRect(Rect* r, int16_t dh, int16_t dv) {
  r->left = _Add(r->left, dh);
  r->right = _Add(r->right, dh);
  r->top = _Add(r->top, dv);
  r->bottom = _Add(r->bottom, dv);
}

void QDInsetRect(Rect* r, int16_t dh, int16_t dv) {
  r->left = _Add(r->left, dh);
  r->right = _Add(r->right, -int32_t(dh));
  r->top = _Add(r->top, dv);
  r->bottom = _Add(r->bottom, -int32_t(dv));
  if (r->right < r->left || r->bottom < r->top) *r = Rect{0, 0, 0, 0};
}

bool QDSectRect(const Rect* a, const Rect* b, Rect* result) {
  Rect c{0, 0, 0, 0};
  bool answer = false;
  if (a->top < b->bottom && a->bottom > b->top && a->left < b->right && a->right > b->left) {
    Rect cand{std::max(a->top, b->top), std::max(a->left, b->left), std::min(a->bottom, b->bottom),
              std::min(a->right, b->right)};
    answer = cand.top < cand.bottom && cand.left < cand.right;
    if (answer) c = cand;
  }
  if (result) *result = c;
  return answer;
}

void QDUnionRect(const Rect* a, const Rect* b, Rect* result) {
  *result = Rect{std::min(a->top, b->top), std::min(a->left, b->left), std::max(a->bottom, b->bottom),
                 std::max(a->right, b->right)};
}

bool QDEqualRect(const Rect* a, const Rect* b) { return *a == *b; }

bool QDPtInRect(Point p, const Rect* r) { return r->top <= p.v && p.v < r->bottom && r->left <= p.h && p.h < r->right; }

bool QDEmptyRect(const Rect* r) { return r->bottom <= r->top || r->right <= r->left; }

void QDPt2Rect(Point p, Point q, Rect* result) {
  *result = Rect{std::min(p.v, q.v), std::min(p.h, q.h), std::max(p.v, q.v), std::max(p.h, q.h)};
}

void QDKillPicture(char** picture) { effhandle(picture); }

}  // namespace q7
