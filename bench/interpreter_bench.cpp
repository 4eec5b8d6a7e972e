// The interpreter running small methods built as token lines, beside the same work in
// plain C++: an integer loop, real arithmetic, text building, an array fill and
// recursive project method calls.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/interpreter/Interpreter.h"
#include "language/engine/tests/TokenLines.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/variables/TokenNames.h"

namespace {

using namespace q7;

class BenchServices : public IInterpreterServices {
 public:
  std::map<std::string, vkit::VRefPtr<VQ7Tokens>> fMethods;
  vkit::VRefPtr<VQ7Tokens> FindProjectMethod(VDBLanguageContext*, const vkit::VString& name) override {
    auto it = fMethods.find(name.ToUTF8());
    return it == fMethods.end() ? vkit::VRefPtr<VQ7Tokens>() : it->second;
  }
};

struct Runner {
  BenchServices fServices;
  vkit::VRefPtr<VDBLanguageRoot> fRoot = vkit::AdoptRef(new VDBLanguageRoot(true));
  VDBLanguageContext fContext{fRoot.Get()};
  Runner() { SetInterpreterServices(&fServices); }
  ~Runner() { SetInterpreterServices(nullptr); }

  sWORD Run(VQ7Tokens* code) {
    champvar result;
    result.fKind = kCV_Undefined;
    const sWORD err = ExecuteProjectMethod(&fContext, code, 0, &result);
    effcv(result);
    return err;
  }
  const champvar* Process(const char* name) {
    uint8_t token[256];
    VStringToTokenName(vkit::VString(name), token);
    return fContext.GetVariableValue(kScopeProcess, token, 0);
  }
};

void Check(benchmark::State& state, bool ok) {
  if (!ok) state.SkipWithError("wrong result");
}

constexpr int kLoop = 100000;

void BM_IntegerLoop_ours(benchmark::State& state) {
  Runner r;
  auto code = test::MakeMethod({"s:=0", "For($i;1;100000)", "s:=s+$i", "End_for"});
  for (auto _ : state) r.Run(code.Get());
  const champvar* s = r.Process("s");
  Check(state, s && s->GetKind() == kCV_Long && s->GetLong() == sLONG(5000050000LL));
  state.SetItemsProcessed(state.iterations() * kLoop);
}
void BM_IntegerLoop_peer(benchmark::State& state) {
  for (auto _ : state) {
    int32_t s = 0;
    for (int32_t i = 1; i <= kLoop; ++i) {
      s = int32_t(uint32_t(s) + uint32_t(i));
      benchmark::DoNotOptimize(s);
    }
  }
  state.SetItemsProcessed(state.iterations() * kLoop);
}

void BM_RealArithmetic_ours(benchmark::State& state) {
  Runner r;
  auto code = test::MakeMethod({"x:=0.0", "For($i;1;100000)", "x:=x+1.5*2.0/3.0", "End_for"});
  for (auto _ : state) r.Run(code.Get());
  const champvar* x = r.Process("x");
  Check(state, x && x->GetKind() == kCV_Real);
  state.SetItemsProcessed(state.iterations() * kLoop);
}
void BM_RealArithmetic_peer(benchmark::State& state) {
  for (auto _ : state) {
    double x = 0;
    for (int i = 1; i <= kLoop; ++i) {
      double a = 1.5;
      benchmark::DoNotOptimize(a);
      x = (x + a) * 2.0 / 3.0;  // left to right, as the language evaluates it
      benchmark::DoNotOptimize(x);
    }
  }
  state.SetItemsProcessed(state.iterations() * kLoop);
}

constexpr int kTextPieces = 2000;

void BM_TextBuilding_ours(benchmark::State& state) {
  Runner r;
  auto code = test::MakeMethod({"t:=\"\"", "For($i;1;2000)", "t:=t+\"ab\"", "End_for"});
  for (auto _ : state) r.Run(code.Get());
  const champvar* t = r.Process("t");
  Check(state, t && t->GetKind() == kCV_Unicode && t->GetInline().fLength == 2 * kTextPieces);
  state.SetItemsProcessed(state.iterations() * kTextPieces);
}
void BM_TextBuilding_peer(benchmark::State& state) {
  for (auto _ : state) {
    std::u16string t;
    for (int i = 1; i <= kTextPieces; ++i) {
      t += u"ab";
      benchmark::DoNotOptimize(t.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kTextPieces);
}

constexpr int kArray = 10000;

void BM_ArrayFill_ours(benchmark::State& state) {
  Runner r;
  champvar a;
  NewLongArray(a, kArray);
  uint8_t token[256];
  VStringToTokenName(vkit::VString("a"), token);
  r.fContext.GetVariables(kScopeProcess, 0)->ReplaceValue(*r.fContext.GetCollator(), token, &a);
  auto code = test::MakeMethod({"For($i;1;10000)", "a{$i}:=$i*2", "End_for"});
  for (auto _ : state) r.Run(code.Get());
  const champvar* arr = r.Process("a");
  Check(state, arr && GetLongFromArray(*arr, kArray) == 2 * kArray);
  state.SetItemsProcessed(state.iterations() * kArray);
}
void BM_ArrayFill_peer(benchmark::State& state) {
  std::vector<int32_t> a(kArray + 1);
  for (auto _ : state) {
    for (int i = 1; i <= kArray; ++i) a[size_t(i)] = i * 2;
    benchmark::DoNotOptimize(a.data());
  }
  state.SetItemsProcessed(state.iterations() * kArray);
}

int Fib(int n) { return n < 2 ? n : Fib(n - 1) + Fib(n - 2); }

void BM_RecursiveCalls_ours(benchmark::State& state) {
  Runner r;
  r.fServices.fMethods["Fib"] =
      test::MakeMethod({"If($1<2)", "$0:=$1", "Else", "$0:=@Fib($1-1)+@Fib($1-2)", "End_if"});
  auto code = test::MakeMethod({"f:=@Fib(18)"});
  for (auto _ : state) r.Run(code.Get());
  const champvar* f = r.Process("f");
  Check(state, f && f->GetKind() == kCV_Long && f->GetLong() == 2584);
  state.SetItemsProcessed(state.iterations() * 8361);  // calls of Fib(18)
}
void BM_RecursiveCalls_peer(benchmark::State& state) {
  for (auto _ : state) {
    int n = 18;
    benchmark::DoNotOptimize(n);
    int f = Fib(n);
    benchmark::DoNotOptimize(f);
  }
  state.SetItemsProcessed(state.iterations() * 8361);
}

}  // namespace

BENCHMARK(BM_IntegerLoop_ours);
BENCHMARK(BM_IntegerLoop_peer);
BENCHMARK(BM_RealArithmetic_ours);
BENCHMARK(BM_RealArithmetic_peer);
BENCHMARK(BM_TextBuilding_ours);
BENCHMARK(BM_TextBuilding_peer);
BENCHMARK(BM_ArrayFill_ours);
BENCHMARK(BM_ArrayFill_peer);
BENCHMARK(BM_RecursiveCalls_ours);
BENCHMARK(BM_RecursiveCalls_peer);

BENCHMARK_MAIN();
