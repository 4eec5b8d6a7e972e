// The language root of one open database: it creates the language context of each
// process for the database, keeps the registry of all contexts (by context ID and by
// root) so that variables of other processes can be reached, and holds what all the
// processes of the database share: the interprocess variables, sets and selections, the
// named semaphores, the managers of cooperative processes, the formula cache size and the
// assertion switch. A component's root and the halves of a combining root defer to the
// host root (the combining root of the host database) for all shared state.
#pragma once

#include <atomic>
#include <map>
#include <mutex>

#include "language/engine/context/VServiceSlots.h"
#include "language/values/variables/VQ7Variables.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VCollator.h"

namespace q7 {

class ILanguageDatabase;
class IQ7Database;
class VDBLanguageContext;
class VDBLanguageRoot_interpreted;
class VQ7SemaphoreList;

class VDBLanguageRoot : public vkit::VRefCountedObject {
 public:
  // A root without database (tools and the value layer's tests).
  VDBLanguageRoot(bool unicode, const char* locale = "en");
  VDBLanguageRoot(IQ7Database* database, VDBLanguageRoot* parent, bool unicode, const char* locale = "en");

  IQ7Database* GetDatabase() const { return fDatabase; }
  // The database's language view (GetLanguageDatabase), found once: every method call asks
  // for it, and the cross cast that finds it walks the class hierarchy by type names.
  ILanguageDatabase* GetLanguageDatabase() const {
    if (fLanguageFound.load(std::memory_order_acquire)) return fLanguage.load(std::memory_order_relaxed);
    return _FindLanguageDatabase();
  }
  bool IsUnicode() const { return fUnicode; }
  uint32_t GetRootNumber() const { return fRootNumber; }
  bool IsHostDatabaseRemote() const;
  // The collator of variable names when no process has its own (never none).
  const vkit::VCollator* GetCollator() const { return fCollator.Get(); }
  // The interprocess variables of the database (the host root's interpreted half's).
  virtual VQ7Variables* GetInterprocessVariables() const;
  // This root's own table, whether or not it is the one in use.
  VQ7Variables* GetOwnInterprocessVariables() const { return fInterprocess.Get(); }

  // The host root: owner-or-self of parent-or-self of owner-or-self.
  VDBLanguageRoot* GetParentOwner() const;
  VDBLanguageRoot* GetParentRoot() const { return fParent; }
  VDBLanguageRoot* GetOwnerRoot() const { return fOwner; }
  void SetOwnerRoot(VDBLanguageRoot* owner) { fOwner = owner; }

  // Typed views and the operations of the kinds.
  virtual VDBLanguageRoot_interpreted* GetRoot_interpreted() { return nullptr; }
  virtual VDBLanguageRoot* GetRoot_compiled() { return nullptr; }
  virtual void SetEpsilon(double epsilon) { fEpsilon = epsilon; }
  virtual double GetEpsilon() const { return fEpsilon; }
  virtual bool LinkComponents(IQ7Database*) { return true; }

  // A new context for a process (one reference), or null. parent: the context of the host
  // database in the same process, for a component's context. locale: the process's
  // collation locale (ICU id); empty keeps the root's.
  VDBLanguageContext* CreateContext(void* baseContext, VDBLanguageContext* parent, const char* locale = nullptr);
  // Builds the context of the root's kind; its constructor registers it.
  virtual VDBLanguageContext* DoCreateContext(void* baseContext, VDBLanguageContext* parent);

  // Registry (on the host root, under its lock).
  void RegisterLanguageContext(VDBLanguageContext* context, uint32_t* outID);
  void UnregisterLanguageContext(VDBLanguageContext* context);
  // A registered context (not retained) as the cross-process rules allow, or null.
  VDBLanguageContext* GetLanguageContextByID(const VDBLanguageContext* caller, uint32_t id, bool byRoot) const;

  // Interprocess sets and selections of the database; created on demand, race-free.
  vkit::VRefCountedObject* GetNamedSetList(bool create);
  vkit::VRefCountedObject* GetNamedSelectionList(bool create);
  // The managers of cooperative processes and the hierarchical-list commands: created on
  // first use.
  vkit::VRefCountedObject* GetQ7FileManager();
  vkit::VRefCountedObject* GetXMLManager();
  vkit::VRefCountedObject* GetTreeCommands();
  void SetTreeCommands(vkit::VRefCountedObject* commands) { fSlots.Set(ESlot::TreeCommands, commands); }
  void SetDebugLogger(vkit::VRefCountedObject* logger);
  vkit::VRefCountedObject* GetDebugLogger() const;

  // Named semaphores: the list of the first root with one, following owner links.
  VQ7SemaphoreList* GetSemaphoreList() const;

  void SetAboutCallback(const vkit::VString& name);
  void GetAboutCallback(vkit::VString& out) const;
  void SetFormulaCacheSize(sLONG size) { GetParentOwner()->fFormulaCacheSize = size; }
  sLONG GetFormulaCacheSize() const { return GetParentOwner()->fFormulaCacheSize; }
  bool IsAssertEnabled() const { return GetParentOwner()->fAssertEnabled; }
  // Sets the flag on every context of the database and for the contexts to come.
  void SetAssertEnabledAllContexts(bool enabled);

 protected:
  ~VDBLanguageRoot() override;
  // For the combining roots, in their constructors.
  void _CreateSemaphoreList();

 private:
  IQ7Database* fDatabase = nullptr;
  // Found on first use, not in the constructor, where the database may not be complete yet.
  ILanguageDatabase* _FindLanguageDatabase() const;
  mutable std::atomic<ILanguageDatabase*> fLanguage{nullptr};
  mutable std::atomic<bool> fLanguageFound{false};
  VDBLanguageRoot* fParent = nullptr;
  VDBLanguageRoot* fOwner = nullptr;
  bool fUnicode;
  uint32_t fRootNumber;
  double fEpsilon = 1e-6;
  vkit::VRefPtr<vkit::VCollator> fCollator;
  vkit::VRefPtr<VQ7Variables> fInterprocess;
  vkit::VRefPtr<VQ7SemaphoreList> fSemaphores;
  VServiceSlots fSlots;
  vkit::VRefPtr<vkit::VRefCountedObject> fDebugLogger;
  mutable std::mutex fLock;
  std::map<uint32_t, VDBLanguageContext*> fByID;
  // Keyed by the whole root number: the low 10 bits of a context ID pick the entries,
  // and the full number tells roots that share those bits apart.
  std::multimap<uint32_t, VDBLanguageContext*> fByRoot;
  vkit::VString fAboutCallback;
  sLONG fFormulaCacheSize = 0;
  bool fAssertEnabled = true;
};

}  // namespace q7
