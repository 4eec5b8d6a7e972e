// The text the method runner prints for a language value: numbers as the language writes
// them, texts quoted with their escapes (long ones cut, with their length), dates and
// times as constants of the language, arrays as [v1, v2, ...] from element 1, objects
// and collections as JSON, pointers as ->name.
#pragma once

#include <string>

#include "language/values/cell/ChampVar.h"

namespace q7::methodrun {

// Texts longer than this many characters are cut, and arrays after this many elements.
constexpr size_t kMaxShownCharacters = 60;
constexpr vkit::sLONG kMaxShownElements = 20;

std::string FormatValue(const champvar& value);

}  // namespace q7::methodrun
