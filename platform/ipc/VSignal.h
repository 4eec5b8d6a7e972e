// A signal: receivers connect a function, and Fire calls each one, either directly on the
// firing task or through a message to the receiver's task. Arguments are copied into the
// message for delivery on another task; pointers among them must outlive the delivery.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/tasks/VTask.h"
#include "platform/ipc/VMessageCallFunctor.h"

namespace vkit {

enum ESignalingMode : sLONG {
  eSignal_Direct = 0,      // called on the firing task, whatever the receiver's task
  eSignal_Async = 1,       // posted to the receiver's task, even when it is the firing one
  eSignal_SendOrPost = 2,  // called directly on the receiver's task, posted from any other
  eSignal_Sync = 3,        // called on the receiver's task, the firing task waiting for it
};

template <class... Args>
class VSignalT {
 public:
  using Function = std::function<void(Args...)>;
  using ConnectionID = sLONG;

  VSignalT() = default;
  VSignalT(const VSignalT&) = delete;
  VSignalT& operator=(const VSignalT&) = delete;

  // task: where the receiver runs (nullptr: on the firing task, as eSignal_Direct); owner:
  // any address by which DisconnectOwner finds the receivers of one object.
  ConnectionID Connect(Function function, VTask* task = nullptr, ESignalingMode mode = eSignal_SendOrPost,
                       const void* owner = nullptr) {
    auto receiver = std::make_shared<Receiver>();
    receiver->fFunction = std::move(function);
    receiver->fTask.Set(task);
    receiver->fMode = task ? mode : eSignal_Direct;
    receiver->fOwner = owner;
    std::lock_guard lock(fMutex);
    receiver->fID = ++fLastID;
    fReceivers.push_back(std::move(receiver));
    return fLastID;
  }

  void Disconnect(ConnectionID id) {
    std::lock_guard lock(fMutex);
    std::erase_if(fReceivers, [id](const auto& r) { return r->fID == id; });
  }
  void DisconnectOwner(const void* owner) {
    std::lock_guard lock(fMutex);
    std::erase_if(fReceivers, [owner](const auto& r) { return r->fOwner == owner; });
  }
  VIndex GetReceiverCount() const {
    std::lock_guard lock(fMutex);
    return VIndex(fReceivers.size());
  }

  // Calls every receiver connected now; a receiver connected or disconnected by another
  // receiver during Fire takes effect at the next Fire.
  void Fire(const Args&... args) const {
    std::vector<std::shared_ptr<Receiver>> receivers;
    {
      std::lock_guard lock(fMutex);
      receivers = fReceivers;
    }
    VTask* current = receivers.empty() ? nullptr : VTask::GetCurrent();
    for (auto& r : receivers) {
      VTask* task = r->fTask.Get();
      bool direct = r->fMode == eSignal_Direct ||
                    ((r->fMode == eSignal_SendOrPost || r->fMode == eSignal_Sync) && task == current);
      if (direct) {
        r->fFunction(args...);
        continue;
      }
      auto message = VMessageCallFunctor::Create(
          [function = r->fFunction, copies = std::tuple<std::decay_t<Args>...>(args...)]() mutable {
            std::apply(function, copies);
          });
      // A receiver whose task has died is skipped without leaving errors behind.
      StErrorContextInstaller errors(false, true);
      if (r->fMode == eSignal_Sync)
        message->PostToAndWaitExecutingMessages(task);
      else
        message->PostTo(task);
    }
  }
  void operator()(const Args&... args) const { Fire(args...); }

 private:
  struct Receiver {
    ConnectionID fID = 0;
    Function fFunction;
    VRefPtr<VTask> fTask;
    ESignalingMode fMode = eSignal_Direct;
    const void* fOwner = nullptr;
  };

  mutable std::mutex fMutex;
  std::vector<std::shared_ptr<Receiver>> fReceivers;
  ConnectionID fLastID = 0;
};

using VSignal = VSignalT<>;
using VSignalT_0 = VSignalT<>;
template <class A1>
using VSignalT_1 = VSignalT<A1>;
template <class A1, class A2>
using VSignalT_2 = VSignalT<A1, A2>;
template <class A1, class A2, class A3>
using VSignalT_3 = VSignalT<A1, A2, A3>;

}  // namespace vkit
