#include "language/values/pointers/PointerRecord.h"

#include <algorithm>

namespace q7 {

void PointerRecordView::SetVariable(uint8_t scope, const uint8_t* name, sLONG index, uint32_t owner) {
  Clear();
  fBytes[0] = 1;
  fBytes[1] = scope;
  uint8_t length = std::min<uint8_t>(name[0], kLegacyPointerNameMax);
  fBytes[2] = length;
  std::memcpy(fBytes + 3, name + 1, length);
  StorePacked(fBytes + 34, index);
  StorePacked(fBytes + 38, owner);
}

void PointerRecordView::SetField(sWORD table, sWORD field, sWORD pathLength, const sWORD* path) {
  Clear();
  StorePacked(fBytes + 2, field);
  StorePacked(fBytes + 4, table);
  sWORD n = std::clamp<sWORD>(pathLength, 0, kPointerPathMax);
  StorePacked(fBytes + 6, n);
  for (int i = 0; i < n && path; ++i) StorePacked(fBytes + 8 + 2 * i, path[i]);
}

bool IsPointerNull(const void* record) {
  if (!record) return true;
  PointerRecordView r{const_cast<uint8_t*>(static_cast<const uint8_t*>(record))};
  if (r.IsVariable()) return r.GetName()[0] == 0;
  return r.GetTable() == 0 && r.GetField() == 0;
}

}  // namespace q7
