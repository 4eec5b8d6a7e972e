// The process object the process table creates: a VQ7Task plus the per-process state of
// other subsystems (database base context, progress-message switch, server connection) and
// the process's own bookkeeping (taking requests, freezing, closing, processor time).
#pragma once

#include "app/processes/IQ7RequestChannel.h"
#include "app/processes/VQ7Task.h"

namespace q7 {

class VQ7TaskConcrete : public VQ7Task {
 public:
  VQ7TaskConcrete(vkit::sLONG number, vkit::VTask* task, Body body, taskusertype type, vkit::IRefCountable* token,
                  VTaskStartupOptions* options, vkit::IRefCountable* parameter, VQ7Worker* worker);

  // Takes at most one pending request: a freeze or sleep first, else an abort. Called by the
  // process itself between statements and before each event it waits for.
  void CheckThingsToDo();
  // The calling process (this one) freezes (ms < 1) or sleeps, executing its messages; a
  // signal of its message queue ends the wait.
  void FreezeOrSleep(vkit::sLONG ms);
  // Delivers the queued resource notifications outside the lock; later ones wait.
  void ExecuteResourceNotifications();
  // Gives the process a volatile worker when it has none.
  void MakeVolatileWorkerIfNecessary();
  // Releases the per-process state once the body has returned; on the process's own task.
  void Close();

  // The database base context the database created for the process, and the engine
  // context it works through (released after it when the process closes).
  vkit::VRefPtr<vkit::IRefCountable> RetainBaseContext() const;
  void SetBaseContext(vkit::IRefCountable* context);
  vkit::VRefPtr<vkit::IRefCountable> RetainEngineContext() const;
  void SetEngineContext(vkit::IRefCountable* context);
  // The process's own connection to the server (remote clients).
  vkit::VRefPtr<IQ7RequestChannel> RetainServerConnection() const;
  void SetServerConnection(IQ7RequestChannel* connection);

  // Set while a list form draws its rows or a form runs its display phase: no modal
  // dialog may open then.
  bool IsDrawingRecords() const { return fDrawingRecords.load(std::memory_order_relaxed); }
  void SetDrawingRecords(bool drawing) { fDrawingRecords.store(drawing, std::memory_order_relaxed); }

  // The process's own connection time-out in minutes (-1: the database's setting) and its
  // choice of case-sensitive SQL comparisons (-1: none made).
  vkit::sLONG GetConnectionTimeOut() const { return fConnectionTimeOut.load(std::memory_order_relaxed); }
  void SetConnectionTimeOut(vkit::sLONG minutes) { fConnectionTimeOut.store(minutes, std::memory_order_relaxed); }
  vkit::sLONG GetSQLCaseSensitive() const { return fSQLCaseSensitive.load(std::memory_order_relaxed); }
  void SetSQLCaseSensitive(bool on) { fSQLCaseSensitive.store(on ? 1 : 0, std::memory_order_relaxed); }

  bool GetMessageOff() const { return fMessageOff; }
  void SetMessageOff(bool off) { fMessageOff = off; }

  // Processor time: fibers are charged by the scheduler at each turn, threads read their
  // own clock. In nanoseconds; the usage is the share of wall time since the start, 0-100.
  void AddFiberCPUTime(vkit::sLONG8 ns) { fFiberCPUTime.fetch_add(ns, std::memory_order_relaxed); }
  void NoteThreadClock();
  vkit::sLONG8 GetCPUTime() const;
  double GetCPUUsage() const;

 private:
  vkit::VRefPtr<vkit::IRefCountable> fBaseContext;    // guarded by fLock
  vkit::VRefPtr<vkit::IRefCountable> fEngineContext;  // guarded by fLock
  vkit::VRefPtr<IQ7RequestChannel> fServerConnection;
  bool fMessageOff = false;
  std::atomic<vkit::sLONG> fConnectionTimeOut{-1};
  std::atomic<vkit::sLONG> fSQLCaseSensitive{-1};
  std::atomic<bool> fDrawingRecords{false};
  std::atomic<vkit::sLONG8> fFiberCPUTime{0};
  std::atomic<bool> fHasThreadClock{false};
  std::atomic<vkit::sLONG> fThreadClock{0};  // clockid_t of a preemptive process's thread
  std::atomic<vkit::sLONG8> fThreadCPUAtEnd{-1};
  const vkit::sLONG8 fCreationTime;  // steady nanoseconds
};

}  // namespace q7
