// The stream form of value bags, a file format: see VALUEBAG_FORMAT.md next to this file.
#include <algorithm>
#include <array>
#include <memory>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/streams/VStream.h"
#include "platform/bedrock/values/VValueBag.h"

namespace vkit {

namespace {

constexpr OsType kBagSignature = FourCC("VBAG");
constexpr sLONG kBagFormatVersion = 1;
constexpr int kMaxDepth = 256;        // child levels below the root
constexpr uint8_t kFlagNull = 0x01;
// Smallest encodings, used to refuse counts that the bytes left cannot hold.
constexpr sLONG8 kMinAttributeSize = 4 + 2 + 1;   // empty name, kind, flags
constexpr sLONG8 kMinElementNameSize = 4 + 4;     // empty name, bag count
constexpr sLONG8 kMinBagSize = 4 + 4;             // no attribute, no element

// The kinds that have a value class, hence a stream form; both sides check the same set.
bool IsStreamableKind(ValueKind kind) {
  static const std::array<bool, 64> sKnown = [] {
    std::array<bool, 64> known{};
    for (size_t k = 0; k < known.size(); ++k) {
      std::unique_ptr<VValueSingle> v(VValue::NewValueFromValueKind(ValueKind(k)));
      known[k] = v != nullptr;
    }
    return known;
  }();
  return kind >= 0 && size_t(kind) < sKnown.size() && sKnown[size_t(kind)];
}

}  // namespace

class VValueBagStreamWriter {
 public:
  explicit VValueBagStreamWriter(VStream* stream) : fStream(stream) {}

  VError Write(const VValueBag& bag, int depth) {
    if (depth > kMaxDepth) return fStream->SetError(VE_INVALID_PARAMETER);
    fStream->PutLong(sLONG(bag.fAttributes.size()));
    for (auto& [name, value] : bag.fAttributes) {
      if (!IsStreamableKind(value->GetValueKind())) return fStream->SetError(VE_INVALID_PARAMETER);
      fStream->PutString(name);
      fStream->PutWord(value->GetValueKind());
      fStream->PutByte(value->IsNull() ? kFlagNull : 0);
      if (!value->IsNull()) value->WriteToStream(fStream, 0);
      if (fStream->GetLastError() != VE_OK) return fStream->GetLastError();
    }
    fStream->PutLong(sLONG(bag.fElements.size()));
    for (auto& [name, bags] : bag.fElements) {
      fStream->PutString(name);
      fStream->PutLong(bags.GetCount());
      for (auto& child : bags)
        if (Write(*child, depth + 1) != VE_OK) return fStream->GetLastError();
    }
    return fStream->GetLastError();
  }

 private:
  VStream* fStream;
};

class VValueBagStreamReader {
 public:
  explicit VValueBagStreamReader(VStream* stream) : fStream(stream) {}

  VError Read(VValueBag& bag, int depth) {
    if (depth > kMaxDepth) return Bad();
    sLONG count = 0;
    if (fStream->GetLong(count) != VE_OK) return fStream->GetLastError();
    if (!Fits(count, kMinAttributeSize)) return Bad();
    VString name;
    for (sLONG i = 0; i < count; ++i) {
      sWORD kind = 0;
      uint8_t flags = 0;
      fStream->GetString(name);
      fStream->GetWord(kind);
      fStream->GetByte(flags);
      if (fStream->GetLastError() != VE_OK) return fStream->GetLastError();
      if (!IsStreamableKind(kind) || (flags & ~kFlagNull) || bag.AttributeExists(name)) return Bad();
      std::unique_ptr<VValueSingle> value(VValue::NewValueFromValueKind(kind));
      if (flags & kFlagNull)
        value->SetNull(true);
      else if (value->ReadFromStream(fStream, 0) != VE_OK)
        return Bad();
      bag.fAttributes.Append(name, std::move(value));
    }
    if (fStream->GetLong(count) != VE_OK) return fStream->GetLastError();
    if (!Fits(count, kMinElementNameSize)) return Bad();
    for (sLONG i = 0; i < count; ++i) {
      sLONG bagCount = 0;
      fStream->GetString(name);
      fStream->GetLong(bagCount);
      if (fStream->GetLastError() != VE_OK) return fStream->GetLastError();
      // The writer never writes an empty list; a repeated name would merge two lists.
      if (bagCount <= 0 || !Fits(bagCount, kMinBagSize) || bag.fElements.Find(name) >= 0) return Bad();
      VBagArray& array = bag.fElements.Append(name, VBagArray());
      for (sLONG j = 0; j < bagCount; ++j) {
        VRefPtr<VValueBag> child = AdoptRef(new VValueBag());
        array.AddTail(child.Get());
        if (Read(*child, depth + 1) != VE_OK) return fStream->GetLastError();
      }
    }
    return VE_OK;
  }

 private:
  // True when count items of at least minSize bytes each can be in what is left.
  bool Fits(sLONG count, sLONG8 minSize) {
    return count >= 0 && sLONG8(count) <= fStream->GetBytesLeft() / minSize;
  }
  // A failure from the stream (end of data) stays as it is; anything else is bad data.
  VError Bad() { return fStream->SetError(VE_STREAM_BAD_DATA); }

  VStream* fStream;
};

VError VValueBag::WriteToStream(VStream* stream, sLONG param) const {
  if (!stream) return VE_INVALID_PARAMETER;
  stream->PutLong(sLONG(kBagSignature));
  stream->PutLong(kBagFormatVersion);
  return VValueBagStreamWriter(stream).Write(*this, 0);
}

VError VValueBag::ReadFromStream(VStream* stream, sLONG param) {
  Destroy();
  if (!stream) return VE_INVALID_PARAMETER;
  VError err = stream->GetLastError();
  bool wasSwapping = stream->NeedSwap();
  uint8_t mark[4] = {0, 0, 0, 0};
  if (err == VE_OK) err = stream->GetBytes(mark, sizeof mark);
  if (err == VE_OK) {
    // The signature, written as a number in the writer's order, tells that order.
    const uint8_t kBig[4] = {'V', 'B', 'A', 'G'};
    const uint8_t kLittle[4] = {'G', 'A', 'B', 'V'};
    if (std::equal(mark, mark + 4, kBig))
      stream->SetLittleEndian(false);
    else if (std::equal(mark, mark + 4, kLittle))
      stream->SetLittleEndian(true);
    else
      err = stream->SetError(VE_STREAM_BAD_SIGNATURE);
  }
  if (err == VE_OK) {
    sLONG version = stream->GetLong();
    err = stream->GetLastError();
    if (err == VE_OK && version != kBagFormatVersion) err = stream->SetError(VE_STREAM_BAD_DATA);
  }
  if (err == VE_OK) {
    // Read into a fresh bag so that a failure leaves nothing half-read behind.
    VValueBag read;
    err = VValueBagStreamReader(stream).Read(read, 0);
    if (err == VE_OK) Swap(read);
  }
  stream->SetNeedSwap(wasSwapping);
  return err == VE_OK ? VE_OK : ThrowError(err);
}

}  // namespace vkit
