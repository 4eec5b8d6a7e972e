// Builders of populated cells for the value tests.
#pragma once

#include <string>

#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CCRecord.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/runtime/MacHandles.h"
#include "platform/pigment/VPicture.h"

namespace q7::test {

inline champvar Cell(uint8_t kind, sWORD length = 0) {
  champvar cv;
  std::memset(&cv, 0xAB, sizeof cv);  // garbage, as a fresh local would hold
  BuildEmptyCV(kind, length, cv);
  return cv;
}

inline champvar LongCell(sLONG v) {
  champvar cv = Cell(kCV_Long);
  cv.SetLong(v);
  return cv;
}

inline champvar RealCell(Real v) {
  champvar cv = Cell(kCV_Real);
  cv.SetReal(v);
  return cv;
}

inline champvar TextCell(const std::string& bytes) {
  champvar cv = Cell(kCV_Text);
  ccrecord r;
  ccrecord_FromConcat(bytes.data(), nullptr, sLONG(bytes.size()), 0, r);
  cv.SetText(r);
  return cv;
}

inline champvar StringCell(const std::string& bytes) {
  champvar cv = Cell(kCV_String);
  cv.PString()[0] = uint8_t(bytes.size());
  std::memcpy(cv.PString() + 1, bytes.data(), bytes.size());
  return cv;
}

inline champvar UnicodeCell(const char* utf8) {
  champvar cv;
  VStringToCV(vkit::VString(utf8), cv);
  return cv;
}

inline champvar BlobCell(const std::string& bytes) {
  champvar cv = Cell(kCV_Blob);
  char** h = nouvhandle(sLONG(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  cv.SetBlob(sLONG(bytes.size()), h);
  return cv;
}

inline champvar PictureCell(const std::string& bytes) {
  champvar cv = Cell(kCV_Picture);
  auto* p = new vkit::VPicture();
  p->EncapsulateBlob(bytes.data(), bytes.size());
  cv.SetPicture(p);
  return cv;
}

inline champvar ObjectCell() {
  champvar cv = Cell(kCV_Object);
  auto* o = new vkit::VJSONObject();
  o->SetProperty(vkit::VString("a"), vkit::VJSONValue(1.0));
  cv.SetObject(o);
  return cv;
}

inline champvar CollectionCell() {
  champvar cv = Cell(kCV_Collection);
  auto* a = new vkit::VJSONArray();
  auto* o = new vkit::VJSONObject();
  a->Push(vkit::VJSONValue(o));
  o->Release();
  cv.SetCollection(a);
  return cv;
}

inline std::string TextOf(const champvar& cv) {
  vkit::VString s;
  CVToString(cv, s);
  std::string out;
  for (auto c : s.View()) out += char(c);
  return out;
}

}  // namespace q7::test
