#include "language/engine/context/VServiceSlots.h"

namespace q7 {

namespace {

using H = ESlotHolder;

// Indexed by ESlot.
constexpr SlotRule kRules[] = {
    {H::HostMaster, true, true},       // WindowStack
    {H::HostMaster, false, true},      // NamedSets: created only when asked
    {H::HostMaster, false, true},      // NamedSelections
    {H::OutermostOwner, true, true},   // GraphSettings
    {H::HostMaster, false, true},      // UsersAndGroupsLock
    {H::HostMaster, false, true},      // ODBCBindings
    {H::HostMaster, false, true},      // BeginSQLSession
    {H::HostMaster, false, false},     // QueryBySQLSession
    {H::HostMaster, false, false},     // LDAPClient
    {H::HostMaster, false, true},      // PHPRunner
    {H::HostMaster, true, true},       // XMLSettings
    {H::HostMaster, true, true},       // EnvironmentVariables
    {H::Self, false, true},            // CurrentSQLBase
    {H::Self, false, true},            // CurrentSQLBaseContext
    {H::Self, false, true},            // HTTPClient
    {H::Self, true, true},             // HTTPAuthentication
    {H::Self, true, true},             // HTTPProxyAuthentication
    {H::HostMaster, true, false},      // QRControllerFactory
    {H::HostMaster, true, false},      // FileManager
    {H::HostMaster, true, false},      // XMLManager
    {H::HostMaster, false, false},     // SerialPort
    {H::HostMaster, false, true},      // SOAPClient
    {H::HostMaster, false, true},      // SOAPContext
    {H::HostMaster, false, true},      // HTTPResponse
    {H::Self, false, true},            // RegexMatcher
    {H::HostMaster, true, false},      // TreeCommands (root)
};
static_assert(sizeof kRules / sizeof kRules[0] == size_t(ESlot::Count));

std::atomic<SlotFactory> gFactories[size_t(ESlot::Count)] = {};
std::atomic<SlotReleaseNotice> gSQLBaseNotice{nullptr};

}  // namespace

const SlotRule& GetSlotRule(ESlot slot) { return kRules[size_t(slot)]; }

void SetSlotFactory(ESlot slot, SlotFactory factory) { gFactories[size_t(slot)].store(factory); }
SlotFactory GetSlotFactory(ESlot slot) { return gFactories[size_t(slot)].load(); }
void SetSQLBaseReleaseNotice(SlotReleaseNotice notice) { gSQLBaseNotice.store(notice); }
SlotReleaseNotice GetSQLBaseReleaseNotice() { return gSQLBaseNotice.load(); }

vkit::VRefCountedObject* VServiceSlots::Retain(ESlot slot) const {
  vkit::VRefCountedObject* object = Get(slot);
  if (object) object->Retain();
  return object;
}

void VServiceSlots::Set(ESlot slot, vkit::VRefCountedObject* object) {
  if (object) object->Retain();
  vkit::VRefCountedObject* previous = fSlots[size_t(slot)].exchange(object, std::memory_order_acq_rel);
  if (previous && slot == ESlot::CurrentSQLBase && previous != object) {
    if (SlotReleaseNotice notice = GetSQLBaseReleaseNotice()) notice(previous);
  }
  if (previous) previous->Release();
}

vkit::VRefCountedObject* VServiceSlots::GetOrCreate(ESlot slot, bool raceFree) {
  vkit::VRefCountedObject* object = Get(slot);
  if (object) return object;
  SlotFactory factory = GetSlotFactory(slot);
  if (!factory || !(object = factory())) return nullptr;
  if (!raceFree) {
    fSlots[size_t(slot)].store(object, std::memory_order_release);
    return object;
  }
  vkit::VRefCountedObject* expected = nullptr;
  if (fSlots[size_t(slot)].compare_exchange_strong(expected, object, std::memory_order_acq_rel)) return object;
  object->Release();
  return expected;
}

void VServiceSlots::_Release(ESlot slot) {
  vkit::VRefCountedObject* previous = fSlots[size_t(slot)].exchange(nullptr, std::memory_order_acq_rel);
  if (!previous) return;
  if (slot == ESlot::CurrentSQLBase) {
    if (SlotReleaseNotice notice = GetSQLBaseReleaseNotice()) notice(previous);
  }
  previous->Release();
}

void VServiceSlots::Reinit() {
  for (size_t i = 0; i < size_t(ESlot::Count); ++i)
    if (kRules[i].fReleasedOnReinit) _Release(ESlot(i));
}

void VServiceSlots::ReleaseAll() {
  // The serial port goes first, as the process's channels close before the rest.
  _Release(ESlot::SerialPort);
  for (size_t i = 0; i < size_t(ESlot::Count); ++i) _Release(ESlot(i));
}

}  // namespace q7
