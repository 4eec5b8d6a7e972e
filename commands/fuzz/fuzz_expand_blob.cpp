// Feeds arbitrary bytes to what EXPAND BLOB reads: the container, the raw LZSS and LZ3a
// streams and gzip members through the 'Zip ' component (into a stream and straight into
// a buffer); and checks that both codecs and the container give back whatever they
// compressed. The first byte chooses: 0 container, 1 LZSS (the next 2 bytes give the
// expected length), 2 LZ3a, 3 gzip, other values the round trips. Nothing may crash, read out of bounds or leak, and a refused container is
// left as it was.
#include <algorithm>
#include <cstring>
#include <vector>

#include "commands/compression/CompressedBlob.h"
#include "commands/compression/LZ3ACodec.h"
#include "commands/compression/LZSSCodec.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/streams/VPtrStream.h"
#include "platform/components/CZipComponent.h"
#include "platform/components/VComponentManager.h"

using namespace q7;

namespace {

void _Check(bool condition) {
  if (!condition) __builtin_trap();
}

void _RoundTrip(const uint8_t* data, size_t size) {
  if (size == 0) return;
  BlobBytes out(size);
  const BlobBytes lzss = CompressLZSS(data, size);
  _Check(ExpandLZSS(lzss.data(), lzss.size(), out.data(), size) && std::memcmp(out.data(), data, size) == 0);
  const BlobBytes lz3a = CompressLZ3A(data, size);
  _Check(ExpandLZ3A(lz3a.data(), lz3a.size(), out.data(), size) == int64_t(size) &&
         std::memcmp(out.data(), data, size) == 0);
  for (int32_t kind : {kBlobLZSS, kBlobLZ3A}) {
    BlobBytes blob(data, data + size);
    if (CompressToContainer(kind, blob) > 0) {
      _Check(ExpandContainer(blob) == int64_t(size));
      _Check(std::memcmp(blob.data(), data, size) == 0);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  vkit::StErrorContextInstaller errors(false, true);
  const uint8_t choice = data[0];
  ++data;
  --size;
  switch (choice) {
    case 0: {
      BlobBytes blob(data, data + size);
      const BlobBytes before = blob;
      if (ExpandContainer(blob) < 0) _Check(blob == before);
      DescribeBlob(before);
      break;
    }
    case 1: {
      if (size < 2) return 0;
      const size_t expected = size_t(data[0]) << 8 | data[1];
      BlobBytes out(expected);
      ExpandLZSS(data + 2, size - 2, out.data(), expected);
      break;
    }
    case 2: {
      BlobBytes out(size * 8 + 64);
      ExpandLZ3A(data, size, out.data(), out.size());
      break;
    }
    case 3: {
      static const bool sRegistered = (vkit::RegisterZipComponent(), true);
      (void)sRegistered;
      vkit::VRefPtr<vkit::CComponent> component =
          vkit::AdoptRef(vkit::VComponentManager::RetainComponent(vkit::kZipComponentType));
      auto* zip = static_cast<vkit::CZipComponent*>(component.Get());
      vkit::VPtrStream stream;
      stream.OpenWriting();
      zip->ExpandMemory(data, size, &stream, 1 << 20);
      stream.CloseWriting();
      _Check(stream.GetDataSize() <= (1 << 20) + 65536);
      // Straight into a buffer of the size the trailer gives (capped): the same bytes when
      // both succeed, never more than the buffer.
      const int64_t expected = std::min<int64_t>(DescribeBlob(BlobBytes(data, data + size)).fExpandedSize, 1 << 20);
      BlobBytes into(size_t(std::max<int64_t>(expected, 0)));
      vkit::VSize produced = 0;
      if (zip->ExpandMemoryInto(data, size, into.data(), into.size(), &produced) == vkit::VE_OK) {
        _Check(produced <= into.size());
        _Check(produced == stream.GetDataSize() && std::memcmp(into.data(), stream.GetDataPtr(), produced) == 0);
      }
      break;
    }
    default:
      _RoundTrip(data, size);
  }
  return 0;
}
