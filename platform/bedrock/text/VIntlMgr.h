// International settings for one dialect: its collator, number and date conventions, case
// mapping, and the conversions between dialect codes and language tags.
// Dialect codes are Windows-style language identifiers (LCIDs): 1033 (0x0409) is en-US,
// 1036 (0x040C) fr-FR; the low 10 bits are the language, the bits above the region.
#pragma once

#include <mutex>
#include <vector>

#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VCollator.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {

using DialectCode = uLONG;

constexpr DialectCode DC_NONE = 0;
constexpr DialectCode DC_ENGLISH_US = 0x0409;
constexpr DialectCode DC_FRENCH = 0x040C;
constexpr DialectCode DC_JAPANESE = 0x0411;
constexpr DialectCode DC_SYSTEM = 0xFFFFFFFF;  // the system's dialect (-1)
constexpr DialectCode DC_USER = 0xFFFFFFFE;    // the user's dialect (-2); also "no dialect" for callers

// Order of the parts of a short date.
enum EDateOrder : sLONG {
  DO_MONTH_DAY_YEAR = 0,
  DO_DAY_MONTH_YEAR = 1,
  DO_YEAR_MONTH_DAY = 2,
  DO_MONTH_YEAR_DAY = 3,
  DO_DAY_YEAR_MONTH = 4,
  DO_YEAR_DAY_MONTH = 5,
};

enum EDateTimeFormat : sLONG { DTF_SHORT = 0, DTF_MEDIUM = 1, DTF_LONG = 2 };

class VTime;

class VIntlMgr final : public VRefCountedObject {
 public:
  // Settings for a dialect (resolved first) and collation options (ECollatorOptions);
  // nullptr when ICU has no collator for it. The caller owns the returned reference.
  static VIntlMgr* Create(DialectCode dialect, uLONG options = COL_ICU);
  // The legacy form: a dialect for the collator and one for the formats.
  static VIntlMgr* Create(DialectCode collatorDialect, DialectCode formatDialect, uLONG options);
  VIntlMgr* Clone() const;

  // The process default (made once from the user's locale, or set by SetDefaultMgr);
  // never null. Borrowed: callers do not release it.
  static VIntlMgr* GetDefaultMgr();
  // Makes mgr the process default (retained). Managers set before stay alive until exit, so
  // that a caller still holding the previous one is never left with a dead object.
  static void SetDefaultMgr(VIntlMgr* mgr);

  DialectCode GetDialectCode() const { return fDialect; }
  DialectCode GetFormatDialectCode() const { return fFormatDialect; }
  uLONG GetOptions() const { return fOptions; }
  VCollator* GetCollator() const { return fCollator.Get(); }
  UniChar GetWildChar() const { return fCollator->GetWildChar(); }

  // --- conventions of the format dialect
  const VString& GetDecimalSeparator() const { return fDecimalSeparator; }
  const VString& GetThousandsSeparator() const { return fThousandsSeparator; }
  const VString& GetDateSeparator() const { return _Dates().fDateSeparator; }
  const VString& GetTimeSeparator() const { return _Dates().fTimeSeparator; }
  EDateOrder GetDateOrder() const { return _Dates().fDateOrder; }
  // ICU date and time patterns ("M/d/yy", "h:mm a" ...).
  const VString& GetShortDatePattern() const { return _Dates().fShortDatePattern; }
  const VString& GetMediumDatePattern() const { return _Dates().fMediumDatePattern; }
  const VString& GetLongDatePattern() const { return _Dates().fLongDatePattern; }
  const VString& GetShortTimePattern() const { return _Dates().fShortTimePattern; }
  const VString& GetMediumTimePattern() const { return _Dates().fMediumTimePattern; }
  const VString& GetLongTimePattern() const { return _Dates().fLongTimePattern; }
  const VString& GetAMString() const { return _Dates().fAM; }
  const VString& GetPMString() const { return _Dates().fPM; }

  // --- dates and times as people read them, in the format dialect. The time's local
  // fields are shown, or its UTC fields when useUTC is true; a null time gives the
  // empty text.
  void FormatDate(const VTime& time, VString& outText, EDateTimeFormat format, bool useUTC = false) const;
  void FormatTime(const VTime& time, VString& outText, EDateTimeFormat format, bool useUTC = false) const;
  // An ICU date pattern ("MMMM d, y", "HH:mm").
  void FormatDateTimeWithPattern(const VTime& time, const VString& pattern, VString& outText,
                                 bool useUTC = false) const;

  // --- text services through the collator
  int CompareString(const VString& a, const VString& b, bool diacritical = false) const {
    return fCollator->CompareString(a, b, diacritical);
  }
  bool EqualString(const VString& a, const VString& b, bool diacritical = false) const {
    return fCollator->EqualString(a, b, diacritical);
  }
  int CompareString_Like(const VString& text, const VString& pattern, bool diacritical = false) const {
    return fCollator->CompareString_Like(text, pattern, diacritical);
  }
  bool EqualString_Like(const VString& text, const VString& pattern, bool diacritical = false) const {
    return fCollator->EqualString_Like(text, pattern, diacritical);
  }
  // Upper or lower case in the format dialect's rules; without diacritics also removes accents.
  void ToUpperLowerCase(VString& text, bool upper, bool keepDiacritics = true) const;

  // Decimal digits of any script.
  static bool IsDigit(UniChar c);
  static sLONG CharDigitValue(UniChar c);  // -1 when not a digit

  // --- dialect codes
  // DC_SYSTEM, DC_USER and DC_NONE become the user's dialect; a bare language (no region
  // bits) its primary dialect; an unknown code en-US.
  static DialectCode ResolveDialectCode(DialectCode dialect);
  // "fr-FR" -> 1036. exactMatchOnly false: a tag whose region is unknown falls back to its
  // language's primary dialect; allowLanguageOnly: a bare language ("fr") gives its primary
  // dialect. False (outDialect unchanged) when nothing fits.
  static bool GetDialectCodeWithRFC3066BisLanguageCode(const VString& tag, DialectCode& outDialect,
                                                       bool allowLanguageOnly = true, bool exactMatchOnly = false);
  // 1036 -> "fr-FR" (separator "-" or "_"); false and an empty text for an unknown code.
  static bool GetRFC3066BisLanguageCodeWithDialectCode(DialectCode dialect, VString& outTag,
                                                       UniChar separator = '-');
  static bool GetBCP47LanguageCode(DialectCode dialect, VString& outTag) {
    return GetRFC3066BisLanguageCodeWithDialectCode(dialect, outTag, '-');
  }
  // The user's languages, most preferred first, from LANGUAGE (a list separated by ":")
  // and then LANG ("fr_CA.UTF-8" counts as fr-CA); "C" and "POSIX" name no language;
  // duplicates are dropped.
  static void GetUserDialectCodes(std::vector<DialectCode>& outDialects);
  // The ISO 639 language ("fr") and ISO 3166 region ("FR") of a dialect.
  static bool GetISOLanguageName(DialectCode dialect, VString& outName);
  static bool GetISOCountryName(DialectCode dialect, VString& outName);
  // The ICU locale id of a dialect ("fr_FR"); empty when unknown.
  static std::string GetICULocaleName(DialectCode dialect);
  // The legacy Mac script of a dialect's language (0 Roman, 1 Japanese, 7 Cyrillic, ...).
  static sLONG DialectCodeToScriptCode(DialectCode dialect);
  // Dialects that have a collator of their own, with their names in English.
  static void GetDialectsHavingCollator(std::vector<DialectCode>& outDialects,
                                        std::vector<VString>* outNames = nullptr);

 protected:
  // Deletes through the complete type (g++ 12 misreads the base's delete at an offset).
  void DoOnRefCountZero() const override { delete this; }

 private:
  VIntlMgr(DialectCode collatorDialect, DialectCode formatDialect, uLONG options);
  bool _Init();

  DialectCode fDialect;
  DialectCode fFormatDialect;
  uLONG fOptions;
  std::string fLocale;
  VRefPtr<VCollator> fCollator;
  VString fDecimalSeparator{"."};
  VString fThousandsSeparator{","};
  // The format dialect's date and time conventions: read from ICU on first use (most
  // programs format no date, and reading them is a good part of a start).
  struct DateConventions {
    VString fDateSeparator{"/"};
    VString fTimeSeparator{":"};
    EDateOrder fDateOrder = DO_MONTH_DAY_YEAR;
    VString fShortDatePattern, fMediumDatePattern, fLongDatePattern;
    VString fShortTimePattern, fMediumTimePattern, fLongTimePattern;
    VString fAM{"AM"}, fPM{"PM"};
  };
  const DateConventions& _Dates() const {
    std::call_once(fDatesRead, [this] { _ReadDates(); });
    return fDates;
  }
  void _ReadDates() const;
  mutable std::once_flag fDatesRead;
  mutable DateConventions fDates;
};

}  // namespace vkit
