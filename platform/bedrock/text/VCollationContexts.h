// Which of the first code points can change how the character before them collates (the
// second character of a contraction or prefix context starting in the Latin blocks), and
// which ASCII characters expand to several collation elements: what decides whether a
// character can be compared by a rank of its own.
//
// Only the second character of a context string is marked: a comparison that reads
// characters in order and hands over to ICU on a marked character, or when the character
// after the one that decides is marked, never decides inside a context. A context that
// starts at or above kLimit starts with a character the comparisons hand over on anyway.
#pragma once

#include <array>

struct UCollator;

namespace vkit {

class VCollationContexts {
 public:
  static constexpr int kLimit = 0x250;  // the Latin blocks

  // ICU's full list of contractions and expansions: exact, but tens of milliseconds, since
  // ICU builds the whole set of several thousand strings.
  static bool FromFullScan(const UCollator* coll, VCollationContexts& out);
  // The root collation's contexts, known for the ICU data this was made on, plus the strings
  // the tailoring adds; false when that shortcut cannot tell (other ICU data, an ASCII
  // character tailored on its own), then the full scan must be used.
  static bool FromTailoring(const UCollator* coll, VCollationContexts& out);
  // The shortcut when it can tell, else the full scan; false when ICU fails.
  static bool Get(const UCollator* coll, VCollationContexts& out) {
    return FromTailoring(coll, out) || FromFullScan(coll, out);
  }

  bool operator==(const VCollationContexts&) const = default;

  std::array<bool, kLimit> fInContext{};  // second character of a context string
  std::array<bool, 128> fExpands{};

 private:
  void _MarkString(const char16_t* units, int length);
};

}  // namespace vkit
