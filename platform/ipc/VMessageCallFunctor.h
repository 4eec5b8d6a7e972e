// A message that calls a function object on the target task.
#pragma once

#include <functional>
#include <utility>

#include "platform/ipc/VMessage.h"

namespace vkit {

class VMessageCallFunctor : public VMessage {
 public:
  explicit VMessageCallFunctor(std::function<void()> function) : fFunction(std::move(function)) {}

  static VRefPtr<VMessageCallFunctor> Create(std::function<void()> function) {
    return AdoptRef(new VMessageCallFunctor(std::move(function)));
  }

 protected:
  void DoExecute() override {
    if (fFunction) fFunction();
  }

 private:
  std::function<void()> fFunction;
};

}  // namespace vkit
