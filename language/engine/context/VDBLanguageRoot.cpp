#include "language/engine/context/VDBLanguageRoot.h"

#include <atomic>

#include "app/processes/IQ7Database.h"
#include "app/processes/VQ7SemaphoreList.h"
#include "language/engine/context/ILanguageDatabase.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/interpreter/StackGuard.h"
#include "platform/bedrock/tasks/VTaskMgr.h"

namespace q7 {

namespace {

std::atomic<uint32_t> gRootNumber{0};
std::atomic<uint32_t> gContextCounter{0};
constexpr uint32_t kRootBits = 0x3FF;

}  // namespace

VDBLanguageRoot::VDBLanguageRoot(bool unicode, const char* locale) : VDBLanguageRoot(nullptr, nullptr, unicode, locale) {}

VDBLanguageRoot::VDBLanguageRoot(IQ7Database* database, VDBLanguageRoot* parent, bool unicode, const char* locale)
    : fDatabase(database),
      fParent(parent),
      fUnicode(unicode),
      fRootNumber(++gRootNumber),
      fCollator(vkit::AdoptRef(vkit::VCollator::Create(locale ? locale : "en"))),
      fInterprocess(vkit::AdoptRef(new VQ7Variables(unicode))),
      fAssertEnabled(parent ? parent->IsAssertEnabled() : true) {
  if (!fCollator) fCollator = vkit::AdoptRef(vkit::VCollator::Create(""));
  // Processes get stacks that hold the deepest nesting of method calls.
  vkit::VTaskMgr* tasks = vkit::VTaskMgr::Get();
  if (tasks->GetDefaultStackSize() < StackGuard::kStackForCalls) tasks->SetDefaultStackSize(StackGuard::kStackForCalls);
}

VDBLanguageRoot::~VDBLanguageRoot() = default;

ILanguageDatabase* VDBLanguageRoot::_FindLanguageDatabase() const {
  fLanguage.store(q7::GetLanguageDatabase(fDatabase), std::memory_order_relaxed);
  fLanguageFound.store(true, std::memory_order_release);
  return fLanguage.load(std::memory_order_relaxed);
}

bool VDBLanguageRoot::IsHostDatabaseRemote() const { return fDatabase && fDatabase->IsHostDatabaseRemote(); }

VQ7Variables* VDBLanguageRoot::GetInterprocessVariables() const {
  const VDBLanguageRoot* host = GetParentOwner();
  return host != this ? host->GetInterprocessVariables() : fInterprocess.Get();
}

VDBLanguageRoot* VDBLanguageRoot::GetParentOwner() const {
  const VDBLanguageRoot* r = fOwner ? fOwner : this;
  r = r->fParent ? r->fParent : r;
  r = r->fOwner ? r->fOwner : r;
  return const_cast<VDBLanguageRoot*>(r);
}

VDBLanguageContext* VDBLanguageRoot::DoCreateContext(void* baseContext, VDBLanguageContext* parent) {
  return new VDBLanguageContext(this, parent, baseContext);
}

VDBLanguageContext* VDBLanguageRoot::CreateContext(void* baseContext, VDBLanguageContext* parent, const char* locale) {
  VDBLanguageContext* context = DoCreateContext(baseContext, parent);
  if (!context) return nullptr;
  if (!parent) {
    // Variable names of a process compare by its collation, except in the languages whose
    // rules would make distinct ASCII names equal or order them oddly: those compare by
    // the English rules.
    std::string id = locale && *locale ? locale : fCollator->GetLocale();
    static const char* const kEnglishRules[] = {"cs", "tr", "et", "lt"};
    for (const char* language : kEnglishRules)
      if (id.rfind(language, 0) == 0 && (id.size() == 2 || id[2] == '_' || id[2] == '-')) id = "en_US";
    vkit::VRefPtr<vkit::VCollator> collator = vkit::AdoptRef(vkit::VCollator::Create(id.c_str()));
    context->GetParentOwner()->SetCollator(collator ? collator.Get() : fCollator.Get());
  }
  if (!context->GetParentOwner()->HasCollator()) {
    context->Release();
    return nullptr;
  }
  context->InitSystemVariables();
  return context;
}

void VDBLanguageRoot::RegisterLanguageContext(VDBLanguageContext* context, uint32_t* outID) {
  VDBLanguageRoot* host = GetParentOwner();
  std::lock_guard lock(host->fLock);
  uint32_t id = (fRootNumber & kRootBits) | (++gContextCounter << 10);
  host->fByID[id] = context;
  host->fByRoot.emplace(fRootNumber, context);
  *outID = id;
}

void VDBLanguageRoot::UnregisterLanguageContext(VDBLanguageContext* context) {
  VDBLanguageRoot* host = GetParentOwner();
  std::lock_guard lock(host->fLock);
  host->fByID.erase(context->GetContextID());
  for (auto it = host->fByRoot.begin(); it != host->fByRoot.end(); ++it) {
    if (it->second == context) {
      host->fByRoot.erase(it);
      break;
    }
  }
}

VDBLanguageContext* VDBLanguageRoot::GetLanguageContextByID(const VDBLanguageContext* caller, uint32_t id,
                                                            bool byRoot) const {
  const VDBLanguageRoot* host = GetParentOwner();
  bool preemptive = caller && caller->IsPreemptive();
  std::lock_guard lock(host->fLock);
  VDBLanguageContext* found = nullptr;
  if (byRoot) {
    if (preemptive) return nullptr;
    // The root is known exactly when the ID is registered; otherwise the low bits must
    // name one root only, so that roots sharing them are never confused.
    uint32_t rootNumber = 0;
    auto exact = host->fByID.find(id);
    if (exact != host->fByID.end()) {
      rootNumber = exact->second->GetRoot()->GetRootNumber();
    } else {
      for (auto& [number, context] : host->fByRoot) {
        if ((number & kRootBits) != (id & kRootBits)) continue;
        if (rootNumber && rootNumber != number) return nullptr;
        rootNumber = number;
      }
    }
    auto it = host->fByRoot.find(rootNumber);
    if (it != host->fByRoot.end()) found = it->second;
  } else {
    auto it = host->fByID.find(id);
    if (it != host->fByID.end()) found = it->second;
  }
  if (!found) return nullptr;
  if (preemptive) return found->GetParentOwner() == caller->GetParentOwner() ? found : nullptr;
  return found->IsPreemptive() ? nullptr : found;
}

vkit::VRefCountedObject* VDBLanguageRoot::GetNamedSetList(bool create) {
  VServiceSlots& slots = GetParentOwner()->fSlots;
  return create ? slots.GetOrCreate(ESlot::NamedSets, true) : slots.Get(ESlot::NamedSets);
}

vkit::VRefCountedObject* VDBLanguageRoot::GetNamedSelectionList(bool create) {
  VServiceSlots& slots = GetParentOwner()->fSlots;
  return create ? slots.GetOrCreate(ESlot::NamedSelections, true) : slots.Get(ESlot::NamedSelections);
}

vkit::VRefCountedObject* VDBLanguageRoot::GetQ7FileManager() { return GetParentOwner()->fSlots.GetOrCreate(ESlot::FileManager); }
vkit::VRefCountedObject* VDBLanguageRoot::GetXMLManager() { return GetParentOwner()->fSlots.GetOrCreate(ESlot::XMLManager); }
vkit::VRefCountedObject* VDBLanguageRoot::GetTreeCommands() { return GetParentOwner()->fSlots.GetOrCreate(ESlot::TreeCommands); }

void VDBLanguageRoot::SetDebugLogger(vkit::VRefCountedObject* logger) { GetParentOwner()->fDebugLogger.Set(logger); }
vkit::VRefCountedObject* VDBLanguageRoot::GetDebugLogger() const { return GetParentOwner()->fDebugLogger.Get(); }

VQ7SemaphoreList* VDBLanguageRoot::GetSemaphoreList() const {
  for (const VDBLanguageRoot* r = this; r; r = r->fOwner)
    if (r->fSemaphores) return r->fSemaphores.Get();
  return nullptr;
}

void VDBLanguageRoot::_CreateSemaphoreList() { fSemaphores = vkit::AdoptRef(new VQ7SemaphoreList()); }

void VDBLanguageRoot::SetAboutCallback(const vkit::VString& name) { GetParentOwner()->fAboutCallback = name; }
void VDBLanguageRoot::GetAboutCallback(vkit::VString& out) const { out = GetParentOwner()->fAboutCallback; }

void VDBLanguageRoot::SetAssertEnabledAllContexts(bool enabled) {
  VDBLanguageRoot* host = GetParentOwner();
  std::lock_guard lock(host->fLock);
  for (auto& [number, context] : host->fByRoot) context->SetAssertEnabled(enabled);
  host->fAssertEnabled = enabled;
}

}  // namespace q7
