// How many primary weights each character of the Latin blocks has in a collation: none
// (ignorable at primary strength), one, or more (an expansion such as "ß" or "Ǆ"). A
// character with exactly one can be compared by a primary rank of its own.
#pragma once

#include <array>
#include <cstdint>

#include "platform/bedrock/text/VCollationContexts.h"

struct UCollator;

namespace vkit {

class VLatinPrimaries {
 public:
  static constexpr int kLimit = VCollationContexts::kLimit;

  // Each character's collation elements read through an ICU element iterator: exact, but
  // the first iterator on a collation makes ICU work out the longest expansion of every
  // character, some milliseconds.
  static bool FromIterator(UCollator* coll, VLatinPrimaries& out);
  // The root collation's counts, known for the ICU data this was made on, with the
  // characters the tailoring changes read through the iterator; false when that shortcut
  // cannot tell (other ICU data) or ICU fails.
  static bool FromTailoring(UCollator* coll, VLatinPrimaries& out);
  // The shortcut when it can tell, else the iterator; false when ICU fails.
  static bool Get(UCollator* coll, VLatinPrimaries& out) { return FromTailoring(coll, out) || FromIterator(coll, out); }

  bool operator==(const VLatinPrimaries&) const = default;

  std::array<uint8_t, kLimit> fCount{};  // 0, 1, or 2 for two or more
};

}  // namespace vkit
