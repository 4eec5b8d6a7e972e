// Users and groups of older versions, users exported and imported as a block, and the
// consistency check of a set of users and groups.
#include <cstring>
#include <map>

#include "database/CPseudoResContainer.h"
#include "database/resources/MacText.h"
#include "database/resources/ResourceByteSwap.h"
#include "database/security/LegacyUsersBlock.h"
#include "database/security/VSecurityManager.h"
#include "platform/bedrock/streams/VPtrStream.h"
#include "platform/bedrock/tasks/StLocker.h"

namespace q7 {

using namespace vkit;
using namespace PAQ7SecurityItem;

namespace {

using Lock = StLocker<VCriticalSection>;

// Granter number -> legacy group number, filled while an older structure is converted.
std::map<sLONG, sLONG> sImportedGranters;

VString Text(const std::string& s) { return VString(s.c_str()); }
VString Number(sLONG n) { return Text(std::to_string(n)); }

bool UserNameUsed(VSecurityProvider* set, const VString& name) {
  if (!set) return false;
  VRefPtr<VUser> u = set->Users().RetainByName(name);
  return u && u->GetID() != 0;
}

bool GroupNameUsed(VSecurityProvider* set, const VString& name) {
  if (!set) return false;
  VRefPtr<VGroup> g = set->Groups().RetainByName(name);
  return g && g->GetID() != 0;
}

// An empty name becomes "#n"; a name in use gets "#1", "#2"... appended.
VString RenameIfEmpty(VSecurityProvider* set0, VSecurityProvider* set1, bool users, VString name, sLONG n) {
  if (name.IsEmpty()) name = Text("#" + std::to_string(n));
  auto used = [&](const VString& candidate) {
    return users ? UserNameUsed(set0, candidate) || UserNameUsed(set1, candidate)
                 : GroupNameUsed(set0, candidate) || GroupNameUsed(set1, candidate);
  };
  VString candidate = name;
  for (sLONG counter = 1; used(candidate); ++counter) {
    candidate = name;
    candidate.AppendString(Text("#" + std::to_string(counter)));
  }
  return candidate;
}

}  // namespace

bool VSecurityManager::LoadProviderOldHandle(sLONG k, const uint8_t* data, size_t size, VSecurityProvider* set0,
                                             VSecurityProvider* set1) {
  if (k != 0 && k != 1) return false;
  VSecurityProvider* target = k == 1 ? set1 : set0;
  if (!target) return false;
  LegacyUsersBlock block;
  if (!ParseLegacyUsersBlock(data, size, block)) return false;  // counts past the end: refused whole
  for (size_t s = 0; s < block.fUsers.size(); ++s) {
    const LegacyUser& record = block.fUsers[s];
    if (record.fDeleted) continue;
    VString name = RenameIfEmpty(set0, set1, true, record.fName, sLONG(s + 1));
    if (UserNameUsed(set0, name) || UserNameUsed(set1, name)) continue;
    sLONG id = k == 0 ? sLONG(s + 1) : -11 - sLONG(s);
    VRefPtr<VUser> u = AdoptRef(new VUser(id, name));
    if (!record.fPassword.empty()) u->SetPassword(MacRomanToVString(reinterpret_cast<const uint8_t*>(record.fPassword.data()), record.fPassword.size()));
    u->_SetVString(startup_method, record.fStartupMethod);
    u->SetLastUseTime({record.fDay, record.fMonth, record.fYear});
    u->_SetLong(default_owner, record.fDefaultOwner);
    u->_SetLong(use_count, record.fUseCount);
    target->Users().InsertAndRetain(u.Get());
  }
  for (size_t g = 0; g < block.fGroups.size(); ++g) {
    const LegacyGroup& record = block.fGroups[g];
    VString name = RenameIfEmpty(set0, set1, false, record.fName, sLONG(g + 1));
    if (GroupNameUsed(set0, name) || GroupNameUsed(set1, name)) continue;
    sLONG id = k == 0 ? 15001 + sLONG(g) : -15001 - sLONG(g);
    VRefPtr<VGroup> group = AdoptRef(new VGroup(id, name));
    group->_SetLong(owner, record.fOwner);
    for (sLONG m : record.fMembers) group->AddMember(m);
    target->Groups().InsertAndRetain(group.Get());
  }
  return true;
}

bool VSecurityManager::CreateUGHandle(bool both, std::vector<uint8_t>& outData) const {
  Lock lock(&fLock);
  outData.clear();
  if (!fProviders[1] || !fProviders[1]->CreateHandleFromSourceBag(outData)) return false;
  std::vector<uint8_t> more;
  if (both && fProviders[0] && fProviders[0]->CreateHandleFromSourceBag(more))
    outData.insert(outData.end(), more.begin(), more.end());
  return true;
}

bool VSecurityManager::LoadFromUGHandle(const uint8_t* data, size_t size) {
  Lock lock(&fLock);
  if (!data || size < 5) return false;
  VRefPtr<VSecurityProvider> loaded;
  uint32_t head;
  memcpy(&head, data, 4);
  if (head == FourCC("VBAG")) {
    VPtrStream st(data, size);
    if (st.OpenReading() != VE_OK) return false;
    VValueBagPtr bag = AdoptRef(new VValueBag());
    VError err = bag->ReadFromStream(&st);
    st.CloseReading();
    if (err != VE_OK) return false;
    loaded = AdoptRef(new VSecurityProvider(eSecurityResource_NegativeIDs, bag.Get()));
  } else {
    std::vector<uint8_t> copy(data, data + size);
    SwapPAQ7_60(true, sLONG(copy.size()), copy.data());
    loaded = AdoptRef(new VSecurityProvider(eSecurityResource_NegativeIDs, nullptr));
    if (!LoadProviderOldHandle(1, copy.data(), copy.size(), nullptr, loaded.Get())) return false;
  }
  loaded->ConvertClearPasswords();
  if (ConsistencyCheck(fProviders[0].Get(), loaded.Get(), false, nullptr) == -1) return false;
  loaded->Users().UpdateIndex();
  loaded->Groups().UpdateIndex();
  loaded->SetDirty();
  fProviders[1] = loaded;
  Validate();
  return true;
}

sLONG VSecurityManager::SanityCheck(bool repair, ISecurityCheckLog* log) {
  Lock lock(&fLock);
  return ConsistencyCheck(fProviders[0].Get(), fProviders[1].Get(), repair, log);
}

sLONG VSecurityManager::ConsistencyCheck(VSecurityProvider* set0, VSecurityProvider* set1, bool repair,
                                         ISecurityCheckLog* log) {
  auto report = [&](bool error, sLONG item, const VString& name, const VString& name2) {
    if (log) log->Report(error, item, name, name2);
  };
  if (!set0 || set0->GetResource() != eSecurityResource_PositiveIDs) {
    report(true, 1, DefaultUserName(1), VString());
    return -1;
  }
  bool found = false;
  std::set<sLONG> known;
  for (sLONG id : {1, 2}) {
    if (set0->Users().RetainByID(id)) {
      known.insert(id);
      continue;
    }
    found = true;
    if (repair) {
      VRefPtr<VUser> u = AdoptRef(new VUser(id, DefaultUserName(id)));
      set0->Users().InsertAndRetain(u.Get());
      known.insert(id);
      report(false, 7, DefaultUserName(id), VString());
    } else {
      report(true, 2, DefaultUserName(id), VString());
    }
  }
  // Identifiers on the wrong side of their set's range.
  auto outOfRange = [&](auto& index, auto bad, sLONG item, auto suffix) {
    std::vector<VSecurityID> items;
    index.GetItemsList(items);
    for (const VSecurityID& e : items) {
      if (!bad(e.fID)) continue;
      found = true;
      VString n2 = e.fName;
      n2.AppendString(Text(suffix(e.fID)));
      if (repair) index.RemoveAndRelease(e.fID);
      report(!repair, item, Number(e.fID), n2);
    }
  };
  if (set1)
    outOfRange(set1->Users(), [](sLONG id) { return id > -11 || id < -kMaxUserID; }, 11,
               [](sLONG id) { return id > -11 ? ">-11" : "<-15000"; });
  outOfRange(set0->Users(), [](sLONG id) { return id < 1 || id > kMaxUserID; }, 13,
             [](sLONG id) { return id < 1 ? "<1" : ">15000"; });
  if (set1)
    outOfRange(set1->Groups(), [](sLONG id) { return id >= -kMaxUserID; }, 12, [](sLONG) { return ">=-15000"; });
  outOfRange(set0->Groups(), [](sLONG id) { return id <= kMaxUserID; }, 14, [](sLONG) { return "<=15000"; });
  // Names used in both sets.
  if (set1) {
    auto duplicates = [&](auto index0, auto index1, sLONG repairedItem, sLONG errorItem) {
      auto& small = index1->Count() <= index0->Count() ? *index1 : *index0;
      auto& other = &small == index1 ? *index0 : *index1;
      std::vector<VSecurityID> items;
      small.GetItemsList(items);
      for (const VSecurityID& e : items) {
        auto twin = other.RetainByName(e.fName);
        if (!twin || twin->GetID() == 0) {
          known.insert(e.fID);
          continue;
        }
        found = true;
        sLONG id1 = &small == index1 ? e.fID : twin->GetID();
        sLONG id0 = &small == index1 ? twin->GetID() : e.fID;
        if (repair) index1->RemoveAndRelease(id1);
        report(!repair, repair ? repairedItem : errorItem, Number(id1), Number(id0));
      }
    };
    duplicates(&set0->Users(), &set1->Users(), 8, 4);
    duplicates(&set0->Groups(), &set1->Groups(), 9, 5);
  }
  // Members that are the group itself or that exist nowhere.
  auto exists = [&](sLONG id) {
    if (known.count(id)) return true;
    VSecurityProvider* set = id < 1 ? set1 : set0;
    if (set && set->Exists(id)) {
      known.insert(id);
      return true;
    }
    return false;
  };
  for (VSecurityProvider* set : {set0, set1}) {
    if (!set) continue;
    std::vector<VSecurityID> groups;
    set->Groups().GetItemsList(groups);
    for (const VSecurityID& e : groups) {
      VRefPtr<VGroup> g = set->Groups().RetainByID(e.fID);
      if (!g) continue;
      known.insert(e.fID);
      std::set<sLONG> members;
      g->GetMembers(members);
      for (sLONG m : members) {
        if (m != e.fID && exists(m)) continue;
        found = true;
        if (repair) {
          while (g->RemoveMember(m)) {
          }
          set->SetDirty();
        }
        report(!repair, repair ? 10 : 6, Number(m), Number(e.fID));
      }
    }
  }
  if (!found) {
    set0->Users().UpdateIndex();
    set0->Groups().UpdateIndex();
    if (set1) {
      set1->Users().UpdateIndex();
      set1->Groups().UpdateIndex();
    }
  }
  return found ? 1 : 0;
}

bool VSecurityManager::ConvertFromOlders(CPseudoResContainer* container, OsType type, sLONG id,
                                         std::vector<uint8_t>& block, bool enciphered) {
  if (block.empty()) return false;
  if (type == FourCC("grac")) {
    if (block.size() < 4) return false;
    sLONG group;
    memcpy(&group, block.data(), 4);
    sImportedGranters[id] = group;
    return true;
  }
  if (type != FourCC("PAQ7") || (id != 0 && id != 1)) return false;
  if (enciphered && block.size() >= 32768) {
    std::vector<uint8_t> copy = block;
    ScrambleLegacyUsersBlock(copy.data(), copy.size());
    block.swap(copy);
  }
  VRefPtr<VSecurityManager> temporary = AdoptRef(new VSecurityManager(container));
  temporary->_InitDatas(0);
  temporary->_InitDatas(1);
  VRefPtr<VSecurityProvider> set0 = temporary->GetProvider(0), set1 = temporary->GetProvider(1);
  if (!temporary->LoadProviderOldHandle(id, block.data(), block.size(), set0.Get(), set1.Get())) return false;
  return temporary->_SaveToPseudoResource(id, true);
}

bool VSecurityManager::ConvertFromOldersPostProcessor(CPseudoResContainer* container) {
  if (!container) return false;
  VRefPtr<VSecurityManager> temporary = AdoptRef(new VSecurityManager(container));
  temporary->BaseOpened();
  for (const auto& [number, legacyGroup] : sImportedGranters) {
    VString name(number == 3000 ? "WEB" : number == 3001 ? "SOAP" : "");
    sLONG group = legacyGroup;
    temporary->ConvertGroupIDFromIndex(group);
    temporary->SetGranterGroup(number, group, name.IsEmpty() ? nullptr : &name);
    container->RemoveResource(FourCC("grac"), number);
  }
  sImportedGranters.clear();
  std::vector<uint8_t> params;
  if (container->GetResBytes(FourCC("PRQ7"), 0, params) == kRes_OK && params.size() >= 60) {
    bool changed = false;
    for (size_t at : {48u, 52u, 56u}) {
      sLONG group;
      memcpy(&group, &params[at], 4);
      if (temporary->ConvertGroupIDFromIndex(group)) {
        memcpy(&params[at], &group, 4);
        changed = true;
      }
    }
    if (changed) container->WriteResourceData(FourCC("PRQ7"), 0, params.data(), params.size(), nullptr);
  }
  temporary->Validate();
  return true;
}

}  // namespace q7
