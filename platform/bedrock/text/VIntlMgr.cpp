// International settings on ICU: locale data for separators and date and time patterns,
// LCID <-> locale conversions for dialect codes.
#include "platform/bedrock/text/VIntlMgr.h"

#include "platform/bedrock/time/VTime.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/unorm2.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>

namespace vkit {

namespace {

constexpr DialectCode kLanguageMask = 0x3FF;
constexpr DialectCode kSubLangDefault = 0x0400;
constexpr DialectCode kInvariantLanguage = 0x007F;

std::atomic<VIntlMgr*> gDefaultMgr{nullptr};
std::mutex gDefaultMutex;
std::vector<VRefPtr<VIntlMgr>>* gDefaultMgrs = nullptr;  // every default ever set, kept alive

VString FromICU(const UChar* p, int32_t n) { return VString(reinterpret_cast<const UniChar*>(p), n); }

struct DateFormatCloser {
  void operator()(UDateFormat* f) const { udat_close(f); }
};

VString DatePattern(const std::string& locale, UDateFormatStyle dateStyle, UDateFormatStyle timeStyle) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UDateFormat, DateFormatCloser> fmt(
      udat_open(timeStyle, dateStyle, locale.c_str(), nullptr, 0, nullptr, 0, &status));
  if (U_FAILURE(status)) return VString();
  UChar buf[128];
  int32_t n = udat_toPattern(fmt.get(), false, buf, 128, &status);
  if (U_FAILURE(status) || n > 128) return VString();
  return FromICU(buf, n);
}

bool IsPatternLetter(UniChar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The first run of non-letter characters after the field starting with one of the letters.
VString SeparatorAfter(const VString& pattern, std::u16string_view fieldLetters) {
  const auto& s = pattern.Std();
  size_t i = s.find_first_of(fieldLetters);
  if (i == std::u16string::npos) return VString();
  while (i < s.size() && IsPatternLetter(s[i])) ++i;
  size_t j = i;
  while (j < s.size() && !IsPatternLetter(s[j]) && s[j] != '\'') ++j;
  VString sep(std::u16string(s.substr(i, j - i)));
  sep.TrimeSpaces();
  return sep;
}

EDateOrder DateOrderOf(const VString& pattern) {
  const auto& s = pattern.Std();
  size_t d = s.find(u'd'), m = s.find_first_of(u"ML"), y = s.find_first_of(u"yU");
  if (d == std::u16string::npos || m == std::u16string::npos || y == std::u16string::npos) return DO_MONTH_DAY_YEAR;
  if (m < d && d < y) return DO_MONTH_DAY_YEAR;
  if (d < m && m < y) return DO_DAY_MONTH_YEAR;
  if (y < m && m < d) return DO_YEAR_MONTH_DAY;
  if (m < y && y < d) return DO_MONTH_YEAR_DAY;
  if (d < y && y < m) return DO_DAY_YEAR_MONTH;
  return DO_YEAR_DAY_MONTH;
}

// The locale id of an LCID, or empty.
std::string LocaleForLCID(DialectCode dialect) {
  if (dialect == 0 || dialect > 0xFFFF) return std::string();
  char buf[ULOC_FULLNAME_CAPACITY];
  UErrorCode status = U_ZERO_ERROR;
  int32_t n = uloc_getLocaleForLCID(dialect, buf, sizeof buf, &status);
  if (U_FAILURE(status) || n <= 0 || n >= int32_t(sizeof buf)) return std::string();
  return std::string(buf, size_t(n));
}

DialectCode LCIDForLocale(const char* locale) { return locale && *locale ? uloc_getLCID(locale) : 0; }

DialectCode UserDialect() {
  DialectCode d = LCIDForLocale(uloc_getDefault());
  if (d == kInvariantLanguage) return DC_ENGLISH_US;  // the C locale: its POSIX collation is binary
  if (d != 0 && (d & ~kLanguageMask) == 0) d |= kSubLangDefault;
  return (d != 0 && !LocaleForLCID(d).empty()) ? d : DC_ENGLISH_US;
}

}  // namespace

// --- creation

VIntlMgr::VIntlMgr(DialectCode collatorDialect, DialectCode formatDialect, uLONG options)
    : fDialect(collatorDialect), fFormatDialect(formatDialect), fOptions(options) {}

VIntlMgr* VIntlMgr::Create(DialectCode dialect, uLONG options) { return Create(dialect, dialect, options); }

VIntlMgr* VIntlMgr::Create(DialectCode collatorDialect, DialectCode formatDialect, uLONG options) {
  auto* mgr = new VIntlMgr(ResolveDialectCode(collatorDialect), ResolveDialectCode(formatDialect), options);
  if (!mgr->_Init()) {
    mgr->Release();
    return nullptr;
  }
  return mgr;
}

VIntlMgr* VIntlMgr::Clone() const { return Create(fDialect, fFormatDialect, fOptions); }

bool VIntlMgr::_Init() {
  fCollator.Adopt(VCollator::Create(GetICULocaleName(fDialect).c_str(), fOptions));
  if (!fCollator) return false;
  fLocale = GetICULocaleName(fFormatDialect);

  UErrorCode status = U_ZERO_ERROR;
  UNumberFormat* nf = unum_open(UNUM_DECIMAL, nullptr, 0, fLocale.c_str(), nullptr, &status);
  if (U_SUCCESS(status)) {
    UChar buf[16];
    int32_t n = unum_getSymbol(nf, UNUM_DECIMAL_SEPARATOR_SYMBOL, buf, 16, &status);
    if (U_SUCCESS(status) && n > 0 && n <= 16) fDecimalSeparator = FromICU(buf, n);
    status = U_ZERO_ERROR;
    n = unum_getSymbol(nf, UNUM_GROUPING_SEPARATOR_SYMBOL, buf, 16, &status);
    if (U_SUCCESS(status) && n > 0 && n <= 16) fThousandsSeparator = FromICU(buf, n);
  }
  if (nf) unum_close(nf);
  return true;
}

void VIntlMgr::_ReadDates() const {
  DateConventions& d = fDates;
  d.fShortDatePattern = DatePattern(fLocale, UDAT_SHORT, UDAT_NONE);
  d.fMediumDatePattern = DatePattern(fLocale, UDAT_MEDIUM, UDAT_NONE);
  d.fLongDatePattern = DatePattern(fLocale, UDAT_LONG, UDAT_NONE);
  d.fShortTimePattern = DatePattern(fLocale, UDAT_NONE, UDAT_SHORT);
  d.fMediumTimePattern = DatePattern(fLocale, UDAT_NONE, UDAT_MEDIUM);
  d.fLongTimePattern = DatePattern(fLocale, UDAT_NONE, UDAT_LONG);
  d.fDateOrder = DateOrderOf(d.fShortDatePattern);
  VString sep = SeparatorAfter(d.fShortDatePattern, u"dMLyU");
  if (!sep.IsEmpty()) d.fDateSeparator = sep;
  sep = SeparatorAfter(d.fMediumTimePattern, u"Hhk");
  if (!sep.IsEmpty()) d.fTimeSeparator = sep;

  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UDateFormat, DateFormatCloser> df(
      udat_open(UDAT_SHORT, UDAT_NONE, fLocale.c_str(), nullptr, 0, nullptr, 0, &status));
  if (U_SUCCESS(status)) {
    UChar buf[32];
    int32_t n = udat_getSymbols(df.get(), UDAT_AM_PMS, 0, buf, 32, &status);
    if (U_SUCCESS(status) && n > 0 && n <= 32) d.fAM = FromICU(buf, n);
    status = U_ZERO_ERROR;
    n = udat_getSymbols(df.get(), UDAT_AM_PMS, 1, buf, 32, &status);
    if (U_SUCCESS(status) && n > 0 && n <= 32) d.fPM = FromICU(buf, n);
  }
}

VIntlMgr* VIntlMgr::GetDefaultMgr() {
  VIntlMgr* mgr = gDefaultMgr.load(std::memory_order_acquire);
  if (mgr) return mgr;
  VIntlMgr* created = Create(DC_USER, COL_ICU);
  if (!created) created = Create(DC_ENGLISH_US, COL_ICU);
  if (!created) std::abort();  // ICU's root data is missing: nothing can compare texts
  std::lock_guard<std::mutex> lock(gDefaultMutex);
  mgr = gDefaultMgr.load(std::memory_order_acquire);
  if (mgr) {  // another thread was first
    created->Release();
    return mgr;
  }
  if (!gDefaultMgrs) gDefaultMgrs = new std::vector<VRefPtr<VIntlMgr>>();
  gDefaultMgrs->push_back(AdoptRef(created));
  gDefaultMgr.store(created, std::memory_order_release);
  return created;
}

void VIntlMgr::SetDefaultMgr(VIntlMgr* mgr) {
  if (!mgr) return;
  std::lock_guard<std::mutex> lock(gDefaultMutex);
  if (!gDefaultMgrs) gDefaultMgrs = new std::vector<VRefPtr<VIntlMgr>>();
  gDefaultMgrs->push_back(VRefPtr<VIntlMgr>(mgr));
  gDefaultMgr.store(mgr, std::memory_order_release);
}

// --- dates and times

void VIntlMgr::FormatDateTimeWithPattern(const VTime& time, const VString& pattern, VString& outText,
                                         bool useUTC) const {
  outText.Clear();
  if (time.IsNull()) return;
  // ICU formats in its own zone database; the toolbox's local time follows the C library.
  // Formatting the wanted fields as UTC fields keeps both in agreement.
  sWORD y, mo, d, h, mi, s, ms;
  if (useUTC)
    time.GetUTCTime(y, mo, d, h, mi, s, ms);
  else
    time.GetLocalTime(y, mo, d, h, mi, s, ms);
  VTime fields;
  if (!fields.FromUTCTime(y, mo, d, h, mi, s, ms)) return;
  const UDate date = UDate(fields.GetUnixMilliseconds());
  UErrorCode status = U_ZERO_ERROR;
  static const UChar kUTC[] = u"UTC";
  std::unique_ptr<UDateFormat, DateFormatCloser> fmt(
      udat_open(UDAT_PATTERN, UDAT_PATTERN, fLocale.c_str(), kUTC, 3,
                reinterpret_cast<const UChar*>(pattern.GetCPointer()), pattern.GetLength(), &status));
  if (U_FAILURE(status)) return;
  UChar buf[256];
  int32_t n = udat_format(fmt.get(), date, buf, 256, nullptr, &status);
  if (U_SUCCESS(status) && n <= 256) outText = FromICU(buf, n);
}

void VIntlMgr::FormatDate(const VTime& time, VString& outText, EDateTimeFormat format, bool useUTC) const {
  const DateConventions& d = _Dates();
  const VString& pattern =
      format == DTF_LONG ? d.fLongDatePattern : (format == DTF_MEDIUM ? d.fMediumDatePattern : d.fShortDatePattern);
  FormatDateTimeWithPattern(time, pattern, outText, useUTC);
}

void VIntlMgr::FormatTime(const VTime& time, VString& outText, EDateTimeFormat format, bool useUTC) const {
  const DateConventions& d = _Dates();
  const VString& pattern =
      format == DTF_LONG ? d.fLongTimePattern : (format == DTF_MEDIUM ? d.fMediumTimePattern : d.fShortTimePattern);
  FormatDateTimeWithPattern(time, pattern, outText, useUTC);
}

// --- case

void VIntlMgr::ToUpperLowerCase(VString& text, bool upper, bool keepDiacritics) const {
  if (!keepDiacritics) {
    // Decompose, drop the combining marks, recompose.
    text.Decompose();
    auto& s = text.StdForModify();
    s.erase(std::remove_if(s.begin(), s.end(), [](UniChar c) { return u_charType(c) == U_NON_SPACING_MARK; }),
            s.end());
    text.Compose();
  }
  if (text.IsEmpty()) return;
  const auto* src = reinterpret_cast<const UChar*>(text.GetCPointer());
  int32_t len = text.GetLength();
  std::u16string out(size_t(len) + 8, u'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    auto* dst = reinterpret_cast<UChar*>(out.data());
    int32_t n = upper ? u_strToUpper(dst, int32_t(out.size()), src, len, fLocale.c_str(), &status)
                      : u_strToLower(dst, int32_t(out.size()), src, len, fLocale.c_str(), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(size_t(n), u'\0');
      continue;
    }
    if (U_FAILURE(status)) return;
    out.resize(size_t(n));
    text.StdForModify() = std::move(out);
    return;
  }
}

bool VIntlMgr::IsDigit(UniChar c) { return u_isdigit(c); }

sLONG VIntlMgr::CharDigitValue(UniChar c) { return u_charDigitValue(c); }

// --- dialect codes

DialectCode VIntlMgr::ResolveDialectCode(DialectCode dialect) {
  if (dialect == DC_SYSTEM || dialect == DC_USER || dialect == DC_NONE) return UserDialect();
  if ((dialect & ~kLanguageMask) == 0) dialect |= kSubLangDefault;
  return LocaleForLCID(dialect).empty() ? DC_ENGLISH_US : dialect;
}

bool VIntlMgr::GetDialectCodeWithRFC3066BisLanguageCode(const VString& tag, DialectCode& outDialect,
                                                        bool allowLanguageOnly, bool exactMatchOnly) {
  std::string t = tag.ToUTF8();
  std::replace(t.begin(), t.end(), '_', '-');
  if (t.empty() || t.size() > 64) return false;
  char locale[ULOC_FULLNAME_CAPACITY];
  UErrorCode status = U_ZERO_ERROR;
  int32_t parsed = 0;
  int32_t n = uloc_forLanguageTag(t.c_str(), locale, sizeof locale, &parsed, &status);
  if (U_FAILURE(status) || n <= 0 || n >= int32_t(sizeof locale) || parsed != int32_t(t.size())) return false;

  char language[ULOC_LANG_CAPACITY];
  status = U_ZERO_ERROR;
  int32_t langLen = uloc_getLanguage(locale, language, sizeof language, &status);
  if (U_FAILURE(status) || langLen <= 0 || langLen >= int32_t(sizeof language)) return false;
  bool languageOnly = std::string_view(locale) == std::string_view(language, size_t(langLen));

  DialectCode d = LCIDForLocale(locale);
  if (d != 0 && !languageOnly && (d & ~kLanguageMask) != 0) {
    outDialect = d;
    return true;
  }
  if (languageOnly) {
    if (!allowLanguageOnly || d == 0) return false;
    outDialect = ResolveDialectCode(d);
    return true;
  }
  if (exactMatchOnly) return false;
  // "zh-Hans" and other tags without region: the likely full form.
  char likely[ULOC_FULLNAME_CAPACITY];
  status = U_ZERO_ERROR;
  n = uloc_addLikelySubtags(locale, likely, sizeof likely, &status);
  if (U_SUCCESS(status) && n > 0 && n < int32_t(sizeof likely)) {
    d = LCIDForLocale(likely);
    if (d != 0 && (d & ~kLanguageMask) != 0) {
      outDialect = d;
      return true;
    }
  }
  // Unknown region: the language's primary dialect.
  d = LCIDForLocale(std::string(language, size_t(langLen)).c_str());
  if (d == 0) return false;
  outDialect = ResolveDialectCode(d);
  return true;
}

bool VIntlMgr::GetRFC3066BisLanguageCodeWithDialectCode(DialectCode dialect, VString& outTag, UniChar separator) {
  outTag.Clear();
  std::string locale = LocaleForLCID(dialect);
  if (locale.empty()) return false;
  // Drop keywords ("@collation=traditional"): the tag names the language and region only.
  locale = locale.substr(0, locale.find('@'));
  char tag[ULOC_FULLNAME_CAPACITY];
  UErrorCode status = U_ZERO_ERROR;
  int32_t n = uloc_toLanguageTag(locale.c_str(), tag, sizeof tag, true, &status);
  if (U_FAILURE(status) || n <= 0 || n >= int32_t(sizeof tag)) return false;
  outTag.FromUTF8(std::string_view(tag, size_t(n)));
  if (separator != '-') outTag.ExchangeRaw('-', separator);
  return true;
}

bool VIntlMgr::GetISOLanguageName(DialectCode dialect, VString& outName) {
  outName.Clear();
  std::string locale = LocaleForLCID(dialect);
  char buf[ULOC_LANG_CAPACITY];
  UErrorCode status = U_ZERO_ERROR;
  int32_t n = locale.empty() ? 0 : uloc_getLanguage(locale.c_str(), buf, sizeof buf, &status);
  if (U_FAILURE(status) || n <= 0 || n >= int32_t(sizeof buf)) return false;
  outName.FromUTF8(std::string_view(buf, size_t(n)));
  return true;
}

bool VIntlMgr::GetISOCountryName(DialectCode dialect, VString& outName) {
  outName.Clear();
  std::string locale = LocaleForLCID(dialect);
  char buf[ULOC_COUNTRY_CAPACITY];
  UErrorCode status = U_ZERO_ERROR;
  int32_t n = locale.empty() ? 0 : uloc_getCountry(locale.c_str(), buf, sizeof buf, &status);
  if (U_FAILURE(status) || n <= 0 || n >= int32_t(sizeof buf)) return false;
  outName.FromUTF8(std::string_view(buf, size_t(n)));
  return true;
}

std::string VIntlMgr::GetICULocaleName(DialectCode dialect) { return LocaleForLCID(dialect); }

sLONG VIntlMgr::DialectCodeToScriptCode(DialectCode dialect) {
  const DialectCode lang = dialect & kLanguageMask;
  const DialectCode sub = dialect >> 10;
  switch (lang) {
    case 0x11: return 1;                              // Japanese
    case 0x04: return (sub == 2 || sub == 4) ? 25 : 2;  // Chinese: simplified (CN, SG) or traditional
    case 0x12: return 3;                              // Korean
    case 0x01: case 0x29: case 0x20: return 4;        // Arabic, Persian, Urdu
    case 0x0D: return 5;                              // Hebrew
    case 0x08: return 6;                              // Greek
    case 0x19: case 0x22: case 0x23: case 0x02: case 0x2F: return 7;  // Cyrillic languages
    case 0x1A: return (sub == 3 || sub == 7) ? 7 : 29;  // Serbian in Cyrillic; Croatian, Serbian in Latin
    case 0x1E: return 21;                             // Thai
    case 0x05: case 0x15: case 0x0E: case 0x1B: case 0x24: case 0x25: case 0x26: case 0x27:
      return 29;                                      // Central European
    default: return 0;                                // Roman
  }
}

void VIntlMgr::GetDialectsHavingCollator(std::vector<DialectCode>& outDialects, std::vector<VString>* outNames) {
  outDialects.clear();
  if (outNames) outNames->clear();
  for (int32_t i = 0, n = ucol_countAvailable(); i < n; ++i) {
    const char* locale = ucol_getAvailable(i);
    DialectCode d = LCIDForLocale(locale);
    if (d == 0) continue;
    if ((d & ~kLanguageMask) == 0) d |= kSubLangDefault;
    if (LocaleForLCID(d).empty() || std::find(outDialects.begin(), outDialects.end(), d) != outDialects.end())
      continue;
    outDialects.push_back(d);
    if (outNames) {
      UChar buf[128];
      UErrorCode status = U_ZERO_ERROR;
      int32_t len = uloc_getDisplayName(LocaleForLCID(d).c_str(), "en", buf, 128, &status);
      outNames->push_back(U_SUCCESS(status) && len <= 128 ? FromICU(buf, len) : VString());
    }
  }
}

}  // namespace vkit
