// Language processes: launching and ending a cooperative process, and a yield round trip
// between two cooperative processes, beside the raw fiber work they stand on (a toolbox
// fiber started and run to its end; Boost.Context fibers resumed in turn).
#include <benchmark/benchmark.h>

#include <boost/context/fiber.hpp>

#include "app/processes/Q7LaunchProcesses.h"
#include "app/processes/Q7MainLoop.h"
#include "app/processes/VQ7Scheduler.h"
#include "app/processes/VQ7TaskManager.h"
#include "platform/bedrock/tasks/VTaskMgr.h"

using namespace vkit;
using namespace q7;

namespace {
// The process system for one benchmark.
struct StProcesses {
  StProcesses() {
    initprocesses();
    VQ7TaskManager::SetInstance(&fManager);
  }
  ~StProcesses() {
    VQ7TaskManager::SetInstance(nullptr);
    deinitprocesses();
  }
  VQ7TaskManager fManager;
};
}  // namespace

// NewQ7Task of a process with an empty body, then main-loop turns until it has ended.
static void BM_process_launch_ours(benchmark::State& state) {
  StProcesses processes;
  VQ7Scheduler* scheduler = VQ7Scheduler::Get();
  for (auto _ : state) {
    sLONG n = NewQ7Task([](VQ7TaskConcrete*, IRefCountable*) -> sWORD { return 0; }, 0, VString("p"),
                        kTaskType_NewProcess, uLONG(0), nullptr);
    while (scheduler->GetProcess(n)) scanprocess(false, false);
  }
}
BENCHMARK(BM_process_launch_ours);

// A toolbox fiber with the same stack made, started and run to its end.
static void BM_process_launch_peer(benchmark::State& state) {
  VTaskMgr* mgr = VTaskMgr::Get();
  size_t stack = 524288 + 524288 / 2 + 131072;
  for (auto _ : state) {
    auto fiber = AdoptRef(new VTask(VString("p"), eTaskKindFiber, [](VTask*) -> sLONG { return 0; }, stack));
    fiber->Run();
    while (fiber->GetState() != TS_DEAD) mgr->YieldToFiber(fiber.Get());
  }
}
BENCHMARK(BM_process_launch_peer);

// Two processes that yield at once: one scheduler turn each per iteration.
static void BM_process_yield_ours(benchmark::State& state) {
  StProcesses processes;
  VQ7Scheduler* scheduler = VQ7Scheduler::Get();
  bool stop = false;
  int64_t turns = 0;
  auto body = [&](VQ7TaskConcrete*, IRefCountable*) -> sWORD {
    while (!stop) {
      ++turns;
      VTaskMgr::Get()->YieldNow();
    }
    return 0;
  };
  sLONG a = NewQ7Task(body, 0, VString("a"), kTaskType_NewProcess, uLONG(0), nullptr);
  sLONG b = NewQ7Task(body, 0, VString("b"), kTaskType_NewProcess, uLONG(0), nullptr);
  for (auto _ : state) {
    scheduler->ScheduleOneProcess(a, 1);
    scheduler->ScheduleOneProcess(b, 1);
  }
  stop = true;
  while (scheduler->GetProcess(a) || scheduler->GetProcess(b)) scanprocess(false, false);
  benchmark::DoNotOptimize(turns);
}
BENCHMARK(BM_process_yield_ours);

// The same two round trips on raw Boost.Context fibers.
static void BM_process_yield_peer(benchmark::State& state) {
  namespace ctx = boost::context;
  bool stop = false;
  int64_t turns = 0;
  auto make = [&] {
    return ctx::fiber([&](ctx::fiber&& main) {
      while (!stop) {
        ++turns;
        main = std::move(main).resume();
      }
      return std::move(main);
    });
  };
  ctx::fiber a = make(), b = make();
  for (auto _ : state) {
    a = std::move(a).resume();
    b = std::move(b).resume();
  }
  stop = true;
  a = std::move(a).resume();
  b = std::move(b).resume();
  benchmark::DoNotOptimize(turns);
}
BENCHMARK(BM_process_yield_peer);

BENCHMARK_MAIN();
