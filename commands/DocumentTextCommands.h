// A whole document read into a text or written from one, in a character set and with a
// line-ending mode: 1 leaves line endings as they are, 2 makes every one CR LF, 3 CR, 4 LF
// (the language's values 1 and 3 both give 3, CR, which is also the language's own line
// ending; the platform's default character set here is UTF-8).
#pragma once

#include "language/engine/context/RuntimeLink.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

// Every line ending (CR LF, CR or LF) of the text as the mode wants it.
vkit::VString ConvertLineEndings(const vkit::VString& text, sLONG mode);

void do_DocumentToText(runtimeq7Link* link);
void do_TextToDocument(runtimeq7Link* link);

}  // namespace q7
