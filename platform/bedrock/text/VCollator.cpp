// ICU collation behind VCollator, with an exact fast path for ASCII texts.
#include "platform/bedrock/text/VCollator.h"

#include <unicode/ucol.h>
#include <unicode/usearch.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/bedrock/text/VCollationContexts.h"
#include "platform/bedrock/text/VLatinPrimaries.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {

namespace {

int ToSign(UCollationResult r) { return r == UCOL_LESS ? -1 : (r == UCOL_EQUAL ? 0 : 1); }

// What decides a collator's tables: its tailoring rules and its attributes. Empty when ICU
// cannot tell (then nothing is shared).
std::string TablesKeyOf(const UCollator* coll, const std::string& requested) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t rulesLength = 0;
  const UChar* rules = ucol_getRules(coll, &rulesLength);
  const char* actual = ucol_getLocaleByType(coll, ULOC_ACTUAL_LOCALE, &status);
  if (U_FAILURE(status) || !actual) return {};
  std::string key = actual;
  // Rules can be missing from the data: then only the requested locale id itself tells.
  if (rulesLength == 0 && key != "root") {
    key.append("|").append(requested);
  }
  static const UColAttribute kAttributes[] = {UCOL_FRENCH_COLLATION, UCOL_ALTERNATE_HANDLING, UCOL_CASE_FIRST,
                                              UCOL_CASE_LEVEL,       UCOL_NORMALIZATION_MODE, UCOL_STRENGTH,
                                              UCOL_NUMERIC_COLLATION};
  for (UColAttribute a : kAttributes) key.append("|").append(std::to_string(int(ucol_getAttribute(coll, a, &status))));
  key.append("|").append(std::to_string(int(ucol_getMaxVariable(coll))));
  int32_t codes[64];
  int32_t n = ucol_getReorderCodes(coll, codes, 64, &status);
  if (U_FAILURE(status)) return {};
  for (int32_t i = 0; i < n; ++i) key.append("|r").append(std::to_string(codes[i]));
  key.append("|");
  if (rules) key.append(reinterpret_cast<const char*>(rules), size_t(rulesLength) * sizeof(UChar));
  return key;
}

struct SearchCloser {
  void operator()(UStringSearch* s) const { usearch_close(s); }
};

}  // namespace

VCollator* VCollator::Create(const char* icuLocale, uLONG options) {
  auto* c = new VCollator(icuLocale ? icuLocale : "", options);
  if (!c->_Init()) {
    c->Release();
    return nullptr;
  }
  return c;
}

VCollator::VCollator(std::string locale, uLONG options) : fLocale(std::move(locale)), fOptions(options) {}

VCollator::~VCollator() {
  if (fPrimary) ucol_close(fPrimary);
  if (fTertiary) ucol_close(fTertiary);
}

bool VCollator::_Init() {
  UErrorCode status = U_ZERO_ERROR;
  fPrimary = ucol_open(fLocale.c_str(), &status);
  if (U_FAILURE(status)) return false;
  fTertiary = ucol_open(fLocale.c_str(), &status);
  if (U_FAILURE(status)) return false;
  ucol_setStrength(fPrimary, UCOL_PRIMARY);
  ucol_setStrength(fTertiary, UCOL_TERTIARY);
  // Canonical equivalence: a decomposed "é" compares like the precomposed one.
  ucol_setAttribute(fPrimary, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
  ucol_setAttribute(fTertiary, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
  if (U_FAILURE(status)) return false;
  // Collators on the same collation share their tables: the contraction scan behind them
  // costs tens of milliseconds, and a process makes several collators for one locale.
  std::string key = TablesKeyOf(fPrimary, fLocale);
  static std::mutex sTablesMutex;
  static auto* sTables = new std::map<std::string, FastTables>();  // kept for the process
  std::lock_guard<std::mutex> lock(sTablesMutex);
  if (!key.empty()) {
    auto it = sTables->find(key);
    if (it != sTables->end()) {
      fFast = it->second;
      return true;
    }
  }
  _BuildFastTables(fPrimary, fTertiary, fFast);
  if (!key.empty()) sTables->emplace(std::move(key), fFast);
  return true;
}

namespace {

// Each character's rank in the collator's order, from 1, equal characters sharing one, into
// ranks[c]. Sorted by sort key: keys order as the collator compares (and are equal
// exactly when it finds the characters equal), at one key per character instead of a
// comparison per step of the sort.
template <class Rank>
void RankCharacters(const UCollator* coll, const std::vector<UChar>& chars, Rank* ranks) {
  std::vector<std::pair<std::string, UChar>> keyed;
  keyed.reserve(chars.size());
  for (UChar c : chars) {
    std::string key(32, '\0');
    int32_t n = ucol_getSortKey(coll, &c, 1, reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
    if (n > int32_t(key.size())) {
      key.resize(size_t(n));
      n = ucol_getSortKey(coll, &c, 1, reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
    }
    key.resize(size_t(n > 0 ? n : 0));
    keyed.emplace_back(std::move(key), c);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Rank r = 0;
  for (size_t i = 0; i < keyed.size(); ++i) {
    if (i == 0 || keyed[i - 1].first != keyed[i].first) ++r;
    ranks[keyed[i].second] = r;
  }
}

}  // namespace

// The fast path compares ASCII texts by a rank per character. That is exact only when every
// ASCII character maps to one collation element by itself (no expansion, and never the
// second character of a contraction or prefix context: see VCollationContexts), when no
// numeric or shifted handling is on, and when characters of equal primary weight differ at
// tertiary level only. Characters that break a rule are left to ICU.
void VCollator::_BuildFastTables(UCollator* primary, UCollator* tertiary, FastTables& out) {
  UErrorCode status = U_ZERO_ERROR;
  if (ucol_getAttribute(primary, UCOL_ALTERNATE_HANDLING, &status) != UCOL_NON_IGNORABLE ||
      ucol_getAttribute(primary, UCOL_NUMERIC_COLLATION, &status) == UCOL_ON || U_FAILURE(status))
    return;

  static_assert(kLatinLimit == VCollationContexts::kLimit);
  VCollationContexts contexts;
  if (!VCollationContexts::Get(primary, contexts)) return;
  for (UChar c = 0; c < 128; ++c) out.fastChar[c] = !contexts.fExpands[c] && !contexts.fInContext[c];
  for (UChar c = 0; c < kLatinLimit; ++c) out.latinFast[c] = !contexts.fInContext[c];

  std::vector<UChar> chars;
  for (UChar c = 0; c < 128; ++c) {
    if (!out.fastChar[c]) continue;
    bool primaryIgnorable = ucol_strcoll(primary, &c, 1, nullptr, 0) == UCOL_EQUAL;
    bool tertiaryIgnorable = ucol_strcoll(tertiary, &c, 1, nullptr, 0) == UCOL_EQUAL;
    if (primaryIgnorable != tertiaryIgnorable) out.fastChar[c] = false;
    else if (!primaryIgnorable) chars.push_back(c);
  }
  RankCharacters(primary, chars, out.primaryRank.data());
  RankCharacters(tertiary, chars, out.tertiaryRank.data());

  // Equal primary weight must mean equal secondary weight.
  ucol_setStrength(tertiary, UCOL_SECONDARY);
  for (UChar a : chars)
    for (UChar b : chars)
      if (a < b && out.primaryRank[a] == out.primaryRank[b] && ucol_strcoll(tertiary, &a, 1, &b, 1) != UCOL_EQUAL)
        out.fastChar[a] = out.fastChar[b] = false;
  ucol_setStrength(tertiary, UCOL_TERTIARY);

  // Latin characters with exactly one non-zero primary weight, or none at all.
  VLatinPrimaries primaries;
  if (!VLatinPrimaries::Get(primary, primaries)) return;
  std::vector<UChar> latin;
  for (UChar c = 0; c < kLatinLimit; ++c) {
    if (!out.latinFast[c]) continue;
    if (primaries.fCount[c] == 1) latin.push_back(c);
    else if (primaries.fCount[c] > 1) out.latinFast[c] = false;
  }
  RankCharacters(primary, latin, out.latinPrimaryRank.data());
  out.asciiFast = true;
}

// As _CompareAscii at primary strength, over the Latin table.
int VCollator::_CompareLatinPrimary(const UniChar* a, VIndex la, const UniChar* b, VIndex lb) const {
  VIndex i = 0, j = 0;
  for (;;) {
    uint16_t ra = 0, rb = 0;
    while (i < la) {
      UniChar ca = a[i++];
      if (ca >= kLatinLimit || !fFast.latinFast[ca]) return 2;
      if ((ra = fFast.latinPrimaryRank[ca]) != 0) break;
    }
    while (j < lb) {
      UniChar cb = b[j++];
      if (cb >= kLatinLimit || !fFast.latinFast[cb]) return 2;
      if ((rb = fFast.latinPrimaryRank[cb]) != 0) break;
    }
    if (ra != rb) {
      if ((i < la && (a[i] >= kLatinLimit || !fFast.latinFast[a[i]])) ||
          (j < lb && (b[j] >= kLatinLimit || !fFast.latinFast[b[j]])))
        return 2;
      return ra < rb ? -1 : 1;
    }
    if (ra == 0) return 0;
  }
}

bool VCollator::_IsFastText(const UniChar* p, VIndex n) const {
  if (!fFast.asciiFast) return false;
  for (VIndex i = 0; i < n; ++i)
    if (p[i] >= 128 || !fFast.fastChar[p[i]]) return false;
  return true;
}

// Compares rank sequences, ignorable characters (rank 0) skipped; returns 2 when a
// character outside the fast set is met, so that the caller goes to ICU.
int VCollator::_CompareAscii(const UniChar* a, VIndex la, const UniChar* b, VIndex lb, bool diacritical) const {
  VIndex i = 0, j = 0;
  int tertiary = 0;
  for (;;) {
    uint16_t ra = 0, rb = 0;
    UniChar ca = 0, cb = 0;
    while (i < la) {
      ca = a[i++];
      if (ca >= 128 || !fFast.fastChar[ca]) return 2;
      if ((ra = fFast.primaryRank[ca]) != 0) break;
    }
    while (j < lb) {
      cb = b[j++];
      if (cb >= 128 || !fFast.fastChar[cb]) return 2;
      if ((rb = fFast.primaryRank[cb]) != 0) break;
    }
    if (ra != rb) {
      // Later characters cannot change a primary difference already found, unless one
      // combines with the character just compared (a combining mark right after it):
      // then ICU decides.
      if ((i < la && (a[i] >= 128 || !fFast.fastChar[a[i]])) || (j < lb && (b[j] >= 128 || !fFast.fastChar[b[j]])))
        return 2;
      return ra < rb ? -1 : 1;
    }
    if (ra == 0) return diacritical ? tertiary : 0;  // both ended
    if (diacritical && tertiary == 0 && fFast.tertiaryRank[ca] != fFast.tertiaryRank[cb])
      tertiary = fFast.tertiaryRank[ca] < fFast.tertiaryRank[cb] ? -1 : 1;
  }
}

int VCollator::CompareString(const UniChar* a, VIndex la, const UniChar* b, VIndex lb, bool diacritical) const {
  if (la < 0) la = 0;
  if (lb < 0) lb = 0;
  if (fFast.asciiFast) {
    int r = diacritical ? _CompareAscii(a, la, b, lb, true) : _CompareLatinPrimary(a, la, b, lb);
    if (r != 2) return r;
  }
  return ToSign(ucol_strcoll(_Get(diacritical), a, la, b, lb));
}

bool VCollator::EqualString(const UniChar* a, VIndex la, const UniChar* b, VIndex lb, bool diacritical) const {
  if (la == lb && std::equal(a, a + std::max<VIndex>(la, 0), b)) return true;
  return CompareString(a, la, b, lb, diacritical) == 0;
}

VCollator::Match VCollator::_Find(const UniChar* text, VIndex from, VIndex to, const UniChar* what,
                                  VIndex whatLength, bool diacritical, bool last) const {
  if (from > to) return {-1, 0};
  if (_IsFastText(text + from, to - from) && _IsFastText(what, whatLength))
    return _FindAscii(text, from, to, what, whatLength, diacritical, last);
  return _FindICU(text, from, to, what, whatLength, diacritical, last);
}

VCollator::Match VCollator::_FindAscii(const UniChar* text, VIndex from, VIndex to, const UniChar* what,
                                       VIndex whatLength, bool diacritical, bool last) const {
  const auto& ranks = diacritical ? fFast.tertiaryRank : fFast.primaryRank;
  std::vector<uint16_t> key;
  key.reserve(size_t(whatLength));
  for (VIndex k = 0; k < whatLength; ++k)
    if (fFast.primaryRank[what[k]]) key.push_back(ranks[what[k]]);
  if (key.empty()) return {last ? to : from, 0};
  std::vector<VIndex> pos;  // positions of the text's non-ignorable characters
  pos.reserve(size_t(to - from));
  for (VIndex k = from; k < to; ++k)
    if (fFast.primaryRank[text[k]]) pos.push_back(k);
  if (pos.size() < key.size()) return {-1, 0};
  const size_t maxStart = pos.size() - key.size();
  for (size_t n = 0; n <= maxStart; ++n) {
    size_t s = last ? maxStart - n : n;
    size_t k = 0;
    while (k < key.size() && ranks[text[pos[s + k]]] == key[k]) ++k;
    if (k == key.size()) {
      VIndex start = pos[s];
      return {start, pos[s + k - 1] + 1 - start};
    }
  }
  return {-1, 0};
}

VCollator::Match VCollator::_FindICU(const UniChar* text, VIndex from, VIndex to, const UniChar* what,
                                     VIndex whatLength, bool diacritical, bool last) const {
  UCollator* coll = _Get(diacritical);
  if (whatLength <= 0 || ucol_strcoll(coll, what, whatLength, nullptr, 0) == UCOL_EQUAL)
    return {last ? to : from, 0};
  if (to <= from) return {-1, 0};
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UStringSearch, SearchCloser> search(
      usearch_openFromCollator(what, whatLength, text + from, to - from, coll, nullptr, &status));
  if (U_FAILURE(status)) return {-1, 0};
  int32_t at = last ? usearch_last(search.get(), &status) : usearch_first(search.get(), &status);
  if (U_FAILURE(status) || at == USEARCH_DONE) return {-1, 0};
  return {from + at, usearch_getMatchedLength(search.get())};
}

VIndex VCollator::FindString(const UniChar* text, VIndex textLength, const UniChar* what, VIndex whatLength,
                             bool diacritical, VIndex* outMatchLength) const {
  Match m = _Find(text, 0, std::max<VIndex>(textLength, 0), what, whatLength, diacritical, false);
  if (outMatchLength) *outMatchLength = m.pos < 0 ? 0 : m.length;
  return m.pos;
}

bool VCollator::BeginsWithString(const UniChar* text, VIndex textLength, const UniChar* prefix,
                                 VIndex prefixLength, bool diacritical) const {
  Match m = _Find(text, 0, std::max<VIndex>(textLength, 0), prefix, prefixLength, diacritical, false);
  // A match after ignorable characters only still begins the text.
  return m.pos == 0 || (m.pos > 0 && CompareString(text, m.pos, nullptr, 0, diacritical) == 0);
}

bool VCollator::EndsWithString(const UniChar* text, VIndex textLength, const UniChar* suffix,
                               VIndex suffixLength, bool diacritical) const {
  textLength = std::max<VIndex>(textLength, 0);
  Match m = _Find(text, 0, textLength, suffix, suffixLength, diacritical, true);
  if (m.pos < 0) return false;
  VIndex end = m.pos + m.length;
  return end == textLength || CompareString(text + end, textLength - end, nullptr, 0, diacritical) == 0;
}

bool VCollator::EqualString_Like(const UniChar* text, VIndex tl, const UniChar* pattern, VIndex pl,
                                 bool diacritical) const {
  tl = std::max<VIndex>(tl, 0);
  pl = std::max<VIndex>(pl, 0);
  // Split the pattern at its wildcards into literal segments.
  std::vector<std::pair<VIndex, VIndex>> segs;  // start, length in pattern
  if (fOptions & COL_IgnoreWildCharInMiddle) {
    if (pl == 0 || (pattern[0] != fWildChar && pattern[pl - 1] != fWildChar))
      return EqualString(text, tl, pattern, pl, diacritical);
    VIndex s = pattern[0] == fWildChar ? 1 : 0;
    VIndex e = (pl > s && pattern[pl - 1] == fWildChar) ? pl - 1 : pl;
    if (s == 1) segs.push_back({0, 0});
    segs.push_back({s, e - s});
    if (e < pl) segs.push_back({pl, 0});
  } else {
    VIndex start = 0;
    for (VIndex k = 0; k < pl; ++k)
      if (pattern[k] == fWildChar) {
        segs.push_back({start, k - start});
        start = k + 1;
      }
    if (segs.empty()) return EqualString(text, tl, pattern, pl, diacritical);
    segs.push_back({start, pl - start});
  }
  if (segs.size() < 2) return EqualString(text, tl, pattern, pl, diacritical);

  VIndex pos = 0;
  VIndex limit = tl;
  const auto& first = segs.front();
  if (first.second > 0) {  // the text must begin with the first segment
    Match m = _Find(text, 0, tl, pattern + first.first, first.second, diacritical, false);
    if (m.pos < 0 || (m.pos > 0 && CompareString(text, m.pos, nullptr, 0, diacritical) != 0)) return false;
    pos = m.pos + m.length;
  }
  const auto& lastSeg = segs.back();
  if (lastSeg.second > 0) {  // and end with the last one, after the first
    Match m = _Find(text, pos, tl, pattern + lastSeg.first, lastSeg.second, diacritical, true);
    if (m.pos < 0) return false;
    VIndex end = m.pos + m.length;
    if (end != tl && CompareString(text + end, tl - end, nullptr, 0, diacritical) != 0) return false;
    limit = m.pos;
  }
  // The middle segments in order, each at its leftmost place.
  for (size_t k = 1; k + 1 < segs.size(); ++k) {
    if (segs[k].second == 0) continue;
    Match m = _Find(text, pos, limit, pattern + segs[k].first, segs[k].second, diacritical, false);
    if (m.pos < 0) return false;
    pos = m.pos + m.length;
  }
  return true;
}

int VCollator::CompareString_Like(const UniChar* text, VIndex tl, const UniChar* pattern, VIndex pl,
                                  bool diacritical) const {
  if (EqualString_Like(text, tl, pattern, pl, diacritical)) return 0;
  std::u16string literal;
  literal.reserve(size_t(std::max<VIndex>(pl, 0)));
  bool edgesOnly = fOptions & COL_IgnoreWildCharInMiddle;
  for (VIndex k = 0; k < pl; ++k)
    if (pattern[k] != fWildChar || (edgesOnly && k != 0 && k != pl - 1)) literal.push_back(pattern[k]);
  int r = CompareString(text, tl, literal.data(), VIndex(literal.size()), diacritical);
  return r == 0 ? -1 : r;
}

int VCollator::CompareString(const VString& a, const VString& b, bool diacritical) const {
  return CompareString(a.GetCPointer(), a.GetLength(), b.GetCPointer(), b.GetLength(), diacritical);
}

bool VCollator::EqualString(const VString& a, const VString& b, bool diacritical) const {
  return EqualString(a.GetCPointer(), a.GetLength(), b.GetCPointer(), b.GetLength(), diacritical);
}

bool VCollator::EqualString_Like(const VString& text, const VString& pattern, bool diacritical) const {
  return EqualString_Like(text.GetCPointer(), text.GetLength(), pattern.GetCPointer(), pattern.GetLength(),
                          diacritical);
}

int VCollator::CompareString_Like(const VString& text, const VString& pattern, bool diacritical) const {
  return CompareString_Like(text.GetCPointer(), text.GetLength(), pattern.GetCPointer(), pattern.GetLength(),
                            diacritical);
}

}  // namespace vkit
