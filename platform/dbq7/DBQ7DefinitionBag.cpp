#include "platform/dbq7/DBQ7DefinitionBag.h"

#include <algorithm>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/DBQ7BagKeys.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace vkit {

namespace K = DBQ7BagKeys;

bool DBQ7IsValidName(const VString& name) {
  if (name.IsNullOrEmpty() || name.GetLength() > 255) return false;
  for (UniChar c : name.Std()) if (c < 0x20 || c == 0x7F) return false;
  return true;
}

bool DBQ7IsValidFieldKind(sLONG k) {
  return (k >= DBQ7_Bool && k <= DBQ7_SubTableKey) || k == DBQ7_BlobField || k == DBQ7_Object;
}

namespace {

template <class F>
void ForEach(const VValueBag& bag, const VString& name, F&& f) {
  if (const VBagArray* a = bag.GetElements(name))
    for (VIndex i = 1; i <= a->GetCount(); ++i) f(*a->GetNth(i));
}

bool GetBoolAttr(const VValueBag& bag, const VString& key, bool def = false) {
  bool v = def;
  bag.GetBool(key, v);
  return v;
}

// The UUID of an element: its attribute, a new one, or null when missing and not regenerated.
bool ReadUUID(const VValueBag& bag, const VBagLoader& loader, VUUID& out) {
  out = VUUID();
  VString text;
  if (bag.GetString(K::uuid, text)) {
    VUUIDBuffer b;
    if (!VUUID::ParseString(text, b)) return false;
    out.FromBuffer(b);
    return true;
  }
  if (loader.WithRegenerateMissingUUIDs()) out.Regenerate();
  return loader.WithRegenerateMissingUUIDs();
}

struct FieldPos { sLONG fTable = 0, fField = 0; };

// Finds the field a "field_ref" element names: by UUID first, then by table and field name.
bool Resolve(const DBQ7StructureDef& def, const VValueBag& ref, FieldPos& out) {
  VString text, fieldName, tableName;
  VUUIDBuffer b;
  bool haveUUID = ref.GetString(K::uuid, text) && VUUID::ParseString(text, b);
  ref.GetString(K::name, fieldName);
  if (VValueBag* t = ref.GetUniqueElement(K::table_ref)) t->GetString(K::name, tableName);
  for (const auto& t : def.fTables)
    for (const auto& f : t.fFields) {
      bool hit = haveUUID ? f.fUUID.GetBuffer() == b
                          : (f.fName.EqualToString(fieldName, false) && t.fName.EqualToString(tableName, false));
      if (hit) { out = {t.fNumber, f.fNumber}; return true; }
    }
  return false;
}

}  // namespace

VError DBQ7DefinitionFromBag(const VValueBag& bag, const VBagLoader& loader, DBQ7StructureDef& out,
                             DBQ7DefinitionCheck* outCheck) {
  DBQ7DefinitionCheck local;
  DBQ7DefinitionCheck& check = outCheck ? *outCheck : local;
  check = DBQ7DefinitionCheck();
  out = DBQ7StructureDef();
  VString text;
  if (bag.GetString(K::uuid, text)) {
    VUUIDBuffer b;
    if (VUUID::ParseString(text, b)) out.fUUID.FromBuffer(b);
    else check.fInvalidFields.push_back(VString("uuid"));
  }
  bag.GetString(K::collation_locale, out.fCollationLocale);

  // Tables and fields, numbered by their "id" or in order.
  sLONG nextTable = 1;
  std::vector<sLONG> usedTableNumbers;
  ForEach(bag, K::table, [&](const VValueBag& tb) {
    DBQ7TableDef t;
    tb.GetString(K::name, t.fName);
    sLONG id = 0;
    tb.GetLong(K::id, id);
    t.fNumber = id > 0 ? id : nextTable;
    if (!DBQ7IsValidName(t.fName)) check.fInvalidNames.push_back(t.fName);
    if (std::any_of(out.fTables.begin(), out.fTables.end(), [&](const DBQ7TableDef& o) { return o.fName.EqualToString(t.fName, false); }))
      check.fDuplicateNames.push_back(t.fName);
    if (t.fNumber < 1 || t.fNumber > 32767 ||
        std::find(usedTableNumbers.begin(), usedTableNumbers.end(), t.fNumber) != usedTableNumbers.end())
      check.fInvalidFields.push_back(t.fName);
    usedTableNumbers.push_back(t.fNumber);
    nextTable = std::max(nextTable, t.fNumber + 1);
    if (!ReadUUID(tb, loader, t.fUUID)) check.fInvalidFields.push_back(t.fName);
    sLONG nextField = 1;
    ForEach(tb, K::field, [&](const VValueBag& fb) {
      DBQ7FieldDef f;
      fb.GetString(K::name, f.fName);
      VString full = t.fName + VString(".") + f.fName;
      sLONG fid = 0, kind = 0, length = 0;
      fb.GetLong(K::id, fid);
      f.fNumber = fid > 0 ? fid : nextField;
      nextField = std::max(nextField, f.fNumber + 1);
      if (!fb.GetLong(K::type, kind) || !DBQ7IsValidFieldKind(kind) || f.fNumber > 32767) check.fInvalidFields.push_back(full);
      f.fKind = sWORD(kind);
      if (fb.GetLong(K::limiting_length, length)) f.fLength = std::clamp<sLONG>(length, 0, 0x7FFFFFFF);
      f.fNotNull = GetBoolAttr(fb, K::never_null);
      f.fUnique = GetBoolAttr(fb, K::unique);
      if (!DBQ7IsValidName(f.fName)) check.fInvalidNames.push_back(full);
      if (std::any_of(t.fFields.begin(), t.fFields.end(), [&](const DBQ7FieldDef& o) {
            return o.fName.EqualToString(f.fName, false) || o.fNumber == f.fNumber;
          }))
        check.fDuplicateNames.push_back(full);
      if (!ReadUUID(fb, loader, f.fUUID)) check.fInvalidFields.push_back(full);
      t.fFields.push_back(std::move(f));
    });
    std::sort(t.fFields.begin(), t.fFields.end(), [](auto& a, auto& b) { return a.fNumber < b.fNumber; });
    // The primary key names its fields by UUID first, then by name, within this table.
    bool keyResolved = true;
    ForEach(tb, K::primary_key, [&](const VValueBag& kb) {
      VString uuidText, fieldName;
      VUUIDBuffer b;
      bool haveUUID = kb.GetString(K::field_uuid, uuidText) && VUUID::ParseString(uuidText, b);
      kb.GetString(K::field_name, fieldName);
      const DBQ7FieldDef* hit = nullptr;
      for (const auto& f : t.fFields)
        if (haveUUID ? f.fUUID.GetBuffer() == b : f.fName.EqualToString(fieldName, false)) hit = &f;
      if (!hit || std::find(t.fPrimaryKey.begin(), t.fPrimaryKey.end(), hit->fNumber) != t.fPrimaryKey.end()) {
        keyResolved = false;
        return;
      }
      t.fPrimaryKey.push_back(hit->fNumber);
    });
    if (!keyResolved) {
      check.fUnresolvedReferences.push_back(t.fName + VString(".primary_key"));
      t.fPrimaryKey.clear();
    }
    for (size_t i = 0; i < t.fFields.size(); ++i)
      if (t.fFields[i].fNumber != sLONG(i + 1)) { check.fInvalidFields.push_back(t.fName); break; }
    out.fTables.push_back(std::move(t));
  });

  // Indexes: one or more "field_ref" of one table.
  ForEach(bag, K::index, [&](const VValueBag& ib) {
    DBQ7IndexDef d;
    ib.GetString(K::name, d.fName);
    VString kind;
    ib.GetString(K::kind, kind);
    d.fKind = kind.EqualToString(VString("keywords"), false) ? 3 : 1;
    d.fUnique = GetBoolAttr(ib, K::unique_keys);
    bool ok = true;
    ForEach(ib, K::field_ref, [&](const VValueBag& ref) {
      FieldPos p;
      if (!Resolve(out, ref, p) || (d.fTable != 0 && d.fTable != p.fTable)) { ok = false; return; }
      d.fTable = p.fTable;
      d.fFields.push_back(p.fField);
    });
    if (!ok || d.fFields.empty()) {
      check.fUnresolvedReferences.push_back(d.fName.IsEmpty() ? VString("index") : d.fName);
      return;
    }
    if (d.fName.IsEmpty()) {
      const DBQ7TableDef* t = nullptr;
      for (const auto& x : out.fTables) if (x.fNumber == d.fTable) t = &x;
      d.fName = t ? t->fName : VString("index");
      for (sLONG f : d.fFields) d.fName += VString(".") + t->fFields[size_t(f - 1)].fName;
    }
    out.fIndexes.push_back(std::move(d));
  });

  // Relations: a "source" (the many side) and a "destination" related field.
  ForEach(bag, K::relation, [&](const VValueBag& rb) {
    DBQ7RelationDef r;
    rb.GetString(K::name_Nto1, r.fName);
    rb.GetString(K::name_1toN, r.fOppositeName);
    r.fAutoManyToOne = GetBoolAttr(rb, K::auto_load_Nto1);
    r.fAutoOneToMany = GetBoolAttr(rb, K::auto_load_1toN);
    bool haveSource = false, haveDest = false;
    ForEach(rb, K::related_field, [&](const VValueBag& rf) {
      VString kind;
      rf.GetString(K::kind, kind);
      VValueBag* ref = rf.GetUniqueElement(K::field_ref);
      FieldPos p;
      if (!ref || !Resolve(out, *ref, p)) return;
      if (kind.EqualToString(VString("source"), false)) { r.fSourceTable = p.fTable; r.fSourceField = p.fField; haveSource = true; }
      else if (kind.EqualToString(VString("destination"), false)) { r.fDestTable = p.fTable; r.fDestField = p.fField; haveDest = true; }
    });
    if (!haveSource || !haveDest) {
      check.fUnresolvedReferences.push_back(r.fName.IsEmpty() ? VString("relation") : r.fName);
      return;
    }
    out.fRelations.push_back(std::move(r));
  });

  bool refsFail = loader.WithUnresolvedReferencesAreErrors() && !check.fUnresolvedReferences.empty();
  if (!check.fInvalidNames.empty() || !check.fDuplicateNames.empty() || !check.fInvalidFields.empty() || refsFail) {
    VString first = !check.fInvalidNames.empty() ? check.fInvalidNames[0]
                    : !check.fDuplicateNames.empty() ? check.fDuplicateNames[0]
                    : !check.fInvalidFields.empty() ? check.fInvalidFields[0]
                                                    : check.fUnresolvedReferences[0];
    return ThrowError(VE_DBQ7_BAD_DEFINITION, first);
  }
  return VE_OK;
}

void DBQ7DefinitionToBag(const DBQ7StructureDef& def, VValueBag& out) {
  out.Destroy();
  auto uuidText = [](const VUUID& u) { VString s; u.GetString(s); return s; };
  out.SetString(K::uuid, uuidText(def.fUUID));
  if (!def.fCollationLocale.IsEmpty()) out.SetString(K::collation_locale, def.fCollationLocale);
  auto fieldRef = [&](VValueBag& parent, sLONG table, sLONG field) {
    for (const auto& t : def.fTables) {
      if (t.fNumber != table) continue;
      for (const auto& f : t.fFields) {
        if (f.fNumber != field) continue;
        VValueBag* ref = parent.AddElement(K::field_ref);
        ref->SetString(K::uuid, uuidText(f.fUUID));
        ref->SetString(K::name, f.fName);
        VValueBag* tref = ref->AddElement(K::table_ref);
        tref->SetString(K::uuid, uuidText(t.fUUID));
        tref->SetString(K::name, t.fName);
      }
    }
  };
  for (const auto& t : def.fTables) {
    VValueBag* tb = out.AddElement(K::table);
    tb->SetString(K::name, t.fName);
    tb->SetLong(K::id, t.fNumber);
    tb->SetString(K::uuid, uuidText(t.fUUID));
    for (const auto& f : t.fFields) {
      VValueBag* fb = tb->AddElement(K::field);
      fb->SetString(K::name, f.fName);
      fb->SetLong(K::id, f.fNumber);
      fb->SetString(K::uuid, uuidText(f.fUUID));
      fb->SetLong(K::type, f.fKind);
      if (f.fLength > 0) fb->SetLong(K::limiting_length, f.fLength);
      if (f.fNotNull) fb->SetBool(K::never_null, true);
      if (f.fUnique) fb->SetBool(K::unique, true);
    }
    for (sLONG k : t.fPrimaryKey) {
      for (const auto& f : t.fFields) {
        if (f.fNumber != k) continue;
        VValueBag* kb = tb->AddElement(K::primary_key);
        kb->SetString(K::field_name, f.fName);
        kb->SetString(K::field_uuid, uuidText(f.fUUID));
      }
    }
  }
  for (const auto& i : def.fIndexes) {
    VValueBag* ib = out.AddElement(K::index);
    ib->SetString(K::name, i.fName);
    ib->SetString(K::kind, VString(i.fKind == 3 ? "keywords" : "regular"));
    if (i.fUnique) ib->SetBool(K::unique_keys, true);
    for (sLONG f : i.fFields) fieldRef(*ib, i.fTable, f);
  }
  for (const auto& r : def.fRelations) {
    VValueBag* rb = out.AddElement(K::relation);
    rb->SetString(K::name_Nto1, r.fName);
    rb->SetString(K::name_1toN, r.fOppositeName);
    rb->SetBool(K::auto_load_Nto1, r.fAutoManyToOne);
    rb->SetBool(K::auto_load_1toN, r.fAutoOneToMany);
    VValueBag* src = rb->AddElement(K::related_field);
    src->SetString(K::kind, VString("source"));
    fieldRef(*src, r.fSourceTable, r.fSourceField);
    VValueBag* dst = rb->AddElement(K::related_field);
    dst->SetString(K::kind, VString("destination"));
    fieldRef(*dst, r.fDestTable, r.fDestField);
  }
}

}  // namespace vkit
