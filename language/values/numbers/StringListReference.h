// String-list references in formats: ":list,item" stands for an item of a localized
// string list.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

class ILanguageContext;

// With a context, a text that begins with ":" and holds a "," after its first character
// and before its end becomes the item of the localized string list it names: the list
// number is the text between ":" and the first ",", the item number the text after it.
// Each part is a number or the name of an interprocess variable ("<>" or U+25CA prefix)
// whose value is taken as a 16-bit integer. A part that is 0, or an item that is not
// found, leaves the text unchanged.
void getstrstr(ILanguageContext* context, vkit::VString& text);

}  // namespace q7
