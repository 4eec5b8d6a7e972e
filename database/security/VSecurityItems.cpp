#include "database/security/VSecurityItems.h"

#include "database/security/PasswordHash.h"
#include "platform/bedrock/values/VLong.h"

namespace q7 {

using namespace vkit;
using namespace PAQ7SecurityItem;

// --- VSecurityItem -----------------------------------------------------------------------

VSecurityItem::VSecurityItem(sLONG id, const VString& name) : fID(id), fBag(AdoptRef(new VValueBag())) {
  fBag->SetLong(PAQ7SecurityItem::id, id);
  fBag->SetString(PAQ7SecurityItem::name, name);
}

VSecurityItem::VSecurityItem(VValueBag* bag) : fID(0), fBag(bag) {
  if (!fBag) fBag = AdoptRef(new VValueBag());
  fBag->GetLong(PAQ7SecurityItem::id, fID);
}

VSecurityItem::VSecurityItem(const VSecurityItem& other) : VRefCountedObject(), fID(other.fID), fBag(AdoptRef(other.fBag->Clone())) {}

bool VSecurityItem::GetName(VString& outName) const {
  outName.Clear();
  fBag->GetString(name, outName);
  return !outName.IsEmpty();
}

void VSecurityItem::RemoveFromBagArray(VValueBag& root, const VString& arrayName) const {
  const VBagArray* array = root.GetElements(arrayName);
  if (!array) return;
  for (VIndex i = 1; i <= array->GetCount(); ++i)
    if (array->GetNth(i) == fBag.Get()) {
      root.RemoveNthElement(arrayName, i);
      return;
    }
}

sLONG VSecurityItem::_GetLong(const VString& key) const {
  sLONG v = 0;
  fBag->GetLong(key, v);
  return v;
}

bool VSecurityItem::_SetLong(const VString& key, sLONG value) {
  sLONG old = 0;
  if (fBag->GetLong(key, old) && old == value) return false;
  fBag->SetLong(key, value);
  return true;
}

VString VSecurityItem::_GetVString(const VString& key) const {
  VString v;
  fBag->GetString(key, v);
  return v;
}

bool VSecurityItem::_SetVString(const VString& key, const VString& value) {
  VString old;
  if (fBag->GetString(key, old) && old.EqualToStringRaw(value)) return false;
  fBag->SetString(key, value);
  return true;
}

bool VSecurityItem::_SetVTime(const VString& key, const VTime& value) {
  VTime old;
  if (fBag->GetAttribute(key, old) && old == value) return false;
  fBag->SetAttribute(key, value);
  return true;
}

// --- VUser -------------------------------------------------------------------------------

void VUser::SetPassword(const VString& text) {
  if (text.IsNullOrEmpty()) fBag->RemoveAttribute(password);
  else fBag->SetString(password, MakeSlowPasswordHash(text));
  fBag->RemoveAttribute(clear_password);
}

bool VUser::GetCypheredPassword(VString& outDigest) const {
  outDigest = GetStoredPassword();
  if (IsSlowPasswordHash(outDigest)) outDigest.Clear();  // never read back as a digest
  return !outDigest.IsEmpty();
}

bool VUser::IsGoodPassword(const VString* given, bool* outUpgraded) {
  if (outUpgraded) *outUpgraded = false;
  VString stored = GetStoredPassword();
  if (stored.IsEmpty()) return !given || given->IsEmpty();
  if (!given) return false;
  if (IsSlowPasswordHash(stored)) return VerifySlowPasswordHash(*given, stored);
  VString digest;
  GetPasswordDigest(*given, digest);
  if (!IsEqualPasswordDigests(digest, stored)) return false;
  // An older digest logs in once, then the slow hash replaces it.
  SetPassword(*given);
  if (outUpgraded) *outUpgraded = true;
  return true;
}

bool VUser::ConvertClearPassword() {
  if (!fBag->AttributeExists(clear_password)) return false;
  VString clear = _GetVString(clear_password);
  if (!fBag->AttributeExists(password)) SetPassword(clear);
  fBag->RemoveAttribute(clear_password);
  return true;
}

void VUser::SetLastUseTime(const LegacyDate& date) {
  VTime t;
  t.FromUTCTime(date.year, date.month, date.day);
  _SetVTime(last_use_time, t);
}

LegacyDate VUser::GetLastUseTime() const {
  LegacyDate d;
  VTime t;
  if (fBag->GetAttribute(last_use_time, t) && !t.IsNull()) t.GetUTCDate(d.year, d.month, d.day);
  return d;
}

// --- VGroup ------------------------------------------------------------------------------

std::vector<sLONG> VGroup::GetMemberList() const {
  std::vector<sLONG> ids;
  if (const VBagArray* members = fBag->GetElements(member))
    for (const auto& m : *members) {
      sLONG id = 0;
      m->GetLong(PAQ7SecurityItem::id, id);
      ids.push_back(id);
    }
  return ids;
}

bool VGroup::HasMember(sLONG id) const {
  for (sLONG m : GetMemberList())
    if (m == id) return true;
  return false;
}

bool VGroup::HasMember(sLONG id, std::vector<sLONG>& outGroups) const {
  std::vector<sLONG> members = GetMemberList();
  for (auto it = members.rbegin(); it != members.rend(); ++it) {
    if (*it == id) return true;
    if (IsGroupID(*it)) outGroups.push_back(*it);
  }
  return false;
}

bool VGroup::AddMember(sLONG id) {
  if (HasMember(id)) return false;
  VValueBag* m = fBag->AddElement(member);
  m->SetLong(PAQ7SecurityItem::id, id);
  return true;
}

bool VGroup::RemoveMember(sLONG id) {
  std::vector<sLONG> members = GetMemberList();
  for (size_t i = members.size(); i-- > 0;)
    if (members[i] == id) {
      fBag->RemoveNthElement(member, VIndex(i + 1));
      return true;
    }
  return false;
}

void VGroup::RemoveAllMembers() { fBag->RemoveElements(member); }

void VGroup::GetMembers(std::set<sLONG>& outMembers) const {
  for (sLONG m : GetMemberList()) outMembers.insert(m);
}

// --- VSchemaGranter ----------------------------------------------------------------------

namespace {
const VString* RightKey(sLONG right) {
  switch (right) {
    case 1: return &ro_group;
    case 2: return &rw_group;
    case 3: return &all_group;
    default: return nullptr;
  }
}
}  // namespace

sLONG VSchemaGranter::GetSchemaGroup(sLONG right) const {
  const VString* key = RightKey(right);
  sLONG group = 1;
  if (key && !fBag->GetLong(*key, group)) group = 1;
  return key ? group : 1;
}

void VSchemaGranter::SetSchemaGroup(sLONG right, sLONG group) {
  if (const VString* key = RightKey(right)) _SetLong(*key, group);
}

}  // namespace q7
