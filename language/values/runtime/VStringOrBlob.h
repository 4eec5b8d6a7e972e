// A reply carried either as text or as bytes (used by the web and SOAP glue): a text, a
// block owned by the holder, and whether the text is what it holds.
#pragma once

#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VStringOrBlob : public vkit::VRefCountedObject {
 public:
  VStringOrBlob() = default;

  // The text in composed form; the holder then holds text.
  void SetString(const vkit::VString& text);
  void AppendString(const vkit::VString& text);
  // Copies the text out when the holder holds text; otherwise leaves outText unchanged.
  void GetString(vkit::VString& outText) const;

  // For a block with bytes: clears the holder and keeps a duplicate; the holder holds
  // text only when the duplicate could not be made.
  void SetBlob(char** block);
  // The holder's block (still its own) when it holds bytes; *outBlock unchanged otherwise.
  void GetBlob(char*** outBlock) const;
  // Frees what *ioBlock held; then, when the holder holds bytes, gives the caller its
  // bytes and clears the holder.
  void GrabBlob(char*** ioBlock);

  // Empties the text and frees the block; what it holds (text or bytes) is kept.
  void Clear();
  bool IsString() const { return fIsString; }

 private:
  ~VStringOrBlob() override;
  vkit::VString fString;
  char** fBlock = nullptr;
  bool fIsString = true;
};

}  // namespace q7
