#include "data/TableFunctions.h"

#include "data/TableProxies.h"
#include "dialogs/VQ7DialogService.h"
#include "platform/application/VApplication.h"
#include "platform/application/VLocalizationManager.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Context.h"
#include "platform/dbq7/DBQ7BagKeys.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace q7 {

using namespace vkit;
namespace K = DBQ7BagKeys;

namespace {

const CDBQ7Field* FieldOf(const VDBQ7TableProxy* table, sWORD field) {
  const critere* e = table ? table->GetEntry(field) : nullptr;
  return e ? e->fField : nullptr;
}

bool SameName(const VString& a, const VString& b) { return a.EqualToString_Like(b, false); }

VValueBagPtr FieldExtra(const VDBQ7TableProxy* table, sWORD field) {
  return AdoptRef(GetFieldExtraProperties(table, field));
}

// The character data of the "comment" element of a format, or null.
VValueBag* FindComment(const VValueBag* bag, const char* format) {
  const VBagArray* comments = bag ? bag->GetElements(K::comment) : nullptr;
  if (!comments) return nullptr;
  for (const auto& c : *comments) {
    VString f;
    if (c->GetString(K::format, f) && f.EqualToString(VString(format), true)) return c.Get();
  }
  return nullptr;
}

bool ReadComment(const VValueBag* bag, VString& out) {
  out.Clear();
  VValueBag* c = FindComment(bag, "rtf");
  return c && c->GetString(VValueBag::CDataAttributeName(), out);
}

// Stores one form of a comment and hands the bag to the engine; its errors are dropped.
template <class Owner>
void StoreComment(Owner* owner, VValueBagPtr& bag, const char* format, const VString& text, CDBQ7BaseContext* context) {
  VValueBag* c = FindComment(bag.Get(), format);
  if (!c) {
    c = bag->AddElement(K::comment);
    c->SetString(K::format, VString(format));
  }
  c->SetString(VValueBag::CDataAttributeName(), text);
  owner->SetExtraProperties(bag.Get(), context);
}

template <class Owner>
void SetComment(Owner* owner, const VString& styled, const VString& plain, CDBQ7BaseContext* context) {
  if (!owner) return;
  StErrorContextInstaller quiet(false, true);
  VValueBagPtr current = AdoptRef(owner->RetainExtraProperties(context));
  VValueBagPtr bag = AdoptRef(current ? current->Clone() : new VValueBag());
  StoreComment(owner, bag, "rtf", styled, context);
  StoreComment(owner, bag, "text", plain, context);
}

}  // namespace

sWORD GetTableNo(const VDBQ7TableProxy* table) { return table && !table->IsSubTableProxy() ? table->GetTableNo() : 0; }

bool IsTableLeaveTagOnDelete(sWORD) { return false; }

bool IsTableVisibleToUser(const VDBQ7TableProxy* table, bool withFields) {
  if (!table || !table->IsVisible() || table->IsTrashed()) return false;
  if (!withFields) return true;
  for (VFieldIterator it(table); it; ++it)
    if (IsFieldVisible(table, it.GetField())) return true;
  return false;
}

sWORD FindTableNoByName(const VString& name) {
  VString tableName;
  for (VTableIterator it; it; ++it) {
    GetName(it.GetTable(), tableName);
    if (!tableName.IsEmpty() && SameName(tableName, name)) return it.GetTableNo();
  }
  return 0;
}

sWORD FindFieldNoByName(const VDBQ7TableProxy* table, const VString& name) {
  if (!table) return 0;
  VString fieldName;
  for (sWORD n = table->GetFieldCount(); n >= 1; --n) {
    GetFieldName(table, n, fieldName);
    if (!fieldName.IsEmpty() && SameName(fieldName, name)) return n;
  }
  return 0;
}

sWORD GetFirstVisibleFieldNo(const VDBQ7TableProxy* table) {
  for (VFieldIterator it(table); it; ++it)
    if (IsFieldVisible(table, it.GetField())) return it.GetField();
  return 0;
}

void GetDecoratedTableName(const VDBQ7TableProxy* table, VString& out) {
  VString name;
  sWORD field = 0;
  if (const VDBQ7TableProxy* master = GetMasterCritHandle(table, &field)) {
    GetName(master, name);
    VString fieldName;
    GetFieldName(master, field, fieldName);
    out = VString("[") + name + VString("]") + fieldName;
  } else {
    GetName(table, name);
    out = VString("[") + name + VString("]");
  }
}

void GetDecoratedFieldName(const VDBQ7TableProxy* table, sWORD field, VString& out) {
  GetDecoratedTableName(table, out);
  if (field == 0) return;
  if (table && table->IsSubTableProxy()) out += VString("'");
  VString name;
  GetFieldName(table, field, name);
  out += name;
}

VError SetTableName(VDBQ7TableProxy* table, const VString& name, VDBQ7TableProxyList* database, CDBQ7BaseContext* context) {
  VRefPtr<CDBQ7Table> t = table ? AdoptRef(table->RetainDBQ7Table()) : VRefPtr<CDBQ7Table>();
  if (!t) return VE_UNKNOWN_ERROR;
  VRefPtr<CDBQ7Context> made;
  VRefPtr<CDBQ7BaseContext> madeBase;
  if (!context && database && database->GetBase()) {
    made = AdoptRef(database->GetBase()->NewContext());
    madeBase = AdoptRef(made->RetainDataBaseContext(database->GetBase()));
    context = madeBase.Get();
  }
  return t->SetName(name, context);
}

bool IsGoodTableName(const VString& name, bool showAlert, const VDBQ7TableProxy* renamed) {
  VDBQ7TableProxyList* database = GetApplicationTables();
  CDBQ7Base* base = database ? database->GetBase() : nullptr;
  if (!base) return true;
  VRefPtr<CDBQ7Table> own = renamed ? AdoptRef(renamed->RetainDBQ7Table()) : VRefPtr<CDBQ7Table>();
  VError err = VE_OK;
  {
    StErrorContextInstaller quiet(false, true);
    err = base->CheckTableName(name);
  }
  if (err == VE_DBQ7_NAME_ALREADY_USED && own) {
    VRefPtr<CDBQ7Table> holder = AdoptRef(base->RetainTable(name));
    if (holder.Get() == own.Get()) err = VE_OK;
  }
  if (err != VE_OK && showAlert && (err == VE_DBQ7_INVALID_NAME || err == VE_DBQ7_NAME_ALREADY_USED)) {
    VString text;
    VApplication* app = VApplication::Get();
    VLocalizationManager* loc = app ? app->GetLocalizationManager() : nullptr;
    if (loc) loc->LocalizeStrSharpCode(550, err == VE_DBQ7_INVALID_NAME ? 3 : 4, text);
    Q7Alert(text, 0);
  }
  return err == VE_OK;
}

void GetFieldKindName(uint8_t code, VString& out) {
  // Index of each code in the "FieldType" group (-1: no name).
  int index = -1;
  switch (code) {
    case kFieldAlpha: case kFieldAlphaValue: index = 0; break;
    case kFieldText: case kFieldTextValue: index = 1; break;
    case kFieldReal: index = 2; break;
    case kFieldInteger: index = 3; break;
    case kFieldLongInteger: index = 4; break;
    case kFieldDate: index = 5; break;
    case kFieldTime: index = 6; break;
    case kFieldBoolean: index = 7; break;
    case kFieldPicture: case kFieldPictureValue: index = 8; break;
    case kFieldSubTable: index = 9; break;
    case kFieldBlob: index = 10; break;
    case kFieldFloat: index = 11; break;
    case kFieldInteger64: index = 12; break;
    case kFieldObject: index = 13; break;
    default: return;
  }
  VApplication* app = VApplication::Get();
  VLocalizationManager* loc = app ? app->GetLocalizationManager() : nullptr;
  std::vector<VString> names;
  if (loc && loc->GetOrderedStringsOfGroup(VString("FieldType"), names) && size_t(index) < names.size()) out = names[size_t(index)];
}

bool IsFieldEnterable(const VDBQ7TableProxy* table, sWORD field) { return K::enterable.Get(FieldExtra(table, field).Get()); }
bool IsFieldModifiable(const VDBQ7TableProxy* table, sWORD field) { return K::modifiable.Get(FieldExtra(table, field).Get()); }
bool IsFieldMandatory(const VDBQ7TableProxy* table, sWORD field) { return K::mandatory.Get(FieldExtra(table, field).Get()); }
bool IsFieldVisible(const VDBQ7TableProxy* table, sWORD field) { return K::visible.Get(FieldExtra(table, field).Get()); }

bool IsFieldEnumerated(const VDBQ7TableProxy* table, sWORD field, sLONG* outEnumeration) {
  const sLONG id = K::enumeration_id.Get(FieldExtra(table, field).Get());
  if (outEnumeration) *outEnumeration = id;
  return id != K::enumeration_id.GetDefault();
}

bool IsFieldMultiLine(const VDBQ7TableProxy* table, sWORD field) {
  const VString value = K::multi_line.Get(FieldExtra(table, field).Get());
  if (value.EqualToString(K::multi_line.GetDefault(), false)) return GetFieldKind(table, field) == kFieldText;
  return value.EqualToString(VString("true"), false);
}

bool IsFieldStyledText(const VDBQ7TableProxy* table, sWORD field) {
  const CDBQ7Field* f = FieldOf(table, field);
  return f && f->IsStyledText();
}

uint16_t GetFieldLegacyAttributes(const VDBQ7TableProxy* table, sWORD field) {
  VValueBagPtr extra = FieldExtra(table, field);
  uint16_t word = 0;
  if (K::entry_autofill.Get(extra.Get())) word |= 0x0001;
  if (K::visible.Get(extra.Get())) word |= 0x0100;
  if (K::enterable.Get(extra.Get())) word |= 0x0400;
  if (K::modifiable.Get(extra.Get())) word |= 0x0800;
  if (K::enumeration_id.Get(extra.Get()) != K::enumeration_id.GetDefault()) word |= 0x1000;
  if (K::mandatory.Get(extra.Get())) word |= 0x2000;
  if (IsFieldUnique(table, field)) word |= 0x4000;
  if (IsFieldIndexedOrPending(table, field)) word |= 0x8000;
  return word ^ 0x0100;  // the word's bit says "not visible"
}

bool GetFieldTipText(const VDBQ7TableProxy* table, sWORD field, VString& out) {
  out.Clear();
  VValueBagPtr extra = FieldExtra(table, field);
  VValueBag* tip = extra ? extra->GetUniqueElement(K::tip) : nullptr;
  return tip && tip->GetString(VValueBag::CDataAttributeName(), out);
}

CDBQ7Relation* RetainManyToOneDBQ7Relation(const VDBQ7TableProxy* table, sWORD field) {
  const CDBQ7Field* f = FieldOf(table, field);
  return f ? f->RetainManyToOneRelation() : nullptr;
}

VValueBag* GetFieldLinkExtraProperties(const VDBQ7TableProxy* table, sWORD field) {
  VRefPtr<CDBQ7Relation> relation = AdoptRef(RetainManyToOneDBQ7Relation(table, field));
  VRefPtr<CDBQ7Table> t = relation ? AdoptRef(table->RetainDBQ7Table()) : VRefPtr<CDBQ7Table>();
  if (!t) return nullptr;
  StErrorContextInstaller quiet(false, true);
  return t->GetOwner()->RetainRelationExtraProperties(relation.Get());
}

bool IsFieldLinkAutoWildChar(const VDBQ7TableProxy* table, sWORD field) {
  return K::entry_wildchar.Get(AdoptRef(GetFieldLinkExtraProperties(table, field)).Get());
}
bool IsFieldLinkAutoCreate(const VDBQ7TableProxy* table, sWORD field) {
  return K::entry_create.Get(AdoptRef(GetFieldLinkExtraProperties(table, field)).Get());
}
bool IsFieldLinkAutoFill(const VDBQ7TableProxy* table, sWORD field) {
  return K::entry_autofill.Get(AdoptRef(GetFieldLinkExtraProperties(table, field)).Get());
}

namespace {

// The proxy of a table of the running database and a field number, when that field exists.
bool ExistingField(sLONG tableNo, sLONG fieldNo, VDBQ7TableProxy** outTable, sWORD* outField) {
  VDBQ7TableProxy* proxy = tableNo >= 1 && tableNo <= 32767 ? GetCritHandle(sWORD(tableNo)) : nullptr;
  const bool ok = proxy && fieldNo >= 1 && fieldNo <= proxy->GetFieldCount() && FieldOf(proxy, sWORD(fieldNo));
  if (outTable) *outTable = ok ? proxy : nullptr;
  if (outField) *outField = ok ? sWORD(fieldNo) : 0;
  return ok;
}

}  // namespace

bool GetFieldLinkDestination(const VDBQ7TableProxy* table, sWORD field, VDBQ7TableProxy** outTable, sWORD* outField) {
  VRefPtr<CDBQ7Relation> relation = AdoptRef(RetainManyToOneDBQ7Relation(table, field));
  if (!relation) return ExistingField(0, 0, outTable, outField);
  return ExistingField(relation->GetDestTable(), relation->GetDestField(), outTable, outField);
}

bool GetFieldLinkChoiceField(const CDBQ7Relation* relation, VDBQ7TableProxy** outTable, sWORD* outField) {
  VDBQ7TableProxyList* database = GetApplicationTables();
  CDBQ7Base* base = database ? database->GetBase() : nullptr;
  sLONG choice = 0;
  if (relation && base) {
    StErrorContextInstaller quiet(false, true);
    VValueBagPtr extra = AdoptRef(base->RetainRelationExtraProperties(relation));
    choice = K::choice_field.Get(extra.Get());
  }
  if (choice == 0) return ExistingField(0, 0, outTable, outField);
  return ExistingField(relation->GetDestTable(), choice, outTable, outField);
}

bool GetFieldLinkChoiceField(const VDBQ7TableProxy* table, sWORD field, VDBQ7TableProxy** outTable, sWORD* outField) {
  VRefPtr<CDBQ7Relation> relation = AdoptRef(RetainManyToOneDBQ7Relation(table, field));
  return GetFieldLinkChoiceField(relation.Get(), outTable, outField);
}

bool GetTableComment(const VDBQ7TableProxy* table, VString& out) {
  VRefPtr<CDBQ7Table> t = table ? AdoptRef(table->RetainDBQ7Table()) : VRefPtr<CDBQ7Table>();
  StErrorContextInstaller quiet(false, true);
  VValueBagPtr extra = t ? AdoptRef(t->RetainExtraProperties()) : VValueBagPtr();
  return ReadComment(extra.Get(), out);
}

bool GetFieldComment(const VDBQ7TableProxy* table, sWORD field, VString& out) {
  return ReadComment(FieldExtra(table, field).Get(), out);
}

void SetTableComment(const VDBQ7TableProxy* table, const VString& styled, const VString& plain, CDBQ7BaseContext* context) {
  VRefPtr<CDBQ7Table> t = table ? AdoptRef(table->RetainDBQ7Table()) : VRefPtr<CDBQ7Table>();
  SetComment(t.Get(), styled, plain, context);
}

void SetFieldComment(const VDBQ7TableProxy* table, sWORD field, const VString& styled, const VString& plain,
                     CDBQ7BaseContext* context) {
  VRefPtr<CDBQ7Field> f = table ? AdoptRef(table->RetainDBQ7Field(field)) : VRefPtr<CDBQ7Field>();
  SetComment(f.Get(), styled, plain, context);
}

}  // namespace q7
