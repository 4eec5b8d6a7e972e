// The per-process service objects kept by language contexts (window stack, SQL sessions,
// clients of the network services, managers, ...) and the database-wide ones kept by
// language roots. The objects belong to the subsystems that use them; here they are
// opaque reference-counted objects in numbered slots. Each slot has a rule: which context
// of a process holds it, whether a getter creates it on first use (through the factory
// its subsystem installs), and whether reinitialising the process releases it.
#pragma once

#include <atomic>

#include "platform/bedrock/kernel/VObject.h"

namespace q7 {

enum class ESlot : uint8_t {
  WindowStack,
  NamedSets,                // process named sets (root: interprocess ones)
  NamedSelections,          // process named selections (root: interprocess ones)
  GraphSettings,
  UsersAndGroupsLock,
  ODBCBindings,
  BeginSQLSession,
  QueryBySQLSession,
  LDAPClient,
  PHPRunner,
  XMLSettings,
  EnvironmentVariables,
  CurrentSQLBase,
  CurrentSQLBaseContext,
  HTTPClient,
  HTTPAuthentication,
  HTTPProxyAuthentication,
  QRControllerFactory,
  FileManager,              // preemptive processes only; cooperative ones use the root's
  XMLManager,               // likewise
  SerialPort,
  SOAPClient,
  SOAPContext,
  HTTPResponse,
  RegexMatcher,
  TreeCommands,             // root only
  Count
};

// Which context of a process holds a slot.
enum class ESlotHolder : uint8_t { HostMaster, OutermostOwner, Self };

struct SlotRule {
  ESlotHolder fHolder;
  bool fCreateOnFirstUse;   // the getter creates it through the slot's factory
  bool fReleasedOnReinit;   // reinitialising the process empties it
};

const SlotRule& GetSlotRule(ESlot slot);

// Creates the object of a slot (with one reference); installed by the slot's subsystem.
using SlotFactory = vkit::VRefCountedObject* (*)();
void SetSlotFactory(ESlot slot, SlotFactory factory);
SlotFactory GetSlotFactory(ESlot slot);

// Told when a process stops using the SQL base it had (the SQL server component's
// notice); none by default.
using SlotReleaseNotice = void (*)(vkit::VRefCountedObject* previous);
void SetSQLBaseReleaseNotice(SlotReleaseNotice notice);
SlotReleaseNotice GetSQLBaseReleaseNotice();

// One set of slots. Each slot holds one reference to its object.
class VServiceSlots {
 public:
  VServiceSlots() = default;
  ~VServiceSlots() { ReleaseAll(); }
  VServiceSlots(const VServiceSlots&) = delete;
  VServiceSlots& operator=(const VServiceSlots&) = delete;

  // The object (borrowed), or null.
  vkit::VRefCountedObject* Get(ESlot slot) const { return fSlots[size_t(slot)].load(std::memory_order_acquire); }
  // The object with one more reference for the caller, or null.
  vkit::VRefCountedObject* Retain(ESlot slot) const;
  // Retains the new object and releases the previous one.
  void Set(ESlot slot, vkit::VRefCountedObject* object);
  // The object, created through the factory when the slot is empty. race-free: the new
  // object is stored with a compare-and-swap and dropped when another thread won.
  vkit::VRefCountedObject* GetOrCreate(ESlot slot, bool raceFree = false);
  // Empties the slots released on reinitialisation; the others survive.
  void Reinit();
  void ReleaseAll();

 private:
  void _Release(ESlot slot);
  std::atomic<vkit::VRefCountedObject*> fSlots[size_t(ESlot::Count)] = {};
};

}  // namespace q7
