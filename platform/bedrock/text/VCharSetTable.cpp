#include "platform/bedrock/text/VCharSetTable.h"

namespace vkit {

namespace {

constexpr VCharSetInfo kCharSets[] = {
    {VTC_UTF_8, "UTF-8", 106, "UTF-8", true},
    {VTC_UTF_16_BIGENDIAN, "UTF-16BE", 1013, "UTF-16BE", false},
    {VTC_UTF_16_SMALLENDIAN, "UTF-16LE", 1014, "UTF-16LE", false},
    {VTC_UTF_32_BIGENDIAN, "UTF-32BE", 1018, "UTF-32BE", false},
    {VTC_UTF_32_SMALLENDIAN, "UTF-32LE", 1019, "UTF-32LE", false},
    {VTC_UTF_7, "UTF-7", 1012, "UTF-7", false},
    {VTC_US_ASCII, "US-ASCII", 3, "US-ASCII", false},
    {VTC_MacOSAnsi, "macintosh", 2027, "macintosh", true},
    {VTC_MacCentralEurRoman, "x-mac-ce", 0, "x-mac-ce", false},
    {VTC_MacCyrillic, "x-mac-cyrillic", 0, "x-mac-cyrillic", false},
    {VTC_MacGreek, "x-mac-greek", 0, "x-mac-greek", false},
    {VTC_MacTurkish, "x-mac-turkish", 0, "x-mac-turkish", false},
    {VTC_ISO_8859_1, "ISO-8859-1", 4, "ISO-8859-1", true},
    {VTC_ISO_8859_2, "ISO-8859-2", 5, "ISO-8859-2", true},
    {VTC_ISO_8859_3, "ISO-8859-3", 6, "ISO-8859-3", false},
    {VTC_ISO_8859_4, "ISO-8859-4", 7, "ISO-8859-4", false},
    {VTC_ISO_8859_5, "ISO-8859-5", 8, "ISO-8859-5", true},
    {VTC_ISO_8859_6, "ISO-8859-6", 9, "ISO-8859-6", false},
    {VTC_ISO_8859_7, "ISO-8859-7", 10, "ISO-8859-7", true},
    {VTC_ISO_8859_8, "ISO-8859-8", 11, "ISO-8859-8", false},
    {VTC_ISO_8859_9, "ISO-8859-9", 12, "ISO-8859-9", true},
    {VTC_ISO_8859_15, "ISO-8859-15", 111, "ISO-8859-15", true},
    {VTC_Win1250, "windows-1250", 2250, "windows-1250", true},
    {VTC_Win1251, "windows-1251", 2251, "windows-1251", true},
    {VTC_Win1252, "windows-1252", 2252, "windows-1252", true},
    {VTC_Win1253, "windows-1253", 2253, "windows-1253", false},
    {VTC_Win1254, "windows-1254", 2254, "windows-1254", false},
    {VTC_Win1255, "windows-1255", 2255, "windows-1255", false},
    {VTC_Win1256, "windows-1256", 2256, "windows-1256", false},
    {VTC_Win1257, "windows-1257", 2257, "windows-1257", false},
    {VTC_Win1258, "windows-1258", 2258, "windows-1258", false},
    {VTC_KOI8_R, "KOI8-R", 2084, "KOI8-R", true},
    {VTC_KOI8_U, "KOI8-U", 2088, "KOI8-U", false},
    {VTC_IBM437, "IBM437", 2011, "IBM437", false},
    {VTC_IBM850, "IBM850", 2009, "IBM850", false},
    {VTC_IBM852, "IBM852", 2010, "IBM852", false},
    {VTC_IBM866, "IBM866", 2086, "IBM866", false},
    {VTC_ShiftJIS, "Shift_JIS", 17, "Shift_JIS", true},
    {VTC_EUC_JP, "EUC-JP", 18, "EUC-JP", true},
    {VTC_ISO_2022_JP, "ISO-2022-JP", 39, "ISO-2022-JP", true},
    {VTC_EUC_KR, "EUC-KR", 38, "EUC-KR", true},
    {VTC_ISO_2022_KR, "ISO-2022-KR", 37, "ISO-2022-KR", false},
    {VTC_Big5, "Big5", 2026, "Big5", true},
    {VTC_Big5_HKSCS, "Big5-HKSCS", 2101, "Big5-HKSCS", false},
    {VTC_GB2312, "GB2312", 2025, "GB2312", true},
    {VTC_GBK, "GBK", 113, "GBK", false},
    {VTC_GB18030, "GB18030", 114, "GB18030", true},
    {VTC_HZ_GB_2312, "HZ-GB-2312", 2085, "HZ-GB-2312", false},
    {VTC_Win874, "windows-874", 2109, "windows-874", false},
    // Its own name, so that a setting saved with it reads back as this code.
    {VTC_DefaultTextExport, "ANSI", 0, "windows-1252", false},
};

}  // namespace

std::span<const VCharSetInfo> GetCharSetTable() { return kCharSets; }

const VCharSetInfo* FindCharSetInfo(CharSet charSet) {
  for (const auto& info : kCharSets)
    if (info.fCharSet == charSet) return &info;
  return nullptr;
}

}  // namespace vkit
