// A pool of preemptive worker threads running submitted jobs.
//
// The six limits, in the constructor's order (the shared pool uses 0, 5, 60, 2, 32767, 5):
//  1. minimum workers: started at once and kept even when idle;
//  2. maximum idle workers: a worker that finds this many others idle when its job ends, ends;
//  3. idle time-out in seconds: a worker above the minimum ends after that long without a job;
//  4. spare workers: idle workers kept ready beyond the queued jobs, so that a new job starts
//     without waiting for a thread to be made;
//  5. maximum workers;
//  6. maximum waiting jobs: jobs that wait for a worker once all the maximum are busy; beyond
//     it Submit fails with VE_WORKER_POOL_FULL (0 or less: no limit).
// A job must not release the last reference to its own pool (the pool would wait for itself).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {

class VWorkerPool : public VRefCountedObject {
 public:
  using Job = std::function<void()>;

  VWorkerPool(sLONG inMinWorkers, sLONG inMaxIdleWorkers, sLONG inIdleTimeoutSeconds, sLONG inSpareWorkers,
              sLONG inMaxWorkers, sLONG inMaxWaitingJobs);

  // Names the worker threads (as the system shows them, 15 bytes at most).
  void SetWorkerName(const VString& inName);

  // Queues a job. A job's exceptions are caught and dropped, and so are the errors it throws.
  // VE_WORKER_POOL_STOPPED after Stop, VE_WORKER_POOL_FULL (see limit 6).
  VError Submit(Job inJob);
  // Waits until no job is queued or running; < 0 without limit. Answers whether it is so.
  bool WaitUntilIdle(sLONG inTimeoutMs = -1);
  // Refuses new jobs, drops the queued ones unless inRunQueuedJobs, waits for the running
  // ones and ends every worker. From a job of the pool it does not wait (it cannot).
  void Stop(bool inRunQueuedJobs = true);

  sLONG GetWorkerCount() const;
  sLONG GetIdleWorkerCount() const;

 protected:
  ~VWorkerPool() override;

 private:
  void _StartWorker();  // with the lock held
  void _WorkerMain(std::list<std::thread>::iterator inSelf);
  std::list<std::thread> _TakeFinished();  // with the lock held

  const sLONG fMinWorkers, fMaxIdleWorkers, fIdleTimeoutSeconds, fSpareWorkers, fMaxWorkers, fMaxWaitingJobs;

  mutable std::mutex fMutex;
  std::condition_variable fWorkAvailable;
  std::condition_variable fStateChanged;  // a job ended, a worker ended
  std::deque<Job> fJobs;
  std::list<std::thread> fThreads;
  std::list<std::thread> fFinished;  // ended workers, to be joined
  sLONG fWorkers = 0;
  sLONG fIdleWorkers = 0;  // workers not running a job (new ones count as idle)
  sLONG fRunningJobs = 0;
  bool fStopping = false;
  std::string fWorkerName;
};

}  // namespace vkit
