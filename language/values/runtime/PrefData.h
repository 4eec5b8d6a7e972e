// Preference records: raw bytes kept as typed resources (four-character type, 16-bit ID)
// of the open structure. Results: 0; -1 no container (or, storing into the current one,
// the server connection is lost); -2 no such record; -3 the record is shorter than asked
// (nothing copied) or the size is negative; -4 the container refused to store.
#pragma once

#include "database/CPseudoResContainer.h"

namespace q7 {

int GetPrefData(const CPseudoResContainer* container, vkit::OsType type, int id, void* buffer, unsigned long size);
// On the current container of the resource manager.
int GetPrefData(vkit::OsType type, short id, void* buffer, int size);
int SetPrefData(CPseudoResContainer* container, vkit::OsType type, int id, const void* data, unsigned long size);
int SetPrefData(vkit::OsType type, short id, const void* data, int size);

// The 32-bit value of a 4-byte record, or the default when it cannot be read.
int32_t GetPrefLong(vkit::OsType type, short id, int32_t defaultValue);
int SetPrefLong(vkit::OsType type, short id, int32_t value);
// A record holding a Pascal string (pascalText has room for 256 bytes); on failure the
// string is emptied and the error returned.
int GetPrefPString(vkit::OsType type, short id, unsigned char* pascalText);

}  // namespace q7
