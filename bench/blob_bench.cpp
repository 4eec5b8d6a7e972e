// Compressing and expanding 10 MB of text with COMPRESS BLOB and EXPAND BLOB run by a
// method: gzip members (fast mode, through the 'Zip ' component) beside zlib called
// directly (same level, same wrapper), and the container with each codec beside zlib at
// level 6.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include <cstring>

#include "commands/compression/CompressedBlob.h"
#include "language/code/tokens/TokenStrings.h"
#include "bench/BenchMethod.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/runtime/MacHandles.h"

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

// COMPRESS BLOB in the mode then EXPAND BLOB on a process variable holding the text, run
// by a method: the round trip leaves the variable as it was for the next turn.
void CommandsRoundTrip(benchmark::State& state, int32_t mode) {
  bench::BenchMethod method;
  if (!method.Load(state, "COMPRESS BLOB(b;" + std::to_string(mode) + ")\nEXPAND BLOB(b)\n")) return;
  VDBLanguageContext* context = method.Context();
  const BlobBytes& in = Text();
  champvar blob;
  BuildEmptyCV(kCV_Blob, 0, blob);
  char** block = nouvhandle(int(in.size()));
  std::memcpy(*block, in.data(), in.size());
  blob.SetBlob(sLONG(in.size()), block);
  uint8_t name[256];
  VStringToTokenString(vkit::VString("b"), name, 256);
  context->SetVariable(kScopeProcess, name, 0, blob, kAssignHandOver | kAssignConvert);
  for (auto _ : state)
    if (!method.Run(state)) return;
  const champvar* after = context->GetVariableValue(kScopeProcess, name, 0);
  if (!after || after->GetBlobSize() != sLONG(in.size()) || std::memcmp(*after->GetBlobBlock(), in.data(), in.size()) != 0)
    state.SkipWithError("the round trip changed the BLOB");
}

void BM_blob_gzip_ours(benchmark::State& state) { CommandsRoundTrip(state, kBlobGzipFast); }
void BM_blob_gzip_peer(benchmark::State& state) {
  for (auto _ : state) ZlibRoundTrip(Text(), Z_BEST_SPEED, 15 + 16);
}

void BM_blob_lzss_ours(benchmark::State& state) { CommandsRoundTrip(state, kBlobLZSS); }
void BM_blob_lz3a_ours(benchmark::State& state) { CommandsRoundTrip(state, kBlobLZ3A); }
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
