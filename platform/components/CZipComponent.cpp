#include "platform/components/CZipComponent.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "platform/components/VComponentManager.h"

namespace vkit {

namespace {

constexpr int kGzipWindowBits = 15 + 16;  // deflate with the gzip wrapper
constexpr size_t kChunk = 64 * 1024;

class VZipComponent final : public CZipComponent {
 public:
  VError CompressMemory(const void* bytes, VSize count, sLONG option, VStream* out) override {
    int level;
    if (option == kZipOptionBest)
      level = Z_BEST_COMPRESSION;
    else if (option == kZipOptionFast)
      level = Z_BEST_SPEED;
    else
      return VE_ZIP_BAD_OPTION;
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) return VE_MEMORY_FULL;
    VError err = VE_OK;
    std::vector<unsigned char> buffer(kChunk);  // not on the stack: callers may run on fibers
    const auto* in = static_cast<const unsigned char*>(bytes);
    VSize left = count;
    int flush = Z_NO_FLUSH, status = Z_OK;
    do {
      if (z.avail_in == 0 && left > 0) {
        const uInt take = uInt(std::min<VSize>(left, 1u << 30));
        z.next_in = const_cast<unsigned char*>(in);
        z.avail_in = take;
        in += take;
        left -= take;
      }
      flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
      z.next_out = buffer.data();
      z.avail_out = kChunk;
      status = deflate(&z, flush);
      if (status == Z_STREAM_ERROR) {
        err = VE_MEMORY_FULL;
        break;
      }
      err = out->PutData(buffer.data(), kChunk - z.avail_out);
    } while (err == VE_OK && status != Z_STREAM_END);
    deflateEnd(&z);
    return err;
  }

  VError ExpandMemory(const void* bytes, VSize count, VStream* out, VSize maxSize) override {
    z_stream z{};
    if (inflateInit2(&z, kGzipWindowBits) != Z_OK) return VE_MEMORY_FULL;
    VError err = VE_OK;
    std::vector<unsigned char> buffer(kChunk);  // not on the stack: callers may run on fibers
    const auto* in = static_cast<const unsigned char*>(bytes);
    VSize left = count, produced = 0;
    int status = Z_OK;
    while (err == VE_OK && status != Z_STREAM_END) {
      if (z.avail_in == 0) {
        if (left == 0) {
          err = VE_ZIP_BAD_DATA;  // the member is cut short
          break;
        }
        const uInt take = uInt(std::min<VSize>(left, 1u << 30));
        z.next_in = const_cast<unsigned char*>(in);
        z.avail_in = take;
        in += take;
        left -= take;
      }
      z.next_out = buffer.data();
      z.avail_out = kChunk;
      status = inflate(&z, Z_NO_FLUSH);
      if (status != Z_OK && status != Z_STREAM_END) {
        err = status == Z_MEM_ERROR ? VE_MEMORY_FULL : VE_ZIP_BAD_DATA;
        break;
      }
      const VSize n = kChunk - z.avail_out;
      produced += n;
      if (produced > maxSize) {
        err = VE_ZIP_TOO_LARGE;
        break;
      }
      err = out->PutData(buffer.data(), n);
    }
    inflateEnd(&z);
    return err;
  }

  VError ExpandMemoryInto(const void* bytes, VSize count, void* out, VSize size, VSize* produced) override {
    *produced = 0;
    z_stream z{};
    if (inflateInit2(&z, kGzipWindowBits) != Z_OK) return VE_MEMORY_FULL;
    const auto* in = static_cast<const unsigned char*>(bytes);
    auto* to = static_cast<unsigned char*>(out);
    VSize inLeft = count, outLeft = size;
    VError err = VE_OK;
    for (int status = Z_OK; status != Z_STREAM_END;) {
      if (z.avail_in == 0) {
        if (inLeft == 0) {
          err = VE_ZIP_BAD_DATA;  // the member is cut short
          break;
        }
        z.avail_in = uInt(std::min<VSize>(inLeft, 1u << 30));
        z.next_in = const_cast<unsigned char*>(in);
        in += z.avail_in;
        inLeft -= z.avail_in;
      }
      if (z.avail_out == 0) {
        if (outLeft == 0) {
          // Full: more to come is too large, unless the member ends here.
          unsigned char probe;
          z.next_out = &probe;
          z.avail_out = 1;
          status = inflate(&z, Z_NO_FLUSH);
          if (status == Z_STREAM_END && z.avail_out == 1) break;
          err = status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR ? VE_ZIP_TOO_LARGE : VE_ZIP_BAD_DATA;
          break;
        }
        z.avail_out = uInt(std::min<VSize>(outLeft, 1u << 30));
        z.next_out = to;
        to += z.avail_out;
        outLeft -= z.avail_out;
      }
      status = inflate(&z, Z_NO_FLUSH);
      if (status != Z_OK && status != Z_STREAM_END && !(status == Z_BUF_ERROR && z.avail_out == 0)) {
        err = status == Z_MEM_ERROR ? VE_MEMORY_FULL : VE_ZIP_BAD_DATA;
        break;
      }
    }
    *produced = VSize(z.total_out);
    inflateEnd(&z);
    return err;
  }
};

CComponent* _CreateZip(OsType type, OsType) {
  return type == kZipComponentType ? new VZipComponent() : nullptr;
}

}  // namespace

void RegisterZipComponent() { VComponentManager::RegisterComponentCreator(kZipComponentType, &_CreateZip); }

}  // namespace vkit
