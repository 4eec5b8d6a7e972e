// Legacy type codes of engine fields and the readers of a proxy's fields.
#include "data/VDBQ7TableProxy.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Index.h"
#include "platform/dbq7/CDBQ7Set.h"

namespace q7 {

using namespace vkit;

uint8_t GetFieldKind(const CDBQ7Field* field, sWORD* outLength, bool valueKind) {
  if (outLength) *outLength = 0;
  if (!field) return kFieldNone;
  switch (field->GetTyp()) {
    case DBQ7_Bool: return kFieldBoolean;
    case DBQ7_Byte: case DBQ7_Long: case DBQ7_SubTableKey: return kFieldLongInteger;
    case DBQ7_Word: return kFieldInteger;
    case DBQ7_Long8: return kFieldInteger64;
    case DBQ7_Real: return kFieldReal;
    case DBQ7_Float: return valueKind ? kFieldReal : kFieldFloat;
    case DBQ7_Time: return kFieldDate;
    case DBQ7_Duration: return kFieldTime;
    case DBQ7_String: case DBQ7_Text: {
      if (valueKind) return kFieldTextValue;
      if (field->GetTyp() == DBQ7_String && field->GetStorageKind() == DBQ7_UUID) return kFieldAlpha;
      const sLONG length = field->GetLimitingLength();
      if (length >= 1 && length <= 255) {
        if (outLength) *outLength = sWORD(length);
        return kFieldAlpha;
      }
      return kFieldText;
    }
    case DBQ7_Picture: return valueKind ? kFieldPictureValue : kFieldPicture;
    case DBQ7_SubTable: return kFieldSubTable;
    case DBQ7_BlobField: return kFieldBlob;
    case DBQ7_Object: return kFieldObject;
    default: return kFieldNone;
  }
}

uint8_t GetFieldKind(const VDBQ7TableProxy* table, sWORD field, sWORD* outLength, bool valueKind) {
  const critere* e = table ? table->GetEntry(field) : nullptr;
  return GetFieldKind(e ? e->fField : nullptr, outLength, valueKind);
}

namespace {

const CDBQ7Field* FieldOf(const VDBQ7TableProxy* table, sWORD field) {
  const critere* e = table ? table->GetEntry(field) : nullptr;
  return e ? e->fField : nullptr;
}

}  // namespace

bool IsFieldSubTable(const VDBQ7TableProxy* table, sWORD field) {
  const CDBQ7Field* f = FieldOf(table, field);
  return f && f->GetTyp() == DBQ7_SubTable;
}

void GetName(const VDBQ7TableProxy* table, VString& out) {
  VRefPtr<CDBQ7Table> t = table ? AdoptRef(table->RetainDBQ7Table()) : VRefPtr<CDBQ7Table>();
  if (t) t->GetName(out);
  else out.Clear();
}

void GetFieldName(const VDBQ7TableProxy* table, sWORD field, VString& out) {
  if (const CDBQ7Field* f = FieldOf(table, field)) f->GetName(out);
  else out.Clear();
}

VValueBag* GetFieldExtraProperties(const VDBQ7TableProxy* table, sWORD field) {
  const CDBQ7Field* f = FieldOf(table, field);
  if (!f) return nullptr;
  StErrorContextInstaller quiet(false, true);
  return f->RetainExtraProperties();
}

bool IsExposedWithREST(const VDBQ7TableProxy* table) {
  VRefPtr<CDBQ7Table> t = table ? AdoptRef(table->RetainDBQ7Table()) : VRefPtr<CDBQ7Table>();
  return t && !t->IsHiddenInREST();
}

CDBQ7Set* CreateSet(const VDBQ7TableProxy* table) {
  VRefPtr<CDBQ7Table> t = table ? AdoptRef(table->RetainDBQ7Table()) : VRefPtr<CDBQ7Table>();
  return t ? t->NewSet() : nullptr;
}

bool IsFieldUnique(const VDBQ7TableProxy* table, sWORD field) {
  const CDBQ7Field* f = FieldOf(table, field);
  return f && f->IsUnique();
}

bool IsFieldIndexable(const VDBQ7TableProxy* table, sWORD field) {
  const CDBQ7Field* f = FieldOf(table, field);
  return f && f->IsIndexable();
}

bool IsFieldIndexedOrPending(const VDBQ7TableProxy* table, sWORD field) {
  const CDBQ7Field* f = FieldOf(table, field);
  return f && f->IsIndexedOrPending();
}

bool IsFieldIndexed(const VDBQ7TableProxy* table, sWORD field) {
  const CDBQ7Field* f = FieldOf(table, field);
  if (!f || !f->IsIndexedOrPending()) return false;
  VRefPtr<CDBQ7Index> index = AdoptRef(f->RetainIndex());
  return bool(index);
}

}  // namespace q7
