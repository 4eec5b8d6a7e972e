// Fiber switches and message round trips: the task manager and VMessage beside raw
// Boost.Context and a plain mutex + condition variable queue doing the same work.
#include <benchmark/benchmark.h>

#include <boost/context/fiber.hpp>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/bedrock/tasks/VTaskMgr.h"
#include "platform/ipc/VMessageCallFunctor.h"

using namespace vkit;

// Main task -> fiber -> main task, through VTaskMgr::YieldToFiber.
static void BM_fiber_switch_ours(benchmark::State& state) {
  VTaskMgr* mgr = VTaskMgr::Get();
  bool stop = false;
  VRefPtr<VTask> fiber = AdoptRef(new VTask(VString("pong"), eTaskKindFiber, [&](VTask*) -> sLONG {
    while (!stop) mgr->YieldToFiber(VTask::GetMain());
    return 0;
  }));
  fiber->Run();
  for (auto _ : state) mgr->YieldToFiber(fiber.Get());
  stop = true;
  mgr->YieldToFiber(fiber.Get());
  fiber->WaitForDeath(1000);
}
BENCHMARK(BM_fiber_switch_ours);

// The same round trip on a raw Boost.Context fiber.
static void BM_fiber_switch_peer(benchmark::State& state) {
  namespace ctx = boost::context;
  bool stop = false;
  ctx::fiber pong([&stop](ctx::fiber&& main) {
    while (!stop) main = std::move(main).resume();
    return std::move(main);
  });
  for (auto _ : state) pong = std::move(pong).resume();
  stop = true;
  pong = std::move(pong).resume();
}
BENCHMARK(BM_fiber_switch_peer);

// One message posted to a worker thread and waited for.
static void BM_message_roundtrip_ours(benchmark::State& state) {
  VRefPtr<VTask> server = AdoptRef(new VTask(VString("server"), eTaskKindPreemptive, [](VTask* self) -> sLONG {
    while (!self->IsDying()) self->ExecuteMessagesWithTimeout(1000);
    return 0;
  }));
  server->Run();
  int64_t count = 0;
  auto message = VMessageCallFunctor::Create([&count] { ++count; });
  for (auto _ : state) message->PostToAndWait(server.Get());
  server->Kill();
  server->WaitForDeath(5000);
  benchmark::DoNotOptimize(count);
}
BENCHMARK(BM_message_roundtrip_ours)->UseRealTime();

// The same with a queue of functions under a mutex and two condition variables.
static void BM_message_roundtrip_peer(benchmark::State& state) {
  std::mutex mutex;
  std::condition_variable toServer, toClient;
  std::deque<std::function<void()>> queue;
  bool done = false, stop = false;
  std::thread server([&] {
    std::unique_lock lock(mutex);
    for (;;) {
      toServer.wait(lock, [&] { return stop || !queue.empty(); });
      if (stop) return;
      auto f = std::move(queue.front());
      queue.pop_front();
      f();
      done = true;
      toClient.notify_one();
    }
  });
  int64_t count = 0;
  for (auto _ : state) {
    std::unique_lock lock(mutex);
    done = false;
    queue.emplace_back([&count] { ++count; });
    toServer.notify_one();
    toClient.wait(lock, [&] { return done; });
  }
  {
    std::lock_guard lock(mutex);
    stop = true;
  }
  toServer.notify_one();
  server.join();
  benchmark::DoNotOptimize(count);
}
BENCHMARK(BM_message_roundtrip_peer)->UseRealTime();

BENCHMARK_MAIN();
