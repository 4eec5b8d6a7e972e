// A message that calls a member function of an object on the target task, with arguments
// copied into the message; the result is kept for whoever waited. A reference-counted
// object is retained until the message goes; any other must outlive it.
#pragma once

#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/bedrock/kernel/IRefCountable.h"
#include "platform/ipc/VMessage.h"

namespace vkit {

template <class T, class R, class... Params>
class VMethodCallMessage : public VMessage {
 public:
  using Method = R (T::*)(Params...);

  template <class... Args>
  VMethodCallMessage(T* object, Method method, Args&&... args)
      : fObject(object), fMethod(method), fArgs(std::forward<Args>(args)...) {
    if constexpr (std::is_base_of_v<IRefCountable, T>)
      if (fObject) fObject->Retain();
  }
  ~VMethodCallMessage() override {
    if constexpr (std::is_base_of_v<IRefCountable, T>)
      if (fObject) fObject->Release();
  }

  // The method's result once the message has run.
  template <class U = R, std::enable_if_t<!std::is_void_v<U>, int> = 0>
  const U& GetResult() const {
    return fResult;
  }

 protected:
  void DoExecute() override {
    if (!fObject) return;
    std::apply(
        [this](auto&... args) {
          if constexpr (std::is_void_v<R>)
            (fObject->*fMethod)(args...);
          else
            fResult = (fObject->*fMethod)(args...);
        },
        fArgs);
  }

 private:
  struct Empty {};
  T* fObject;
  Method fMethod;
  std::tuple<std::decay_t<Params>...> fArgs;
  std::conditional_t<std::is_void_v<R>, Empty, R> fResult{};
};

// NewMethodCallMessage(object, &T::Method, args...): the message, one reference for the caller.
template <class T, class R, class... Params, class... Args>
VRefPtr<VMethodCallMessage<T, R, Params...>> NewMethodCallMessage(T* object, R (T::*method)(Params...),
                                                                  Args&&... args) {
  return AdoptRef(new VMethodCallMessage<T, R, Params...>(object, method, std::forward<Args>(args)...));
}

}  // namespace vkit
