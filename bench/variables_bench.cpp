// Creating many variables in one table (a method's locals): each new name is placed in the
// table's collator order, so that creating n variables takes n log n time, not n squared.
// Pairs: BM_CreateVariables_ours / _peer, for 100,000 and 200,000 names; the peer puts the
// same names in a hash map of the standard library.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "language/values/cell/ValueCell.h"
#include "language/values/variables/TokenNames.h"
#include "language/values/variables/VQ7Variables.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VCollator.h"

namespace {

using namespace q7;

std::vector<std::string> Names(size_t n) {
  std::vector<std::string> names;
  names.reserve(n);
  // Spread over the order, as names made by a program are.
  for (size_t i = 0; i < n; ++i) names.push_back("v" + std::to_string((i * 7919) % n));
  return names;
}

void BM_CreateVariables_ours(benchmark::State& state) {
  const auto names = Names(size_t(state.range(0)));
  std::vector<std::array<uint8_t, 256>> tokens(names.size());
  for (size_t i = 0; i < names.size(); ++i) VStringToTokenName(vkit::VString(names[i].c_str()), tokens[i].data());
  auto collator = vkit::AdoptRef(vkit::VCollator::Create("en"));
  for (auto _ : state) {
    auto table = vkit::AdoptRef(new VQ7Variables(true));
    for (const auto& token : tokens) {
      champvar v;
      BuildEmptyCV(kCV_Long, 0, v);
      v.SetLong(1);
      if (table->SetValue(*collator, token.data(), &v, 0) != 0) return state.SkipWithError("not created");
    }
    if (table->GetCount() != names.size()) return state.SkipWithError("names lost");
  }
}

void BM_CreateVariables_peer(benchmark::State& state) {
  const auto names = Names(size_t(state.range(0)));
  for (auto _ : state) {
    std::unordered_map<std::string, long> table;
    for (const auto& name : names) table.emplace(name, 1);
    benchmark::DoNotOptimize(table.size());
  }
}

}  // namespace

BENCHMARK(BM_CreateVariables_ours)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CreateVariables_peer)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
