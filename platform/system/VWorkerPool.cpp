#include "platform/system/VWorkerPool.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/system/SystemErrors.h"

namespace vkit {

namespace {

thread_local const VWorkerPool* tCurrentPool = nullptr;

void JoinAll(std::list<std::thread>& ioThreads) {
  for (std::thread& t : ioThreads)
    if (t.joinable()) t.join();
  ioThreads.clear();
}

}  // namespace

VWorkerPool::VWorkerPool(sLONG inMinWorkers, sLONG inMaxIdleWorkers, sLONG inIdleTimeoutSeconds,
                         sLONG inSpareWorkers, sLONG inMaxWorkers, sLONG inMaxWaitingJobs)
    : fMinWorkers(std::max<sLONG>(0, inMinWorkers)),
      fMaxIdleWorkers(std::max<sLONG>(0, inMaxIdleWorkers)),
      fIdleTimeoutSeconds(std::max<sLONG>(0, inIdleTimeoutSeconds)),
      fSpareWorkers(std::max<sLONG>(0, inSpareWorkers)),
      fMaxWorkers(std::max<sLONG>({1, inMaxWorkers, inMinWorkers})),
      fMaxWaitingJobs(inMaxWaitingJobs) {
  std::lock_guard lock(fMutex);
  try {
    while (fWorkers < fMinWorkers) _StartWorker();
  } catch (const std::system_error&) {
    // Fewer threads than asked: the pool still works with those it has.
  }
}

VWorkerPool::~VWorkerPool() { Stop(false); }

void VWorkerPool::SetWorkerName(const VString& inName) {
  std::lock_guard lock(fMutex);
  std::string name = inName.ToUTF8();
  // The system keeps 15 bytes; a cut must not split a UTF-8 sequence.
  if (name.size() > 15) {
    size_t cut = 15;
    while (cut > 0 && (uint8_t(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  fWorkerName = name;
}

void VWorkerPool::_StartWorker() {
  fThreads.emplace_back();
  auto self = std::prev(fThreads.end());
  try {
    *self = std::thread(&VWorkerPool::_WorkerMain, this, self);
  } catch (...) {
    fThreads.erase(self);
    throw;
  }
  ++fWorkers;
  ++fIdleWorkers;
}

std::list<std::thread> VWorkerPool::_TakeFinished() {
  std::list<std::thread> finished;
  finished.swap(fFinished);
  return finished;
}

VError VWorkerPool::Submit(Job inJob) {
  if (!inJob) return ThrowError(VE_INVALID_PARAMETER);
  std::list<std::thread> finished;
  VError err = VE_OK;
  {
    std::lock_guard lock(fMutex);
    finished = _TakeFinished();
    if (fStopping) {
      err = VE_WORKER_POOL_STOPPED;
    } else {
      sLONG waiting = sLONG(fJobs.size()) - fIdleWorkers;  // queued jobs no idle worker will take
      if (waiting >= 0 && fWorkers >= fMaxWorkers && fMaxWaitingJobs > 0 && waiting >= fMaxWaitingJobs) {
        err = VE_WORKER_POOL_FULL;
      } else {
        fJobs.push_back(std::move(inJob));
        try {
          while (fWorkers < fMaxWorkers && fIdleWorkers < sLONG(fJobs.size()) + fSpareWorkers) _StartWorker();
        } catch (const std::system_error&) {
          if (fWorkers == 0) {
            fJobs.pop_back();
            err = VE_MEMORY_FULL;
          }
        }
        fWorkAvailable.notify_one();
      }
    }
  }
  JoinAll(finished);
  return err == VE_OK ? VE_OK : ThrowError(err);
}

void VWorkerPool::_WorkerMain(std::list<std::thread>::iterator inSelf) {
  tCurrentPool = this;
  std::unique_lock lock(fMutex);
  if (!fWorkerName.empty()) pthread_setname_np(pthread_self(), fWorkerName.c_str());
  for (;;) {
    if (!fJobs.empty()) {
      Job job = std::move(fJobs.front());
      fJobs.pop_front();
      --fIdleWorkers;
      ++fRunningJobs;
      lock.unlock();
      {
        // Errors thrown by the job are dropped with it: the worker's error stack stays empty.
        StErrorContextInstaller errors(false, true);
        try {
          job();
        } catch (...) {
        }
        job = nullptr;  // what the job holds goes now, outside the lock
      }
      lock.lock();
      --fRunningJobs;
      fStateChanged.notify_all();
      if (!fStopping && fJobs.empty() && fWorkers > fMinWorkers && fIdleWorkers >= fMaxIdleWorkers) break;
      ++fIdleWorkers;
      continue;
    }
    if (fStopping) {
      --fIdleWorkers;
      break;
    }
    if (fWorkers > fMinWorkers) {
      bool woken = fWorkAvailable.wait_for(lock, std::chrono::seconds(fIdleTimeoutSeconds),
                                           [this] { return !fJobs.empty() || fStopping; });
      if (!woken && fWorkers > fMinWorkers) {
        --fIdleWorkers;
        break;
      }
    } else {
      fWorkAvailable.wait(lock, [this] { return !fJobs.empty() || fStopping; });
    }
  }
  --fWorkers;
  fFinished.splice(fFinished.end(), fThreads, inSelf);
  fStateChanged.notify_all();
}

bool VWorkerPool::WaitUntilIdle(sLONG inTimeoutMs) {
  std::unique_lock lock(fMutex);
  auto idle = [this] { return fJobs.empty() && fRunningJobs == 0; };
  if (inTimeoutMs < 0) {
    fStateChanged.wait(lock, idle);
    return true;
  }
  return fStateChanged.wait_for(lock, std::chrono::milliseconds(inTimeoutMs), idle);
}

void VWorkerPool::Stop(bool inRunQueuedJobs) {
  std::list<std::thread> finished;
  std::deque<Job> dropped;
  {
    std::unique_lock lock(fMutex);
    fStopping = true;
    if (!inRunQueuedJobs) dropped.swap(fJobs);
    fWorkAvailable.notify_all();
    if (tCurrentPool == this) return;  // a job stopping its own pool: the workers end after it
    fStateChanged.wait(lock, [this] { return fWorkers == 0; });
    finished = _TakeFinished();
  }
  JoinAll(finished);
}

sLONG VWorkerPool::GetWorkerCount() const {
  std::lock_guard lock(fMutex);
  return fWorkers;
}

sLONG VWorkerPool::GetIdleWorkerCount() const {
  std::lock_guard lock(fMutex);
  return fIdleWorkers;
}

}  // namespace vkit
