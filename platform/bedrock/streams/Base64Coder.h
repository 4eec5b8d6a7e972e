// Base64 (RFC 4648, standard alphabet with "=" padding) to and from bytes.
#pragma once

#include <string>
#include <string_view>

#include "platform/bedrock/streams/VMemoryBuffer.h"

namespace vkit {

class VString;

// How strictly Decode reads its text.
enum EBase64Conformance : sLONG {
  // White space (space, tab, CR, LF) anywhere is skipped and the final padding may be
  // left out, as in MIME bodies and hand-pasted text.
  eBase64_Lenient = 0,
  // RFC 4648 exactly: nothing but the alphabet, and the padding in place.
  eBase64_Strict = 1,
};

class Base64Coder {
 public:
  // Encodes size bytes. lineLength > 0 breaks the text with CRLF after every lineLength
  // characters (rounded down to a multiple of 4, at least 4); 0 writes one line.
  // The result replaces out's content. False only when memory runs out.
  static bool Encode(const void* data, VSize size, VMemoryBuffer<>& out, sLONG lineLength = 0);
  static bool Encode(const void* data, VSize size, std::string& out, sLONG lineLength = 0);
  static bool Encode(const void* data, VSize size, VString& out, sLONG lineLength = 0);

  // Decodes a text into bytes, replacing out's content. A character outside the alphabet,
  // misplaced or wrong padding, leftover bits that are not zero, or a length that cannot
  // be Base64 give false and an empty out.
  static bool Decode(const void* text, VSize size, VMemoryBuffer<>& out,
                     EBase64Conformance conformance = eBase64_Lenient);
  static bool Decode(std::string_view text, std::string& out, EBase64Conformance conformance = eBase64_Lenient);
  static bool Decode(const VString& text, VMemoryBuffer<>& out, EBase64Conformance conformance = eBase64_Lenient);

  // Sizes: the exact text length of an encoding, and the most bytes a text can decode to.
  static VSize GetEncodedSize(VSize size, sLONG lineLength = 0);
  static VSize GetMaxDecodedSize(VSize textSize) { return textSize / 4 * 3 + 3; }
};

}  // namespace vkit
