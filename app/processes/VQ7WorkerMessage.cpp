#include "app/processes/VQ7WorkerMessage.h"

namespace q7 {

using namespace vkit;

VRefPtr<VQ7WorkerMessage> VQ7WorkerMessage::CreateProjectMethodMessage(IQ7MethodInfo* method,
                                                                       std::unique_ptr<IQ7ParameterList>& parameters,
                                                                       bool traceOnStart) {
  VRefPtr<VQ7WorkerMessage> message = AdoptRef(new VQ7WorkerMessage);
  message->fDatabase = method ? method->GetDatabase() : nullptr;
  message->fMethod.Set(method);
  message->fParameters.swap(parameters);
  message->fTraceOnStart = traceOnStart;
  return message;
}

VRefPtr<VQ7WorkerMessage> VQ7WorkerMessage::CreateDatabaseMethodMessage(IQ7Database* database, sWORD method) {
  VRefPtr<VQ7WorkerMessage> message = AdoptRef(new VQ7WorkerMessage);
  message->fDatabase = database;
  message->fDatabaseMethod = method;
  return message;
}

sWORD VQ7WorkerMessage::_Execute(IQ7LanguageContext* context, void* formContext) {
  if (!context) return 0;
  if (fDatabaseMethod != 0) {
    if (fDatabase) fDatabase->ExecuteDatabaseMethod(context, fDatabaseMethod, fParameters.get());
  } else {
    if (fTraceOnStart) context->Trace(0);
    context->ExecuteProjectMethod(fMethod.Get(), fParameters.get(), formContext);
  }
  sWORD code = context->CheckErrorStack(false);
  if (code == 0) return 0;
  if (context->IsOnErrorCallbackEnabled() && !context->IsAborting()) {
    if (IQ7Database* root = context->GetRootDatabase()) root->ExecuteOnErrorCallback(context, code);
    return 0;
  }
  return code;
}

}  // namespace q7
