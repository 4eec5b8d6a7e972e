// Collated comparison of one million string pairs: our VString/VCollator against raw ICU
// ucol_strcoll on the same pairs, without diacritical sensitivity (primary strength).
#include <benchmark/benchmark.h>

#include <unicode/ucol.h>

#include <random>
#include <vector>

#include "platform/bedrock/text/VIntlMgr.h"
#include "platform/bedrock/text/VString.h"

using namespace vkit;

namespace {

constexpr size_t kPairs = 1000000;

// A mix of ASCII and accented words, paired at random (some pairs equal but for case or accents).
const std::vector<std::pair<VString, VString>>& Pairs() {
  static const auto sPairs = [] {
    const char* words[] = {"apple", "Apple", "banana", "cherry", "Zebra", "zèbre", "école", "Ecole", "naïve",
                           "naive", "café", "cafe", "résumé", "resume", "Straße", "strasse", "Müller", "Mueller",
                           "order_id", "customer name", "Total 2024", "invoice-17", "São Paulo", "Sao Paulo",
                           "Łódź", "Lodz", "crème brûlée", "creme brulee", "database", "DataBase"};
    constexpr size_t n = sizeof words / sizeof words[0];
    std::mt19937 rng(7);
    std::vector<std::pair<VString, VString>> pairs;
    pairs.reserve(kPairs);
    for (size_t i = 0; i < kPairs; ++i) pairs.emplace_back(VString(words[rng() % n]), VString(words[rng() % n]));
    return pairs;
  }();
  return sPairs;
}

void BM_collated_compare_ours(benchmark::State& state) {
  const auto& pairs = Pairs();
  VIntlMgr::SetDefaultMgr(AdoptRef(VIntlMgr::Create(DC_ENGLISH_US)).Get());
  for (auto _ : state) {
    int sum = 0;
    for (const auto& [a, b] : pairs) sum += a.CompareToString(b);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(state.iterations() * pairs.size()));
}

void BM_collated_compare_peer(benchmark::State& state) {
  const auto& pairs = Pairs();
  UErrorCode status = U_ZERO_ERROR;
  UCollator* coll = ucol_open("en_US", &status);
  ucol_setStrength(coll, UCOL_PRIMARY);
  ucol_setAttribute(coll, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
  for (auto _ : state) {
    int sum = 0;
    for (const auto& [a, b] : pairs)
      sum += ucol_strcoll(coll, a.GetCPointer(), a.GetLength(), b.GetCPointer(), b.GetLength());
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(state.iterations() * pairs.size()));
  ucol_close(coll);
}

}  // namespace

BENCHMARK(BM_collated_compare_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_collated_compare_peer)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
