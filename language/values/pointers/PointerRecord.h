// The legacy pointer record of the plug-in interface (`pointeurrec`, 42 bytes, packed):
//   byte 0 kind (1 variable, 0 table or field), byte 1 scope;
//   variable: Pascal name (at most 31 bytes) @2, int32 element index @34, uint32 owner @38;
//   table or field: field @2, table @4, path length @6, five path steps @8..17.
#pragma once

#include <cstring>

#include "language/values/cell/ChampVar.h"

namespace q7 {

constexpr int kLegacyPointerNameMax = 31;
constexpr int kPointerPathMax = 5;

struct PointerRecordView {
  uint8_t* fBytes;

  bool IsVariable() const { return fBytes[0] == 1; }
  uint8_t GetScope() const { return fBytes[1]; }
  const uint8_t* GetName() const { return fBytes + 2; }
  sLONG GetIndex() const { return LoadPacked<sLONG>(fBytes + 34); }
  uint32_t GetOwner() const { return LoadPacked<uint32_t>(fBytes + 38); }
  sWORD GetField() const { return LoadPacked<sWORD>(fBytes + 2); }
  sWORD GetTable() const { return LoadPacked<sWORD>(fBytes + 4); }
  sWORD GetPathLength() const { return LoadPacked<sWORD>(fBytes + 6); }
  sWORD GetPathStep(int i) const { return LoadPacked<sWORD>(fBytes + 8 + 2 * i); }

  void Clear() { std::memset(fBytes, 0, kLegacyPointerRecordSize); }
  // name: a Pascal string of 1 to 31 bytes.
  void SetVariable(uint8_t scope, const uint8_t* name, sLONG index, uint32_t owner);
  void SetField(sWORD table, sWORD field, sWORD pathLength = 0, const sWORD* path = nullptr);
};

// The nil record: a field record of table 0 and field 0.
bool IsPointerNull(const void* record);

}  // namespace q7
