#include "database/launch/LegacyPathRecords.h"

#include <cstring>

#include "language/values/runtime/PrefData.h"
#include "language/values/text/LegacyText.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr int kRecordSize = 255;

int GetPathRecord(OsType type, VString& outPath) {
  unsigned char record[kRecordSize + 1] = {};
  const int err = GetPrefData(type, 1, record, kRecordSize);
  if (err != 0) outPath.Clear();
  else outPath = MacPStringToVString(record);
  return err;
}

}  // namespace

int DataPref_GetLastBackupPath(VString& outPath) { return GetPathRecord(FourCC("LBKP"), outPath); }
int DataPref_GetBackupXMLPrefPath(VString& outPath) { return GetPathRecord(FourCC("BXPP"), outPath); }

int DataPref_SetBackupXMLPrefPath(const VString& path) {
  // A path longer than a record holds is cut by the conversion at 254 bytes.
  unsigned char record[kRecordSize + 1] = {};
  VStringToMacPString(path, record, kRecordSize);
  return SetPrefData(FourCC("BXPP"), 1, record, kRecordSize);
}

}  // namespace q7
