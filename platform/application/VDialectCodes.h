// Dialect codes: the toolbox's 32-bit language-and-region numbers (the low 10 bits the
// language, the bits above the region: 0x409 English (United States), 0x40C French
// (France), 0xC0C French (Canada)), to and from language tags ("en-US", "fr", "fr_CA").
// The numbers are the Windows locale identifiers, converted through ICU.
#pragma once

#include <vector>

#include "platform/bedrock/text/VString.h"

namespace vkit {

using DialectCode = uLONG;

constexpr DialectCode DC_NONE = 0xFFFFFFFE;
constexpr DialectCode DC_ENGLISH_US = 0x409;

class VDialectCodes {
 public:
  // "fr-CA", "fr_CA", "fr_CA.UTF-8", "fr": a bare language gives its primary dialect.
  // False (outDialect unchanged) for a tag that names no known language.
  static bool GetDialectCodeWithLanguageTag(const VString& tag, DialectCode& outDialect);
  // "fr-CA" (BCP 47, "-" between language and region); false and empty when unknown.
  static bool GetLanguageTagWithDialectCode(DialectCode dialect, VString& outTag);
  // The language alone ("fr" for 0xC0C); false and empty when unknown.
  static bool GetLanguageWithDialectCode(DialectCode dialect, VString& outLanguage);
  // The primary dialect of the dialect's language (0x40C for 0xC0C).
  static DialectCode GetPrimaryDialect(DialectCode dialect);

  // The user's languages, most preferred first, from LANGUAGE (a list separated by ":")
  // and then LANG; "C" and "POSIX" name no language; duplicates are dropped.
  static void GetUserDialectCodes(std::vector<DialectCode>& outDialects);
};

}  // namespace vkit
