// A 16-byte universally unique identifier (kind VK_UUID). New identifiers are random
// (version 4, from OpenSSL's generator). The null UUID is the one of sixteen zero bytes:
// a UUID is null exactly when its bytes are all zero.
// Text forms: 32 upper-case hex digits without dashes (the default, GetString), or the
// 8-4-4-4-12 form with dashes. Reading a text accepts both, in either case, optionally
// in braces; any other text gives the null UUID.
// Stream form: the 16 bytes as they stand (bytes have no order to swap).
#pragma once

#include <array>
#include <cstring>

#include "platform/bedrock/values/VValue.h"

namespace vkit {

using VUUIDBuffer = std::array<uint8_t, 16>;

class VUUID : public VValueSingle {
 public:
  static const VUUID sNullUUID;

  VUUID() : VValueSingle(true) {}
  // A new random identifier when generate is true, else the null UUID.
  explicit VUUID(bool generate);
  explicit VUUID(const VUUIDBuffer& bytes) { FromBuffer(bytes); }

  // Replaces the identifier by a new random one.
  void Regenerate();

  const VUUIDBuffer& GetBuffer() const { return fBytes; }
  void FromBuffer(const VUUIDBuffer& bytes);
  void FromBytes(const uint8_t* bytes16);

  ValueKind GetValueKind() const override { return VK_UUID; }
  VUUID* Clone() const override { return new VUUID(*this); }
  void SetNull(bool isNull = true) override;

  Real GetReal() const override { return 0; }
  void FromReal(Real) override {}
  void GetString(VString& out) const override;
  void GetString(VString& out, bool withDashes) const;
  void FromString(const VString& text) override;
  // Copies another UUID, or reads the text of a string; other kinds give the null UUID.
  void FromValue(const VValueSingle& other) override;
  // Reads a text form; false (and out unchanged) when the text is not a UUID.
  static bool ParseString(const VString& text, VUUIDBuffer& out);

  // Byte-wise order, the null UUID first.
  int CompareToSameKind(const VValueSingle& other, bool diacritical = false) const override;
  bool EqualToSameKind(const VValueSingle& other, bool diacritical = false) const override;
  bool operator==(const VUUID& o) const { return fBytes == o.fBytes; }
  bool operator!=(const VUUID& o) const { return fBytes != o.fBytes; }
  bool operator<(const VUUID& o) const { return fBytes < o.fBytes; }
  size_t Hash() const;

  VError WriteToStream(VStream* stream, sLONG param = 0) const override;
  VError ReadFromStream(VStream* stream, sLONG param = 0) override;

 private:
  VUUIDBuffer fBytes{};
};

struct VUUIDHash {
  size_t operator()(const VUUID& u) const { return u.Hash(); }
};

}  // namespace vkit
