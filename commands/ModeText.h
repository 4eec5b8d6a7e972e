// A text argument and result in the database's text mode: Unicode text (positions count
// UTF-16 units) or legacy text (positions count bytes of the Mac code page, one byte per
// character, so the same position arithmetic serves both once the bytes are read as
// characters).
#pragma once

#include "language/engine/context/RuntimeLink.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VModeText {
 public:
  // Reads argument n of the call (an error of the read is reported and leaves it unread).
  VModeText(runtimeq7Link* link, sLONG n);

  bool IsRead() const { return fRead; }
  bool IsUnicode() const { return fUnicode; }
  const vkit::VString& Get() const { return fText; }
  sLONG GetLength() const { return fText.GetLength(); }
  // The first byte of the legacy text (0 when empty).
  uint8_t GetFirstByte() const;
  // Sets the call's result in the mode: Unicode text, or a legacy text block.
  void Return(const vkit::VString& text) const;

 private:
  runtimeq7Link* fLink;
  bool fUnicode;
  bool fRead = false;
  vkit::VString fText;
};

// The call's result in the database's text mode (or the mode given).
void ReturnModeText(runtimeq7Link* link, const vkit::VString& text);
void ReturnModeText(runtimeq7Link* link, const vkit::VString& text, bool unicode);
// A legacy text result made of the bytes (an empty text without any).
void SetResultMacBytes(runtimeq7Link* link, const void* bytes, sLONG length);

}  // namespace q7
