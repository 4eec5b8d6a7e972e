#include "database/security/VSecurityManager.h"

#include <mutex>

#include "database/CPseudoResContainer.h"
#include "platform/bedrock/streams/VPtrStream.h"
#include "platform/bedrock/tasks/StLocker.h"

namespace q7 {

using namespace vkit;
using namespace PAQ7SecurityItem;

namespace {

using Lock = StLocker<VCriticalSection>;
constexpr OsType kSecurityType = FourCC("PAQ7");
constexpr VError VE_SECURITY_NO_SCHEMA = VKIT_ERROR(401);
constexpr VError VE_SECURITY_SCHEMA_NOT_FOUND = VKIT_ERROR(100);

std::mutex sNameLookupLock;
std::function<VString(sLONG)> sNameLookup;

bool WriteBag(const VValueBag& bag, std::vector<uint8_t>& out) {
  VPtrStream st;
  if (st.OpenWriting() != VE_OK) return false;
  VError err = bag.WriteToStream(&st);
  st.CloseWriting();
  out = st.StealData();
  return err == VE_OK;
}

VValueBagPtr ReadBag(const std::vector<uint8_t>& data) {
  VPtrStream st(data.data(), data.size());
  if (st.OpenReading() != VE_OK) return VValueBagPtr();
  VValueBagPtr bag = AdoptRef(new VValueBag());
  VError err = bag->ReadFromStream(&st);
  st.CloseReading();
  return err == VE_OK ? bag : VValueBagPtr();
}

}  // namespace

// --- VSecurityProvider -------------------------------------------------------------------

VSecurityProvider::VSecurityProvider(ESecurityManagerResource resource, VValueBag* root)
    : fResource(resource), fRoot(root) {
  if (!fRoot) fRoot = AdoptRef(new VValueBag());
  const bool negative = resource == eSecurityResource_NegativeIDs;
  fUsers = AdoptRef(new VItemsIndex<VUser>(negative ? -11 : 1));
  fGroups = AdoptRef(new VItemsIndex<VGroup>(negative ? -15001 : 15001));
  fUsers->SetSourceBagArray(fRoot.Get(), user);
  fGroups->SetSourceBagArray(fRoot.Get(), user_group);
  if (!fRoot->GetElements(user) || !fRoot->GetElements(user_group)) fChanged = true;
}

void VSecurityProvider::ClearChanged() {
  fChanged = false;
  fUsers->SetChanged(false);
  fGroups->SetChanged(false);
}

bool VSecurityProvider::Exists(sLONG id) const {
  return IsGroupID(id) ? bool(fGroups->RetainByID(id)) : bool(fUsers->RetainByID(id));
}

sLONG VSecurityProvider::GetVersion() const {
  sLONG v = 0;
  fRoot->GetLong(version, v);
  return v;
}

void VSecurityProvider::SetVersion(sLONG v) {
  fRoot->SetLong(version, v);
  fChanged = true;
}

bool VSecurityProvider::ConvertClearPasswords() {
  bool any = false;
  for (auto& [id, u] : fUsers->Items()) any = u->ConvertClearPassword() || any;
  if (any) fChanged = true;
  return any;
}

void VSecurityProvider::RemoveFromGroups(sLONG id) {
  for (auto& [gid, g] : fGroups->Items())
    while (g->RemoveMember(id)) fGroups->SetChanged(true);
}

bool VSecurityProvider::CreateHandleFromSourceBag(std::vector<uint8_t>& outData) const {
  return WriteBag(*fRoot, outData);
}

// --- lifecycle ---------------------------------------------------------------------------

VSecurityManager::VSecurityManager(CPseudoResContainer* container, bool remoteClient)
    : fContainer(container), fRemote(remoteClient), fWritable(container && !container->IsReadOnly()) {}

VSecurityManager::~VSecurityManager() = default;

VRefPtr<VSecurityProvider> VSecurityManager::GetProvider(sLONG resource) const {
  Lock lock(&fLock);
  return resource == eSecurityResource_NegativeIDs ? fProviders[1] : fProviders[0];
}

void VSecurityManager::_SetProvider(VSecurityProvider* provider) {
  fProviders[provider->GetResource() == eSecurityResource_NegativeIDs ? 1 : 0] = VRefPtr<VSecurityProvider>(provider);
}

bool VSecurityManager::BaseOpened() {
  Lock lock(&fLock);
  _InitFromPseudoRessource(0);
  _InitFromPseudoRessource(1);
  _InitFromPseudoRessource(2);
  _InitDatas(3);
  _InitFromPseudoRessource(3);
  _CreateDefaultUsersIfNeeded();
  if (!fGranters && !fRemote) _InitDatas(2);
  _CreateDefaultSchemaIfNeeded();
  Validate();
  return true;
}

bool VSecurityManager::InitAsDefaults() {
  Lock lock(&fLock);
  for (sLONG k = 0; k < 4; ++k) _InitDatas(k);
  _CreateDefaultUsersIfNeeded();
  _CreateDefaultSchemaIfNeeded();
  return true;
}

void VSecurityManager::BaseClosed() {
  Lock lock(&fLock);
  Validate();
  fTokens.clear();
  fProviders[0].Clear();
  fProviders[1].Clear();
}

bool VSecurityManager::_InitDatas(sLONG k) {
  VValueBagPtr bag = AdoptRef(new VValueBag());
  switch (k) {
    case 0:
    case 1: {
      VRefPtr<VSecurityProvider> p = AdoptRef(new VSecurityProvider(ESecurityManagerResource(k), bag.Get()));
      p->SetDirty();
      _SetProvider(p.Get());
      return true;
    }
    case 2:
      fGrantersRoot = bag;
      fGranters = AdoptRef(new VItemsIndex<VSecurityGranter>(3000));
      fGranters->SetSourceBagArray(bag.Get(), access_granter);
      fGranters->SetChanged(true);
      return true;
    case 3:
      fSchemasRoot = bag;
      fSchemas = AdoptRef(new VItemsIndex<VSchemaGranter>(1));
      fSchemas->SetSourceBagArray(bag.Get(), schema_granter);
      fSchemas->SetChanged(true);
      return true;
    default:
      return false;
  }
}

bool VSecurityManager::_InitFromPseudoRessource(sLONG k) {
  if (!fContainer) return false;
  std::vector<uint8_t> data;
  sWORD found = fContainer->GetResBytes(kSecurityType, k, data);
  if (found != kRes_OK) {
    if (!fWritable || fRemote || fLoaded) return false;
    if (fContainer->AddResource(kSecurityType, k, nullptr, 0, nullptr, nullptr) != kRes_OK) return false;
    if (fContainer->GetResBytes(kSecurityType, k, data) != kRes_OK) return false;
  }
  if (data.empty()) {
    if (fLoaded || !fWritable) return false;
    return _InitDatas(k);
  }
  VValueBagPtr bag = ReadBag(data);
  if (!bag) return false;
  if (k == 0 || k == 1) {
    VRefPtr<VSecurityProvider> p = AdoptRef(new VSecurityProvider(ESecurityManagerResource(k), bag.Get()));
    p->ClearChanged();
    p->ConvertClearPasswords();
    _SetProvider(p.Get());
  } else {
    const VString& arrayName = k == 2 ? access_granter : schema_granter;
    if (k == 2 && !fGranters) _InitDatas(2);
    if (k == 3 && !fSchemas) _InitDatas(3);
    if (!bag->GetElements(arrayName)) return true;
    // A re-read starts from an empty index: items the new array lacks must not linger.
    if (k == 2) {
      fGrantersRoot = bag;
      fGranters = AdoptRef(new VItemsIndex<VSecurityGranter>(3000));
      fGranters->SetSourceBagArray(bag.Get(), arrayName);
      fGranters->SetChanged(false);
    } else {
      fSchemasRoot = bag;
      fSchemas = AdoptRef(new VItemsIndex<VSchemaGranter>(1));
      fSchemas->SetSourceBagArray(bag.Get(), arrayName);
      fSchemas->SetChanged(false);
    }
  }
  fSyncMarks &= ~(1 << k);
  return true;
}

bool VSecurityManager::_SaveToPseudoResource(sLONG k, bool force) {
  if (!force && !fWritable && !fRemote) return true;
  if (!fContainer) return false;
  std::vector<uint8_t> data;
  if (k == 0 || k == 1) {
    if (!fProviders[k] || !fProviders[k]->CreateHandleFromSourceBag(data)) return false;
  } else if (k == 2 || k == 3) {
    VValueBag* root = k == 2 ? fGrantersRoot.Get() : fSchemasRoot.Get();
    if (!root || !WriteBag(*root, data)) return false;
  } else {
    return false;
  }
  if (fContainer->FindID(kSecurityType, k)) {
    if (fContainer->WriteResourceData(kSecurityType, k, data.data(), data.size(), nullptr) != kRes_OK &&
        fContainer->AddResource(kSecurityType, k, data.data(), data.size(), nullptr, nullptr) != kRes_OK)
      return false;
  } else {
    if (fRemote || (!fWritable && !force)) return false;
    if (fContainer->AddResource(kSecurityType, k, data.data(), data.size(), nullptr, nullptr) != kRes_OK) return false;
  }
  if (k == 0 || k == 1) fProviders[k]->ClearChanged();
  else if (k == 2) fGranters->SetChanged(false);
  else fSchemas->SetChanged(false);
  return true;
}

bool VSecurityManager::Validate() {
  Lock lock(&fLock);
  for (sLONG k = 0; k < 2; ++k)
    if (fProviders[k] && fProviders[k]->HasChanged()) _SaveToPseudoResource(k, false);
  if (fGranters && fGranters->IsChanged()) _SaveToPseudoResource(2, false);
  if (fSchemas && fSchemas->IsChanged()) _SaveToPseudoResource(3, false);
  fLoaded = fProviders[0] && fProviders[1] && fGranters && fSchemas;
  return true;
}

void VSecurityManager::MarkForSync(sLONG resource) {
  if (resource < 0 || resource > 3) return;
  Lock lock(&fLock);
  fSyncMarks |= 1 << resource;
}

bool VSecurityManager::Sync() {
  Lock lock(&fLock);
  if (!fLoaded || !fProviders[0]) return false;
  for (sLONG k = 0; k < 4; ++k) {
    if (fSyncMarks & (1 << k)) _InitFromPseudoRessource(k);
    if (!fProviders[0]) break;
  }
  return true;
}

bool VSecurityManager::ConvertGroupIDFromIndex(sLONG& n) const {
  if (n == 0 || n > kMaxUserID || n < -kMaxUserID) return false;
  if (n < 0) {
    n -= kMaxUserID;
    return true;
  }
  sLONG groups = fProviders[0] ? sLONG(fProviders[0]->Groups().Count()) : 0;
  n = n <= groups ? n + kMaxUserID : groups - 15001 - n;
  return true;
}

void VSecurityManager::UpdateVersion(const SQLAccessGroups* legacy) {
  Lock lock(&fLock);
  if (!fProviders[0]) return;
  sLONG v = fProviders[0]->GetVersion();
  if (v > 1) return;
  // The menu items' access groups of version 0 wait for the menu layer.
  if (legacy) {
    _CreateDefaultSchemaIfNeeded();
    SQLSchemaGrant(1, 1, legacy->fReadOnly);
    SQLSchemaGrant(2, 1, legacy->fReadWrite);
    SQLSchemaGrant(3, 1, legacy->fFull);
  }
  fProviders[0]->SetVersion(2);
  Validate();
}

// --- settings ----------------------------------------------------------------------------

void VSecurityManager::SetSettings(sLONG designAccessGroup, sLONG defaultUser) {
  Lock lock(&fLock);
  fDesignAccessGroup = designAccessGroup;
  fDefaultUser = defaultUser;
}

sLONG VSecurityManager::GetDesignAccessGroup() {
  Lock lock(&fLock);
  if (fDesignAccessGroup != 0 && !Exists(fDesignAccessGroup)) fDesignAccessGroup = 0;
  return fDesignAccessGroup;
}

sLONG VSecurityManager::GetDefaultUser() {
  Lock lock(&fLock);
  if (fDefaultUser != 0 && !Exists(fDefaultUser)) fDefaultUser = 0;
  return fDefaultUser;
}

// --- queries -----------------------------------------------------------------------------

VRefPtr<VUser> VSecurityManager::RetainUser(sLONG id) const {
  Lock lock(&fLock);
  const auto& p = fProviders[id < 1 ? 1 : 0];
  return p ? p->Users().RetainByID(id) : VRefPtr<VUser>();
}

VRefPtr<VGroup> VSecurityManager::RetainGroup(sLONG id) const {
  Lock lock(&fLock);
  const auto& p = fProviders[id < 1 ? 1 : 0];
  return p ? p->Groups().RetainByID(id) : VRefPtr<VGroup>();
}

bool VSecurityManager::Exists(sLONG id) const {
  Lock lock(&fLock);
  const auto& p = fProviders[id < 1 ? 1 : 0];
  return p && p->Exists(id);
}

sLONG VSecurityManager::FindUserByName(const VString& name) const {
  Lock lock(&fLock);
  for (const auto& p : fProviders)
    if (p)
      if (VRefPtr<VUser> u = p->Users().RetainByName(name); u && u->GetID() != 0) return u->GetID();
  return 0;
}

sLONG VSecurityManager::FindGroupByName(const VString& name) const {
  Lock lock(&fLock);
  for (const auto& p : fProviders)
    if (p)
      if (VRefPtr<VGroup> g = p->Groups().RetainByName(name); g && g->GetID() != 0) return g->GetID();
  return 0;
}

bool VSecurityManager::GetUserNameByID(sLONG id, VString& outName) const {
  VRefPtr<VUser> u = IsGroupID(id) ? VRefPtr<VUser>() : RetainUser(id);
  if (!u) {
    outName.Clear();
    return false;
  }
  u->GetName(outName);
  return true;
}

bool VSecurityManager::GetGroupNameByID(sLONG id, VString& outName) const {
  VRefPtr<VGroup> g = IsGroupID(id) ? RetainGroup(id) : VRefPtr<VGroup>();
  if (!g) {
    outName.Clear();
    return false;
  }
  g->GetName(outName);
  return true;
}

size_t VSecurityManager::GetUsersList(sLONG resource, std::vector<VSecurityID>& out, sLONG granter) {
  Lock lock(&fLock);
  if (resource == 2) {
    _GetGranter(granter, nullptr, true);
    return 0;
  }
  if (resource != 0 && resource != 1) return 0;
  return fProviders[resource] ? fProviders[resource]->Users().GetItemsList(out) : out.size();
}

size_t VSecurityManager::GetGroupsList(sLONG resource, std::vector<VSecurityID>& out) const {
  Lock lock(&fLock);
  if (resource != 0 && resource != 1) return out.size();
  return fProviders[resource] ? fProviders[resource]->Groups().GetItemsList(out) : out.size();
}

size_t VSecurityManager::GetUsersCount(sLONG resource) const {
  Lock lock(&fLock);
  return (resource == 0 || resource == 1) && fProviders[resource] ? fProviders[resource]->Users().Count() : 0;
}

size_t VSecurityManager::GetGroupsCount(sLONG resource) const {
  Lock lock(&fLock);
  return (resource == 0 || resource == 1) && fProviders[resource] ? fProviders[resource]->Groups().Count() : 0;
}

bool VSecurityManager::GetUserAttributes(sLONG user, UserAttributes& out) const {
  Lock lock(&fLock);
  out = UserAttributes();
  VRefPtr<VUser> u = IsGroupID(user) ? VRefPtr<VUser>() : RetainUser(user);
  if (!u) return false;
  u->GetName(out.fName);
  out.fStartupMethod = u->_GetVString(startup_method);
  out.fUseCount = u->_GetLong(use_count);
  out.fLastUse = u->GetLastUseTime();
  out.fDefaultOwner = u->_GetLong(default_owner);
  if (fProviders[0])
    for (const auto& [id, g] : fProviders[0]->Groups().Items())
      if (g->HasMember(user)) out.fGroups.push_back(id);
  if (fProviders[1])
    for (auto it = fProviders[1]->Groups().Items().rbegin(); it != fProviders[1]->Groups().Items().rend(); ++it)
      if (it->second->HasMember(user)) out.fGroups.push_back(it->first);
  return true;
}

bool VSecurityManager::GetUserNameAndCypheredPassword(sLONG user, VString& outName, VString& outDigest) const {
  outDigest.Clear();
  VRefPtr<VUser> u = IsGroupID(user) ? VRefPtr<VUser>() : RetainUser(user);
  if (!u) {
    outName.Clear();
    return false;
  }
  u->GetName(outName);
  u->GetCypheredPassword(outDigest);
  return true;
}

bool VSecurityManager::GetStartupMethod(sLONG user, VString& outMethod) const {
  VRefPtr<VUser> u = IsGroupID(user) ? VRefPtr<VUser>() : RetainUser(user);
  outMethod = u ? u->_GetVString(startup_method) : VString();
  return bool(u);
}

size_t VSecurityManager::GetGroupMembers(sLONG group, std::set<sLONG>& outMembers) const {
  outMembers.clear();
  if (VRefPtr<VGroup> g = IsGroupID(group) ? RetainGroup(group) : VRefPtr<VGroup>()) g->GetMembers(outMembers);
  return outMembers.size();
}

sLONG VSecurityManager::GetGroupOwner(sLONG group) const {
  VRefPtr<VGroup> g = IsGroupID(group) ? RetainGroup(group) : VRefPtr<VGroup>();
  return g ? g->GetOwner() : 0;
}

bool VSecurityManager::IsInGroup(sLONG group, sLONG user) const {
  if (group == EVERYONE) return true;
  Lock lock(&fLock);
  std::set<sLONG> visited;
  return _IsInGroup(group, user, visited);
}

bool VSecurityManager::_IsInGroup(sLONG group, sLONG user, std::set<sLONG>& visited) const {
  VRefPtr<VGroup> g = IsGroupID(group) ? RetainGroup(group) : VRefPtr<VGroup>();
  if (!g) return false;
  std::vector<sLONG> collected;
  if (g->HasMember(user, collected)) return true;
  for (sLONG sub : collected) {
    if (!visited.insert(sub).second) continue;
    if (_IsInGroup(sub, user, visited)) return true;
  }
  return false;
}

sLONG VSecurityManager::GetCodepassModifpass(sLONG access) const {
  if (access == 0) return 0;
  sLONG group = access;
  if (access > -15001 && access < 15001) group = access > 0 ? access + kMaxUserID : access - kMaxUserID;
  return Exists(group) ? group : 0;
}

// --- changes -----------------------------------------------------------------------------

bool VSecurityManager::_UserNameTaken(const VString& name, sLONG except) const {
  for (const auto& p : fProviders)
    if (p)
      if (VRefPtr<VUser> u = p->Users().RetainByName(name); u && u->GetID() != except) return true;
  return false;
}

bool VSecurityManager::_GroupNameTaken(const VString& name, sLONG except) const {
  for (const auto& p : fProviders)
    if (p)
      if (VRefPtr<VGroup> g = p->Groups().RetainByName(name); g && g->GetID() != except) return true;
  return false;
}

sLONG VSecurityManager::CreateUser(sLONG resource, const VString& name) {
  Lock lock(&fLock);
  const auto& p = fProviders[resource == 0 ? 0 : 1];
  if (name.IsEmpty() || !p || _UserNameTaken(name, 0x7FFFFFFF)) return 0;
  VRefPtr<VUser> u = p->Users().Create(name);
  return u ? u->GetID() : 0;
}

sLONG VSecurityManager::CreateGroup(sLONG resource, const VString& name) {
  Lock lock(&fLock);
  const auto& p = fProviders[resource == 0 ? 0 : 1];
  if (name.IsEmpty() || !p || _GroupNameTaken(name, 0x7FFFFFFF)) return 0;
  VRefPtr<VGroup> g = p->Groups().Create(name);
  return g ? g->GetID() : 0;
}

void VSecurityManager::_RemoveFromGroups(sLONG id) {
  for (const auto& p : fProviders)
    if (p) p->RemoveFromGroups(id);
}

bool VSecurityManager::SetUserAttributes(sLONG user, const VString& name, const VString& startupMethod,
                                         const VString* password, sLONG useCount, const LegacyDate& lastUse,
                                         const sLONG* defaultOwner, const std::vector<sLONG>* groups) {
  Lock lock(&fLock);
  if (name.IsEmpty() || IsGroupID(user)) return false;
  const auto& p = fProviders[user < 1 ? 1 : 0];
  VRefPtr<VUser> current = p ? p->Users().RetainByID(user) : VRefPtr<VUser>();
  if (!current) return false;
  VString oldName;
  current->GetName(oldName);
  VRefPtr<VUser> target = current;
  const bool rename = !oldName.EqualToStringRaw(name);
  if (rename) {
    if (_UserNameTaken(name, user)) return false;
    target = AdoptRef(new VUser(*current));
    target->SetName(name);
  }
  if (password) target->SetPassword(*password);
  target->_SetVString(startup_method, startupMethod);
  target->_SetLong(use_count, useCount);
  target->SetLastUseTime(lastUse);
  if (defaultOwner) target->_SetLong(default_owner, *defaultOwner);
  if (groups) {
    _RemoveFromGroups(user);
    for (sLONG g : *groups)
      if (VRefPtr<VGroup> group = RetainGroup(g); group && IsGroupID(g)) {
        group->AddMember(user);
        fProviders[g < 1 ? 1 : 0]->Groups().SetChanged(true);
      }
  }
  if (rename) return p->Users().InsertAndRetain(target.Get());
  p->SetDirty();
  return true;
}

bool VSecurityManager::SetGroupAttributes(sLONG group, const VString& name, sLONG owner,
                                          const std::vector<sLONG>* members) {
  Lock lock(&fLock);
  if (name.IsEmpty() || !IsGroupID(group)) return false;
  const auto& p = fProviders[group < 1 ? 1 : 0];
  VRefPtr<VGroup> current = p ? p->Groups().RetainByID(group) : VRefPtr<VGroup>();
  if (!current) return false;
  VString oldName;
  current->GetName(oldName);
  VRefPtr<VGroup> target = current;
  const bool rename = !oldName.EqualToStringRaw(name);
  if (rename) {
    if (_GroupNameTaken(name, group)) return false;
    target = AdoptRef(new VGroup(*current));
    target->SetName(name);
  }
  target->_SetLong(PAQ7SecurityItem::owner, owner);
  if (members) {
    target->RemoveAllMembers();
    for (sLONG m : *members)
      if (Exists(m)) target->AddMember(m);
  }
  if (rename) return p->Groups().InsertAndRetain(target.Get());
  p->SetDirty();
  return true;
}

bool VSecurityManager::ChangeUserPassword(sLONG user, const VString& password) {
  Lock lock(&fLock);
  VRefPtr<VUser> u = IsGroupID(user) ? VRefPtr<VUser>() : RetainUser(user);
  if (!u) return false;
  u->SetPassword(password);
  fProviders[user < 1 ? 1 : 0]->SetDirty();
  Validate();
  return true;
}

void VSecurityManager::Delete(sLONG id) {
  Lock lock(&fLock);
  _RemoveFromGroups(id);
  const auto& p = fProviders[id < 1 ? 1 : 0];
  if (!p) return;
  if (IsGroupID(id)) p->Groups().RemoveAndRelease(id);
  else p->Users().RemoveAndRelease(id);
}

// --- defaults ----------------------------------------------------------------------------

void VSecurityManager::SetDefaultUserNameLookup(std::function<VString(sLONG)> lookup) {
  std::lock_guard<std::mutex> lock(sNameLookupLock);
  sNameLookup = std::move(lookup);
}

VString VSecurityManager::DefaultUserName(sLONG user) {
  {
    std::lock_guard<std::mutex> lock(sNameLookupLock);
    if (sNameLookup) {
      VString name = sNameLookup(user);
      if (!name.IsEmpty()) return name;
    }
  }
  return VString(user == 1 ? "Designer" : "Administrator");
}

void VSecurityManager::_CreateDefaultUsersIfNeeded() {
  if (!fProviders[0]) {
    InitAsDefaults();
    return;
  }
  auto& users = fProviders[0]->Users();
  for (sLONG id : {1, 2}) {
    if (users.RetainByID(id)) continue;
    VString base = DefaultUserName(id), name = base;
    for (sLONG n = 1; _UserNameTaken(name, 0x7FFFFFFF); ++n) {
      name = base;
      name.AppendString(VString(("_" + std::to_string(n)).c_str()));
    }
    VRefPtr<VUser> u = AdoptRef(new VUser(id, name));
    users.InsertAndRetain(u.Get());
  }
}

void VSecurityManager::_CreateDefaultSchemaIfNeeded() {
  if (!fSchemas) _InitDatas(3);
  if (!fSchemas->RetainByID(1)) {
    VRefPtr<VSchemaGranter> s = AdoptRef(new VSchemaGranter(1, VString("DEFAULT_SCHEMA")));
    fSchemas->InsertAndRetain(s.Get());
  }
}

// --- access granters ---------------------------------------------------------------------

VRefPtr<VSecurityGranter> VSecurityManager::_GetGranter(sLONG granter, const VString* name, bool create) {
  if (!fGranters) _InitDatas(2);
  VRefPtr<VSecurityGranter> g = fGranters->RetainByID(granter);
  if (g) {
    VString current;
    g->GetName(current);
    if (name && !name->IsEmpty() && current.GetLength() > 0 && current.GetCPointer()[0] == '#' &&
        !fGranters->RetainByName(*name))
      fGranters->Rename(granter, *name);
    return g;
  }
  if (!create) return g;
  VString newName = name && !name->IsEmpty() ? *name : VString(("#" + std::to_string(granter)).c_str());
  g = AdoptRef(new VSecurityGranter(granter, newName));
  g->_SetLong(group_id, 0);
  return fGranters->InsertAndRetain(g.Get()) ? g : VRefPtr<VSecurityGranter>();
}

sLONG VSecurityManager::GetGranterGroup(sLONG granter, const VString* name) {
  Lock lock(&fLock);
  VRefPtr<VSecurityGranter> g = _GetGranter(granter, name, true);
  if (!g) return NOBODY;
  sLONG group = g->_GetLong(group_id);
  if (group == 0) return EVERYONE;
  if (!IsGroupID(group)) return NOBODY;
  return Exists(group) ? group : NOBODY;
}

void VSecurityManager::SetGranterGroup(sLONG granter, sLONG group, const VString* name) {
  Lock lock(&fLock);
  VRefPtr<VSecurityGranter> g = _GetGranter(granter, name, true);
  if (!g) return;
  sLONG value = (group == EVERYONE || group == NOBODY || Exists(group)) ? group : NOBODY;
  if (g->_SetLong(group_id, value)) fGranters->SetChanged(true);
}

// --- SQL schemas -------------------------------------------------------------------------

VError VSecurityManager::SQLSchemaCreate(sLONG schema, const VString& name) {
  Lock lock(&fLock);
  if (!fSchemas) return VE_SECURITY_NO_SCHEMA;
  VRefPtr<VSchemaGranter> s = AdoptRef(new VSchemaGranter(schema, name));
  return fSchemas->InsertAndRetain(s.Get()) ? VE_OK : VE_SECURITY_NO_SCHEMA;
}

VError VSecurityManager::SQLSchemaDelete(sLONG schema) {
  Lock lock(&fLock);
  if (!fSchemas) return VE_SECURITY_NO_SCHEMA;
  fSchemas->RemoveAndRelease(schema);
  return VE_OK;
}

VError VSecurityManager::SQLSchemaRename(sLONG schema, const VString& name) {
  Lock lock(&fLock);
  if (!fSchemas || !fSchemas->Rename(schema, name)) return VE_SECURITY_NO_SCHEMA;
  return VE_OK;
}

bool VSecurityManager::SQLSchemaExists(sLONG schema) const {
  Lock lock(&fLock);
  return fSchemas && fSchemas->RetainByID(schema);
}

bool VSecurityManager::SQLSchemaExists(const VString& name) const {
  Lock lock(&fLock);
  return fSchemas && fSchemas->RetainByName(name);
}

VError VSecurityManager::SQLSchemaDescribe(sLONG schema, sLONG* outRead, sLONG* outReadWrite, sLONG* outAll) const {
  Lock lock(&fLock);
  VRefPtr<VSchemaGranter> s = fSchemas ? fSchemas->RetainByID(schema) : VRefPtr<VSchemaGranter>();
  if (!s) return VE_SECURITY_NO_SCHEMA;
  if (outRead) *outRead = s->GetSchemaGroup(1);
  if (outReadWrite) *outReadWrite = s->GetSchemaGroup(2);
  if (outAll) *outAll = s->GetSchemaGroup(3);
  return VE_OK;
}

VError VSecurityManager::SQLSchemaGrant(sLONG right, sLONG schema, sLONG group) {
  Lock lock(&fLock);
  if (!fSchemas) return VE_SECURITY_NO_SCHEMA;
  VRefPtr<VSchemaGranter> s = fSchemas->RetainByID(schema);
  if (!s) return VE_SECURITY_SCHEMA_NOT_FOUND;
  s->SetSchemaGroup(right, group);
  fSchemas->SetChanged(true);
  return VE_OK;
}

bool VSecurityManager::SQLSchemaAreGranted(sLONG user, const std::set<sLONG>& read, const std::set<sLONG>& readWrite,
                                           const std::set<sLONG>& all) const {
  if (IsFreeAccess()) return true;
  Lock lock(&fLock);
  if (!fSchemas) return false;
  auto granted = [&](const std::set<sLONG>& schemas, std::initializer_list<sLONG> rights) {
    for (sLONG id : schemas) {
      VRefPtr<VSchemaGranter> s = fSchemas->RetainByID(id);
      if (!s) return false;
      bool ok = false;
      for (sLONG right : rights)
        if ((ok = IsInGroup(s->GetSchemaGroup(right), user))) break;
      if (!ok) return false;
    }
    return true;
  };
  return granted(all, {3}) && granted(readWrite, {3, 2}) && granted(read, {3, 2, 1});
}

}  // namespace q7
