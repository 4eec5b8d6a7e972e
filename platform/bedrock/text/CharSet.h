// The toolbox's character-set codes. The numbers are stored in files and settings and
// passed by the language, so they never change:
//   0           unknown (no character set)
//   1 to 7      the Unicode encodings: 1 UTF-16 BE, 2 UTF-16 LE, 3 UTF-32 BE, 4 UTF-32 LE,
//               5 UTF-7, 7 UTF-8 (6 is not assigned)
//   8           US-ASCII
//   11 to 14    DOS code pages (IBM437, IBM850, IBM852, IBM866)
//   101 to 114  East Asian and Thai multi-byte sets
//   1000 to 1025 single-byte sets (Mac, ISO 8859, Windows, KOI8); the web server escapes
//               extended characters for the sets 1005 to 1019
//   -2          the silent default of the spreadsheet exports (Windows ANSI)
// Names and MIBenum numbers of each code are in the one table of VCharSetTable.cpp.
#pragma once

#include "platform/bedrock/kernel/VTypes.h"

namespace vkit {

enum CharSet : sLONG {
  VTC_UNKNOWN = 0,
  VTC_DefaultTextExport = -2,

  VTC_UTF_16_BIGENDIAN = 1,
  VTC_UTF_16_SMALLENDIAN = 2,
  VTC_UTF_32_BIGENDIAN = 3,
  VTC_UTF_32_SMALLENDIAN = 4,
  VTC_UTF_7 = 5,
  VTC_UTF_8 = 7,
  VTC_US_ASCII = 8,
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  VTC_UTF_16 = VTC_UTF_16_SMALLENDIAN,  // the machine's byte order
  VTC_UTF_32 = VTC_UTF_32_SMALLENDIAN,
#else
  VTC_UTF_16 = VTC_UTF_16_BIGENDIAN,
  VTC_UTF_32 = VTC_UTF_32_BIGENDIAN,
#endif

  VTC_IBM437 = 11,
  VTC_IBM850 = 12,
  VTC_IBM852 = 13,
  VTC_IBM866 = 14,

  VTC_EUC_JP = 101,
  VTC_ISO_2022_JP = 102,
  VTC_ShiftJIS = 103,
  VTC_Big5 = 105,
  VTC_Big5_HKSCS = 106,
  VTC_GB2312 = 107,
  VTC_GBK = 108,
  VTC_GB18030 = 109,
  VTC_HZ_GB_2312 = 110,
  VTC_EUC_KR = 111,
  VTC_ISO_2022_KR = 112,
  VTC_Win874 = 113,

  VTC_MacOSAnsi = 1000,  // Mac Roman
  VTC_MacCentralEurRoman = 1001,
  VTC_Win1252 = 1002,
  VTC_Win1250 = 1003,
  VTC_Win1251 = 1004,
  VTC_ISO_8859_1 = 1005,
  VTC_ISO_8859_2 = 1006,
  VTC_ISO_8859_3 = 1007,
  VTC_ISO_8859_4 = 1008,
  VTC_ISO_8859_5 = 1009,
  VTC_ISO_8859_6 = 1010,
  VTC_ISO_8859_7 = 1011,
  VTC_ISO_8859_8 = 1012,
  VTC_ISO_8859_9 = 1013,
  VTC_ISO_8859_15 = 1014,
  VTC_Win1253 = 1015,
  VTC_Win1254 = 1016,
  VTC_Win1255 = 1017,
  VTC_Win1256 = 1018,
  VTC_Win1257 = 1019,
  VTC_Win1258 = 1020,
  VTC_KOI8_R = 1021,
  VTC_KOI8_U = 1022,
  VTC_MacCyrillic = 1023,
  VTC_MacGreek = 1024,
  VTC_MacTurkish = 1025,
};

}  // namespace vkit
