#include "app/processes/Q7SemaphoreEntryPoints.h"

#include <algorithm>

#include "app/processes/VQ7SemaphoreList.h"
#include "app/processes/VQ7SemaphoreRequest.h"
#include "app/processes/VQ7TaskManager.h"

namespace q7 {

using namespace vkit;

namespace {

// Routes one operation: on the server for a global name of a remote client, else in the
// list of the context's root. Answers the reply value (remote) or the list's result.
template <class LocalOperation>
bool Route(IQ7LanguageContext* context, const VString& decorated, VQ7SemaphoreRequest::EOperation operation,
           sLONG timeoutMs, sLONG* outRemoteReply, LocalOperation local) {
  if (!context) return false;
  VString plain;
  ENamedSemaphoreRange range = sema_GetRangeFromDecoratedName(decorated, &plain);
  if (range == eSemaphoreGlobal && context->IsHostDatabaseRemote()) {
    VQ7TaskConcrete* process = GetCurrentQ7Task();
    VRefPtr<IQ7RequestChannel> channel = process ? process->RetainServerConnection() : VRefPtr<IQ7RequestChannel>();
    sLONG reply = 0;
    bool replied = VQ7SemaphoreRequest::Send(channel.Get(), plain, operation, timeoutMs, reply);
    if (outRemoteReply) *outRemoteReply = replied ? reply : 0;
    return replied && reply != 0;
  }
  VQ7SemaphoreList* list = context->GetSemaphoreList();
  return list && local(list, plain);
}

}  // namespace

ENamedSemaphoreRange sema_GetRangeFromDecoratedName(const VString& decorated, VString* outPlain) {
  if (!decorated.IsEmpty() && decorated.View()[0] == u'$') {
    if (outPlain) *outPlain = VString(decorated.View().substr(1));
    return eSemaphoreLocal;
  }
  if (outPlain) *outPlain = decorated;
  return eSemaphoreGlobal;
}

bool sema_SetSemaphore(IQ7LanguageContext* context, const VString& name, sLONG owner) {
  return Route(context, name, VQ7SemaphoreRequest::eTake, 0, nullptr,
               [owner](VQ7SemaphoreList* list, const VString& plain) { return list->SetSemaphore(plain, owner); });
}

bool sema_SetSemaphoreWithTimeout(IQ7LanguageContext* context, const VString& name, sLONG owner, sLONG timeoutMs) {
  return Route(context, name, VQ7SemaphoreRequest::eTakeWithTimeout, timeoutMs, nullptr,
               [owner, timeoutMs](VQ7SemaphoreList* list, const VString& plain) {
                 return list->SetSemaphoreWithTimeout(plain, owner, timeoutMs);
               });
}

bool sema_ClearSemaphore(IQ7LanguageContext* context, const VString& name, sLONG owner) {
  return Route(context, name, VQ7SemaphoreRequest::eClear, 0, nullptr,
               [owner](VQ7SemaphoreList* list, const VString& plain) { return list->ClearSemaphore(plain, owner); });
}

bool sema_GetSemaphoreOwner(IQ7LanguageContext* context, const VString& name, sLONG* outOwner) {
  if (outOwner) *outOwner = 0;
  sLONG reply = 0;
  bool exists = Route(context, name, VQ7SemaphoreRequest::eGetOwner, 0, &reply,
                      [outOwner](VQ7SemaphoreList* list, const VString& plain) {
                        return list->GetSemaphoreOwner(plain, outOwner);
                      });
  // The server answers the owner's number negated.
  bool remote = context && context->IsHostDatabaseRemote() &&
                sema_GetRangeFromDecoratedName(name, nullptr) == eSemaphoreGlobal;
  if (remote && outOwner) *outOwner = exists ? -reply : 0;
  return exists;
}

bool SemaphoreCommand(IQ7LanguageContext* context, const VString& name, sLONG owner, sLONG timeoutTicks) {
  sLONG ms = sLONG(std::max<sLONG8>(timeoutTicks, 0) * 1000 / 60);
  bool taken = ms > 0 ? sema_SetSemaphoreWithTimeout(context, name, owner, ms) : sema_SetSemaphore(context, name, owner);
  return !taken;
}

bool TestSemaphoreCommand(IQ7LanguageContext* context, const VString& name) {
  sLONG owner = 0;
  return sema_GetSemaphoreOwner(context, name, &owner) && owner != 0;
}

}  // namespace q7
