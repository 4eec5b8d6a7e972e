// The interpreter running small methods built as token lines, beside the same work in
// plain C++: an integer loop, real arithmetic, text building, an array fill and sort and
// recursive project method calls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/processes/Q7LaunchProcesses.h"
#include "app/processes/Q7MainLoop.h"
#include "app/processes/VQ7TaskManager.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/interpreter/VContextInterpreterServices.h"
#include "language/engine/interpreter/Interpreter.h"
#include "language/engine/tests/TokenLines.h"
#include "language/values/algorithms/ArraySort.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/variables/TokenNames.h"
#include "platform/bedrock/tasks/VRunLoop.h"

namespace {

using namespace q7;

class BenchServices : public IInterpreterServices {
 public:
  // A few methods: a list compared by name, as cheap as the catalogue's lookup.
  std::vector<std::pair<vkit::VString, vkit::VRefPtr<VQ7Tokens>>> fMethods;
  void Add(const char* name, vkit::VRefPtr<VQ7Tokens> code) { fMethods.emplace_back(vkit::VString(name), code); }
  vkit::VRefPtr<VQ7Tokens> FindProjectMethod(VDBLanguageContext*, const vkit::VString& name) override {
    for (auto& [n, code] : fMethods)
      if (n.GetLength() == name.GetLength() &&
          std::memcmp(n.GetCPointer(), name.GetCPointer(), size_t(n.GetLength()) * sizeof(vkit::UniChar)) == 0)
        return code;
    return vkit::VRefPtr<VQ7Tokens>();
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
  // A process variable given a value (the cell is taken over), its kind frozen when asked
  // (a declared variable).
  void Declare(const char* name, champvar& value, bool frozen) {
    uint8_t token[256];
    VStringToTokenName(vkit::VString(name), token);
    fContext.GetVariables(kScopeProcess, 0)->ReplaceValue(*fContext.GetCollator(), token, &value);
    if (frozen) fContext.FreezeVariableDataType(kScopeProcess, token);
  }
};

void Check(benchmark::State& state, bool ok) {
  if (!ok) state.SkipWithError("wrong result");
}

// The five programs of /work/shared/bench/peers (Python 3 and Lua 5.4), the same work in
// token lines; the peer beside each is the same work in plain C++. The language
// evaluates strictly left to right, so a sum of a quotient takes parentheses.

// loop_sum: the sum of 1 to 10,000,000 (a real sum: 50000005000000 is past 32 bits).
void BM_LoopSum_ours(benchmark::State& state) {
  Runner r;
  auto code = test::MakeMethod({"s:=0.0", "For($i;1;10000000)", "s:=s+$i", "End_for"});
  for (auto _ : state) r.Run(code.Get());
  const champvar* s = r.Process("s");
  Check(state, s && s->GetKind() == kCV_Real && s->GetReal() == 50000005000000.0);
}
void BM_LoopSum_peer(benchmark::State& state) {
  for (auto _ : state) {
    double s = 0;
    for (int32_t i = 1; i <= 10000000; ++i) {
      s = s + i;
      benchmark::DoNotOptimize(s);
    }
  }
}

// loop_sum again, run by a cooperative process of the scheduler (the only one) with the
// process's check between statements: abort requests, and the others' turns once its
// time slice is used. The peer is loop_sum's.
class ProcessServices : public BenchServices {
 public:
  void CheckTaskThingsToDo(VDBLanguageContext* context) override {
    VContextInterpreterServices::Get()->CheckTaskThingsToDo(context);
  }
  VTaskCheck DescribeTaskCheck(VDBLanguageContext* context) override {
    return VContextInterpreterServices::Get()->DescribeTaskCheck(context);
  }
};

void BM_LoopSumInProcess_ours(benchmark::State& state) {
  initprocesses();
  VQ7TaskManager manager;
  VQ7TaskManager::SetInstance(&manager);
  bool done = false, ok = false;
  NewQ7Task(
      [&](VQ7TaskConcrete*, vkit::IRefCountable*) -> sWORD {
        Runner r;
        ProcessServices services;
        SetInterpreterServices(&services);
        auto code = test::MakeMethod({"s:=0.0", "For($i;1;10000000)", "s:=s+$i", "End_for"});
        for (auto _ : state) r.Run(code.Get());
        const champvar* s = r.Process("s");
        ok = s && s->GetKind() == kCV_Real && s->GetReal() == 50000005000000.0;
        done = true;
        return 0;
      },
      0, vkit::VString("loop"), kTaskType_NewProcess, 0, nullptr);
  while (!done) {
    scanprocess(true, true);
    if (!done) vkit::VRunLoop::WaitForWakeUp(1);
  }
  while (manager.CountActiveTasks() != 0) {
    scanprocess(true, true);
    vkit::VRunLoop::WaitForWakeUp(1);
  }
  manager.ForgetAllWorkers();
  VQ7TaskManager::SetInstance(nullptr);
  deinitprocesses();
  Check(state, ok);
}
void BM_LoopSumInProcess_peer(benchmark::State& state) { BM_LoopSum_peer(state); }

// real_arith: 5,000,000 steps of x:=3.7*x*(1-x), acc:=acc+x/i.
void BM_RealArith_ours(benchmark::State& state) {
  Runner r;
  auto code = test::MakeMethod({"x:=0.5", "acc:=0.0", "For($i;1;5000000)", "x:=3.7*x*(1.0-x)", "acc:=acc+(x/$i)",
                                "End_for"});
  for (auto _ : state) r.Run(code.Get());
  const champvar* acc = r.Process("acc");
  Check(state, acc && acc->GetKind() == kCV_Real && std::fabs(acc->GetReal() - 10.786343) < 1e-6);
}
void BM_RealArith_peer(benchmark::State& state) {
  for (auto _ : state) {
    double x = 0.5, acc = 0;
    for (int i = 1; i <= 5000000; ++i) {
      x = 3.7 * x * (1.0 - x);
      acc = acc + x / i;
      benchmark::DoNotOptimize(acc);
    }
  }
}

// text_build: 1,000,000 appends of "ab", then the length.
void BM_TextBuild_ours(benchmark::State& state) {
  Runner r;
  auto code = test::MakeMethod({"t:=\"\"", "For($i;1;1000000)", "t:=t+\"ab\"", "End_for"});
  for (auto _ : state) r.Run(code.Get());
  const champvar* t = r.Process("t");
  Check(state, t && t->GetKind() == kCV_Unicode && t->GetInline().fLength == 2000000);
}
void BM_TextBuild_peer(benchmark::State& state) {
  for (auto _ : state) {
    std::u16string t;
    for (int i = 1; i <= 1000000; ++i) {
      t += u"ab";
      benchmark::DoNotOptimize(t.data());
    }
  }
}

// array_sort: 1,000,000 integers from the generator x:=(x*1103515245+12345)%2147483648
// (exact in 64 bits; x a declared integer), then sorted.
constexpr int kArray = 1000000;

void BM_ArraySort_ours(benchmark::State& state) {
  Runner r;
  auto code = test::MakeMethod({"x:=12345", "For($i;1;1000000)", "x:=(x*1103515245L+12345)%2147483648",
                                "a{$i}:=x", "End_for"});
  champvar x;
  x.fKind = kCV_Long;
  x.fFlag = 0;
  x.SetLong(0);
  r.Declare("x", x, true);
  for (auto _ : state) {
    champvar a;
    NewLongArray(a, kArray);
    r.Declare("a", a, false);
    r.Run(code.Get());
    SortOneArrayCV(*const_cast<champvar*>(r.Process("a")), true, r.fContext.GetCollator());
  }
  const champvar* a = r.Process("a");
  Check(state, a && GetLongFromArray(*a, 1) == 1631 && GetLongFromArray(*a, 500001) == 1073540908 &&
                   GetLongFromArray(*a, kArray) == 2147483573);
}
void BM_ArraySort_peer(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<int32_t> a(kArray);
    int64_t x = 12345;
    for (int i = 0; i < kArray; ++i) {
      x = (x * 1103515245 + 12345) % 2147483648;
      a[size_t(i)] = int32_t(x);
    }
    std::sort(a.begin(), a.end());
    benchmark::DoNotOptimize(a.data());
  }
}

// fib: the recursive Fibonacci of 27 as a project method (635,621 calls).
int Fib(int n) { return n < 2 ? n : Fib(n - 1) + Fib(n - 2); }

void BM_Fib_ours(benchmark::State& state) {
  Runner r;
  r.fServices.Add("Fib", test::MakeMethod({"If($1<2)", "$0:=$1", "Else", "$0:=@Fib($1-1)+@Fib($1-2)", "End_if"}));
  auto code = test::MakeMethod({"f:=@Fib(27)"});
  for (auto _ : state) r.Run(code.Get());
  const champvar* f = r.Process("f");
  Check(state, f && f->GetKind() == kCV_Long && f->GetLong() == 196418);
}
void BM_Fib_peer(benchmark::State& state) {
  for (auto _ : state) {
    int n = 27;
    benchmark::DoNotOptimize(n);
    int f = Fib(n);
    benchmark::DoNotOptimize(f);
  }
}

}  // namespace

BENCHMARK(BM_LoopSum_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopSum_peer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopSumInProcess_ours)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoopSumInProcess_peer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RealArith_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealArith_peer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextBuild_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextBuild_peer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArraySort_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArraySort_peer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fib_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fib_peer)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
