// Collated comparison and search of UTF-16 texts for one locale, on ICU.
// Without diacritical sensitivity the comparison is at primary strength (case and accents
// ignored: "é" equals "E"); with it, at tertiary strength (case and accents count).
// The "like" operations treat the wildcard character ("@") as any run of characters.
// A collator is immutable once created and may be shared between threads.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/kernel/VTypes.h"

struct UCollator;

namespace vkit {

class VString;

// Collation options (the international manager's options word).
enum ECollatorOptions : uLONG {
  COL_ICU = 0x01,                          // the ICU collator (always the case here)
  COL_IgnoreWildCharInMiddle = 0x02,       // "@" is a wildcard only as the first or last character
  COL_JapaneseKanaInsensitive = 0x04,      // hiragana and katakana compare equal without diacritics
  COL_JapaneseWidthInsensitive = 0x08,     // kept for the Japanese dialect's options word
  COL_JapaneseLengthMarkInsensitive = 0x10,
  COL_ConsiderOnlyDeadCharsForKeywords = 0x20,
  COL_JapaneseIgnoreVoicedMarks = 0x40,
};

class VCollator final : public VRefCountedObject {
 public:
  // A collator for an ICU locale id ("fr_FR", "" for the root); nullptr when ICU cannot
  // make one. The caller owns the returned reference.
  static VCollator* Create(const char* icuLocale, uLONG options = COL_ICU);

  ~VCollator() override;
  VCollator(const VCollator&) = delete;
  VCollator& operator=(const VCollator&) = delete;

  const std::string& GetLocale() const { return fLocale; }
  uLONG GetOptions() const { return fOptions; }
  UniChar GetWildChar() const { return fWildChar; }
  bool IsAsciiFastPathEnabled() const { return fFast.asciiFast; }

  // Three-way comparison: -1, 0 or 1.
  int CompareString(const UniChar* a, VIndex lengthA, const UniChar* b, VIndex lengthB,
                    bool diacritical) const;
  bool EqualString(const UniChar* a, VIndex lengthA, const UniChar* b, VIndex lengthB,
                   bool diacritical) const;

  // The text matches the pattern, in which the wildcard stands for any run of characters.
  bool EqualString_Like(const UniChar* text, VIndex textLength, const UniChar* pattern,
                        VIndex patternLength, bool diacritical) const;
  // 0 when the text matches the pattern; otherwise the order of the text against the
  // pattern with its wildcards left out, so that sorted lists can be searched by prefix.
  int CompareString_Like(const UniChar* text, VIndex textLength, const UniChar* pattern,
                         VIndex patternLength, bool diacritical) const;

  bool BeginsWithString(const UniChar* text, VIndex textLength, const UniChar* prefix,
                        VIndex prefixLength, bool diacritical) const;
  bool EndsWithString(const UniChar* text, VIndex textLength, const UniChar* suffix,
                      VIndex suffixLength, bool diacritical) const;

  // 0-based position of the first collated match of what in text, -1 when absent;
  // outMatchLength receives the length in text of the match.
  VIndex FindString(const UniChar* text, VIndex textLength, const UniChar* what, VIndex whatLength,
                    bool diacritical, VIndex* outMatchLength = nullptr) const;

  // Same operations on toolbox strings.
  int CompareString(const VString& a, const VString& b, bool diacritical) const;
  bool EqualString(const VString& a, const VString& b, bool diacritical) const;
  bool EqualString_Like(const VString& text, const VString& pattern, bool diacritical) const;
  int CompareString_Like(const VString& text, const VString& pattern, bool diacritical) const;

 protected:
  // Deletes through the complete type (g++ 12 misreads the base's delete at an offset).
  void DoOnRefCountZero() const override { delete this; }

 private:
  struct Match {
    VIndex pos;
    VIndex length;
  };
  VCollator(std::string locale, uLONG options);
  bool _Init();
  bool _IsFastText(const UniChar* p, VIndex n) const;
  int _CompareAscii(const UniChar* a, VIndex la, const UniChar* b, VIndex lb, bool diacritical) const;
  int _CompareLatinPrimary(const UniChar* a, VIndex la, const UniChar* b, VIndex lb) const;
  // The first match of what in text[from, to) (-1 pos when none); last: the last one.
  Match _Find(const UniChar* text, VIndex from, VIndex to, const UniChar* what, VIndex whatLength,
              bool diacritical, bool last) const;
  Match _FindAscii(const UniChar* text, VIndex from, VIndex to, const UniChar* what, VIndex whatLength,
                   bool diacritical, bool last) const;
  Match _FindICU(const UniChar* text, VIndex from, VIndex to, const UniChar* what, VIndex whatLength,
                 bool diacritical, bool last) const;
  UCollator* _Get(bool diacritical) const { return diacritical ? fTertiary : fPrimary; }

  std::string fLocale;
  uLONG fOptions;
  UniChar fWildChar = '@';
  UCollator* fPrimary = nullptr;
  UCollator* fTertiary = nullptr;
  static constexpr UniChar kLatinLimit = 0x250;  // as VCollationContexts::kLimit
  // What the fast comparisons need to know of the collation; the same for every collator
  // built on the same rules and attributes, so it is worked out once per process.
  struct FastTables {
    // ASCII fast path: a rank per character at primary and at tertiary strength (0: ignorable),
    // valid only when each ASCII character is one collation element of its own.
    bool asciiFast = false;
    std::array<uint16_t, 128> primaryRank{};
    std::array<uint16_t, 128> tertiaryRank{};
    std::array<bool, 128> fastChar{};
    // Primary strength only, for the Latin blocks up to U+024F: the accented letters that
    // carry their base letter's one primary weight ("é" ranks as "e") join the fast path.
    std::array<uint16_t, kLatinLimit> latinPrimaryRank{};
    std::array<bool, kLatinLimit> latinFast{};
  };
  static void _BuildFastTables(UCollator* primary, UCollator* tertiary, FastTables& out);
  FastTables fFast;
};

}  // namespace vkit
