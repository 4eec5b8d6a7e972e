// A method call posted to a worker: a project method with its parameters, or a database
// method. The worker's process executes it in its own language context.
#pragma once

#include <memory>

#include "app/processes/IQ7Database.h"
#include "app/processes/IQ7LanguageContext.h"
#include "app/processes/IQ7MethodInfo.h"
#include "app/processes/IQ7ParameterList.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

class VQ7WorkerMessage : public vkit::VRefCountedObject {
 public:
  // Takes the parameter list over (the caller's list is empty afterwards).
  static vkit::VRefPtr<VQ7WorkerMessage> CreateProjectMethodMessage(IQ7MethodInfo* method,
                                                                    std::unique_ptr<IQ7ParameterList>& parameters,
                                                                    bool traceOnStart);
  static vkit::VRefPtr<VQ7WorkerMessage> CreateDatabaseMethodMessage(IQ7Database* database, vkit::sWORD method);

  // Runs the call in the context; 0 for success or for an error the error method took,
  // else the error code.
  vkit::sWORD _Execute(IQ7LanguageContext* context, void* formContext);
  // The same for a message posted to a form: the form context's own language context.
  vkit::sWORD ExecuteInFormContext(IQ7LanguageContext* formLanguageContext, void* formContext) {
    return _Execute(formLanguageContext, formContext);
  }

  IQ7MethodInfo* GetMethod() const { return fMethod.Get(); }
  vkit::sWORD GetDatabaseMethod() const { return fDatabaseMethod; }
  IQ7ParameterList* GetParameters() const { return fParameters.get(); }

 private:
  VQ7WorkerMessage() = default;

  IQ7Database* fDatabase = nullptr;
  vkit::VRefPtr<IQ7MethodInfo> fMethod;
  vkit::sWORD fDatabaseMethod = 0;
  std::unique_ptr<IQ7ParameterList> fParameters;
  bool fTraceOnStart = false;
};

}  // namespace q7
