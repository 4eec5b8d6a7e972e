// Compressing and expanding 10 MB of text as the BLOB commands do: gzip members through
// the 'Zip ' component beside zlib called directly (same level, same wrapper), and the
// container with each codec beside zlib at level 6.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "commands/compression/CompressedBlob.h"
#include "platform/bedrock/streams/VPtrStream.h"
#include "platform/components/CZipComponent.h"
#include "platform/components/VComponentManager.h"

using namespace q7;

namespace {

constexpr size_t kTextSize = 10 * 1024 * 1024;

const BlobBytes& Text() {
  static const BlobBytes sText = [] {
    static const char* kWords[] = {"record", "table", "field", "the", "of", "selection", "query", "customer",
                                   "invoice", "total", "2024", "Paris", "order", "line", "amount", "name"};
    std::mt19937 random(3);
    std::string out;
    out.reserve(kTextSize + 32);
    while (out.size() < kTextSize) {
      out += kWords[random() % 16];
      out += random() % 12 == 0 ? '\n' : ' ';
    }
    out.resize(kTextSize);
    return BlobBytes(out.begin(), out.end());
  }();
  return sText;
}

// zlib alone: a gzip member at the level, then read back.
void ZlibRoundTrip(const BlobBytes& in, int level, int windowBits) {
  z_stream z{};
  deflateInit2(&z, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  BlobBytes packed(deflateBound(&z, uLong(in.size())));
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = uInt(in.size());
  z.next_out = packed.data();
  z.avail_out = uInt(packed.size());
  deflate(&z, Z_FINISH);
  packed.resize(z.total_out);
  deflateEnd(&z);
  BlobBytes out(in.size());
  z_stream u{};
  inflateInit2(&u, windowBits);
  u.next_in = packed.data();
  u.avail_in = uInt(packed.size());
  u.next_out = out.data();
  u.avail_out = uInt(out.size());
  inflate(&u, Z_FINISH);
  inflateEnd(&u);
  benchmark::DoNotOptimize(out.data());
}

void BM_blob_gzip_ours(benchmark::State& state) {
  vkit::RegisterZipComponent();
  auto* zip = static_cast<vkit::CZipComponent*>(vkit::VComponentManager::RetainComponent(vkit::kZipComponentType));
  const BlobBytes& in = Text();
  for (auto _ : state) {
    vkit::VPtrStream packed, out;
    packed.GetBuffer().reserve(in.size() / 2);
    out.GetBuffer().reserve(in.size());
    packed.OpenWriting();
    zip->CompressMemory(in.data(), in.size(), vkit::kZipOptionFast, &packed);
    packed.CloseWriting();
    out.OpenWriting();
    zip->ExpandMemory(packed.GetDataPtr(), packed.GetDataSize(), &out, in.size());
    out.CloseWriting();
    benchmark::DoNotOptimize(out.GetDataPtr());
  }
  zip->Release();
}
void BM_blob_gzip_peer(benchmark::State& state) {
  for (auto _ : state) ZlibRoundTrip(Text(), Z_BEST_SPEED, 15 + 16);
}

void ContainerRoundTrip(benchmark::State& state, int32_t kind) {
  for (auto _ : state) {
    BlobBytes b = Text();
    CompressToContainer(kind, b);
    ExpandContainer(b);
    benchmark::DoNotOptimize(b.data());
  }
}
void BM_blob_lzss_ours(benchmark::State& state) { ContainerRoundTrip(state, kBlobLZSS); }
void BM_blob_lz3a_ours(benchmark::State& state) { ContainerRoundTrip(state, kBlobLZ3A); }
void BM_blob_lzss_peer(benchmark::State& state) {
  for (auto _ : state) ZlibRoundTrip(Text(), 6, 15);
}
void BM_blob_lz3a_peer(benchmark::State& state) {
  for (auto _ : state) ZlibRoundTrip(Text(), 6, 15);
}

}  // namespace

BENCHMARK(BM_blob_gzip_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_blob_gzip_peer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_blob_lzss_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_blob_lzss_peer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_blob_lz3a_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_blob_lz3a_peer)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
