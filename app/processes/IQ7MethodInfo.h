// A project method as the language knows it.
#pragma once

#include "platform/bedrock/kernel/VObject.h"

namespace q7 {

class IQ7Database;

class IQ7MethodInfo : public vkit::VRefCountedObject {
 public:
  // The database the method belongs to (borrowed).
  virtual IQ7Database* GetDatabase() const = 0;
  virtual vkit::sLONG GetMethodID() const = 0;
  // 2 marks a method that may run in a preemptive thread.
  virtual vkit::uBYTE GetExecutionAttribute() const = 0;
};

constexpr vkit::uBYTE kMethodAttribute_Preemptive = 2;

}  // namespace q7
