// The items of the security data, each a value bag kept whole (keys this layer does not
// use survive loading and saving): users, groups, access granters and SQL schemas; and
// the index of one kind of item by identifier and by name, mirroring a bag array.
//
// Identifiers: users 1 to 15000 (resource 0) and -11 to -15000 (resource 1); groups 15001
// and above, -15001 and below. As a group reference, 0 is every user and 1 no user.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/time/VTime.h"
#include "platform/bedrock/values/VValueBag.h"

namespace q7 {

namespace PAQ7SecurityItem {
#define Q7_SECURITY_KEY(name) inline const vkit::VString name(#name)
Q7_SECURITY_KEY(version);
Q7_SECURITY_KEY(user);
Q7_SECURITY_KEY(user_group);
Q7_SECURITY_KEY(access_granter);
Q7_SECURITY_KEY(schema_granter);
Q7_SECURITY_KEY(id);
Q7_SECURITY_KEY(name);
Q7_SECURITY_KEY(password);
Q7_SECURITY_KEY(clear_password);
Q7_SECURITY_KEY(startup_method);
Q7_SECURITY_KEY(default_owner);
Q7_SECURITY_KEY(last_use_time);
Q7_SECURITY_KEY(use_count);
Q7_SECURITY_KEY(owner);
Q7_SECURITY_KEY(member);
Q7_SECURITY_KEY(group_id);
Q7_SECURITY_KEY(ro_group);
Q7_SECURITY_KEY(rw_group);
Q7_SECURITY_KEY(all_group);
#undef Q7_SECURITY_KEY
}  // namespace PAQ7SecurityItem

constexpr vkit::sLONG kMaxUserID = 15000;
inline bool IsGroupID(vkit::sLONG id) { return id > kMaxUserID || id < -kMaxUserID; }

// The legacy date of a security item: day, month, year.
struct LegacyDate {
  vkit::sWORD day = 0, month = 0, year = 0;
};

class VSecurityItem : public vkit::VRefCountedObject {
 public:
  VSecurityItem(vkit::sLONG id, const vkit::VString& name);
  explicit VSecurityItem(vkit::VValueBag* bag);  // retained, not copied
  VSecurityItem(const VSecurityItem& other);      // the bag is cloned

  vkit::sLONG GetID() const { return fID; }
  vkit::VValueBag* GetBag() const { return fBag.Get(); }
  bool GetName(vkit::VString& outName) const;
  void SetName(const vkit::VString& name) { _SetVString(PAQ7SecurityItem::name, name); }
  // Takes this item's own bag (the same object) out of a bag array.
  void RemoveFromBagArray(vkit::VValueBag& root, const vkit::VString& arrayName) const;

  vkit::sLONG _GetLong(const vkit::VString& key) const;
  bool _SetLong(const vkit::VString& key, vkit::sLONG value);
  vkit::VString _GetVString(const vkit::VString& key) const;
  bool _SetVString(const vkit::VString& key, const vkit::VString& value);
  bool _SetVTime(const vkit::VString& key, const vkit::VTime& value);

 protected:
  vkit::sLONG fID;
  vkit::VValueBagPtr fBag;
};

class VUser : public VSecurityItem {
 public:
  using VSecurityItem::VSecurityItem;
  // Stores the slow hash of the text (none for an empty text) and drops a clear password.
  void SetPassword(const vkit::VString& password);
  bool HasPassword() const { return !_GetVString(PAQ7SecurityItem::password).IsEmpty(); }
  // The stored form: a slow hash, an older digest, or empty.
  vkit::VString GetStoredPassword() const { return _GetVString(PAQ7SecurityItem::password); }
  // The MD5 digest when that is what an older structure stored; empty for a slow hash.
  bool GetCypheredPassword(vkit::VString& outDigest) const;
  // A null or empty password for a user without one; else the check against the stored
  // form. *outUpgraded (may be null) is set when an older digest matched and was replaced
  // by a slow hash.
  bool IsGoodPassword(const vkit::VString* password, bool* outUpgraded = nullptr);
  // Converts a clear password read from storage into a slow hash; true when it did.
  bool ConvertClearPassword();
  void SetLastUseTime(const LegacyDate& date);
  LegacyDate GetLastUseTime() const;
};

class VGroup : public VSecurityItem {
 public:
  using VSecurityItem::VSecurityItem;
  bool AddMember(vkit::sLONG id);  // false when already a member
  bool HasMember(vkit::sLONG id) const;
  // The direct search of the membership walk: collects member groups in scan order.
  bool HasMember(vkit::sLONG id, std::vector<vkit::sLONG>& outGroups) const;
  bool RemoveMember(vkit::sLONG id);  // the last entry with that identifier
  void RemoveAllMembers();
  void GetMembers(std::set<vkit::sLONG>& outMembers) const;
  std::vector<vkit::sLONG> GetMemberList() const;
  vkit::sLONG GetOwner() const { return _GetLong(PAQ7SecurityItem::owner); }
};

class VSecurityGranter : public VSecurityItem {
 public:
  using VSecurityItem::VSecurityItem;
};

class VSchemaGranter : public VSecurityItem {
 public:
  using VSecurityItem::VSecurityItem;
  // Rights 1 read, 2 read and write, 3 all; group 1 (no user) when none is stored.
  vkit::sLONG GetSchemaGroup(vkit::sLONG right) const;
  void SetSchemaGroup(vkit::sLONG right, vkit::sLONG group);
};

struct VSecurityID {
  vkit::sLONG fID;
  vkit::VString fName;
};

// The items of one kind, by identifier and by name, mirroring the bag array they are
// stored in. New identifiers reuse freed ones (closest to the base first).
template <class Item>
class VItemsIndex : public vkit::VRefCountedObject {
 public:
  explicit VItemsIndex(vkit::sLONG base) : fBase(base) {}

  vkit::sLONG GetBase() const { return fBase; }
  bool IsChanged() const { return fChanged; }
  void SetChanged(bool changed) { fChanged = changed; }
  size_t Count() const { return fByID.size(); }
  const std::map<vkit::sLONG, vkit::VRefPtr<Item>>& Items() const { return fByID; }

  vkit::VRefPtr<Item> RetainByID(vkit::sLONG id) const {
    auto it = fByID.find(id);
    return it == fByID.end() ? vkit::VRefPtr<Item>() : it->second;
  }
  vkit::VRefPtr<Item> RetainByName(const vkit::VString& name) const {
    auto it = fByName.find(name);
    return it == fByName.end() ? vkit::VRefPtr<Item>() : it->second;
  }
  bool GetName(vkit::sLONG id, vkit::VString& outName) const {
    vkit::VRefPtr<Item> item = RetainByID(id);
    if (!item) {
      outName.Clear();
      return false;
    }
    return item->GetName(outName);
  }
  // Inserts the item (replacing one of its identifier or of its name) and appends its bag
  // to the array. False when refused: an identifier on the wrong side of the base, or no name.
  bool InsertAndRetain(Item* item) {
    if (!_InsertWithoutBag(item)) return false;
    if (fArrayOwner) fArrayOwner->AddElement(fArrayName, item->GetBag());
    return true;
  }
  void RemoveAndRelease(vkit::sLONG id) {
    auto it = fByID.find(id);
    if (it == fByID.end()) return;
    vkit::VRefPtr<Item> item = it->second;
    if (fArrayOwner) item->RemoveFromBagArray(*fArrayOwner, fArrayName);
    vkit::VString name;
    item->GetName(name);
    auto byName = fByName.find(name);
    if (byName != fByName.end() && byName->second == item) fByName.erase(byName);
    fByID.erase(it);
    fFree.insert(id);
    fChanged = true;
  }
  vkit::VRefPtr<Item> Create(const vkit::VString& name) {
    vkit::VRefPtr<Item> item(new Item(NewID(), name), true);
    return InsertAndRetain(item.Get()) ? item : vkit::VRefPtr<Item>();
  }
  vkit::sLONG NewID() {
    if (fByID.empty()) return fBase;
    if (!fFree.empty()) {
      vkit::sLONG id = fBase > 0 ? *fFree.begin() : *fFree.rbegin();
      fFree.erase(id);
      return id;
    }
    return fBase > 0 ? fByID.rbegin()->first + 1 : fByID.begin()->first - 1;
  }
  // Renames an item; false for an empty name or one another item has.
  bool Rename(vkit::sLONG id, const vkit::VString& name) {
    vkit::VRefPtr<Item> item = RetainByID(id);
    if (!item || name.IsEmpty() || fByName.count(name)) return false;
    vkit::VString old;
    item->GetName(old);
    fByName.erase(old);
    item->SetName(name);
    fByName[name] = item;
    fChanged = true;
    return true;
  }
  // {identifier, name} of every item: ascending for a positive base, descending for a
  // negative one. The number of entries now in the vector.
  size_t GetItemsList(std::vector<VSecurityID>& out) const {
    auto add = [&](const auto& entry) {
      vkit::VString name;
      entry.second->GetName(name);
      out.push_back({entry.first, name});
    };
    if (fBase > 0)
      for (const auto& e : fByID) add(e);
    else
      for (auto it = fByID.rbegin(); it != fByID.rend(); ++it) add(*it);
    return out.size();
  }
  // Fills the index from the bag array of root (the array is created when missing).
  void SetSourceBagArray(vkit::VValueBag* root, const vkit::VString& arrayName) {
    fArrayOwner = root;
    fArrayName = arrayName;
    fByID.clear();
    fByName.clear();
    fFree.clear();
    if (const vkit::VBagArray* array = root->GetElements(arrayName)) {
      std::vector<vkit::VValueBag*> bags;
      for (const auto& bag : *array) bags.push_back(bag.Get());
      for (vkit::VValueBag* bag : bags) {
        vkit::VRefPtr<Item> item(new Item(bag), true);
        _InsertWithoutBag(item.Get());
      }
    }
  }
  // Rebuilds the free identifiers: every gap between the base and the furthest in use.
  void UpdateIndex() {
    fFree.clear();
    if (fByID.empty()) return;
    if (fBase > 0) {
      for (vkit::sLONG id = fBase; id < fByID.rbegin()->first; ++id)
        if (!fByID.count(id)) fFree.insert(id);
    } else {
      for (vkit::sLONG id = fBase; id > fByID.begin()->first; --id)
        if (!fByID.count(id)) fFree.insert(id);
    }
  }

 private:
  bool _InsertWithoutBag(Item* item) {
    vkit::sLONG id = item->GetID();
    vkit::VString name;
    if ((fBase >= 1 && id < 1) || (fBase < 0 && id >= 0) || !item->GetName(name)) return false;
    if (fByID.count(id)) RemoveAndRelease(id);
    fFree.erase(id);
    auto same = fByName.find(name);
    if (same != fByName.end() && same->second->GetID() != 0) RemoveAndRelease(same->second->GetID());
    fByID[id] = vkit::VRefPtr<Item>(item);
    fByName[name] = vkit::VRefPtr<Item>(item);
    fChanged = true;
    return true;
  }

  vkit::sLONG fBase;
  std::set<vkit::sLONG> fFree;
  bool fChanged = false;
  std::map<vkit::sLONG, vkit::VRefPtr<Item>> fByID;
  std::map<vkit::VString, vkit::VRefPtr<Item>> fByName;
  vkit::VValueBag* fArrayOwner = nullptr;  // the root bag, kept alive by the index's owner
  vkit::VString fArrayName;
};

}  // namespace q7
