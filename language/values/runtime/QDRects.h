// Rectangle and point arithmetic on 16-bit coordinates, as the legacy drawing library
// does it. All arithmetic is done in 16 bits and wraps (defined: computed in 32 bits,
// then the low 16 bits kept).
#pragma once

#include <cstdint>

namespace q7 {

struct Rect {
  int16_t top, left, bottom, right;
  bool operator==(const Rect&) const = default;
};

struct Point {
  int16_t v, h;
};

void QDSetRect(Rect* r, int16_t left, int16_t top, int16_t right, int16_t bottom);
void QDOffsetRect(Rect* r, int16_t dh, int16_t dv);
// When the inset makes the rectangle inverted, all four sides become 0.
void QDInsetRect(Rect* r, int16_t dh, int16_t dv);
// True when the intersection is not empty; result (when given) gets it, else zeros.
bool QDSectRect(const Rect* a, const Rect* b, Rect* result);
void QDUnionRect(const Rect* a, const Rect* b, Rect* result);
bool QDEqualRect(const Rect* a, const Rect* b);
bool QDPtInRect(Point p, const Rect* r);
bool QDEmptyRect(const Rect* r);
void QDPt2Rect(Point p, Point q, Rect* result);
// Frees a legacy picture kept in a relocatable block.
void QDKillPicture(char** picture);

}  // namespace q7
