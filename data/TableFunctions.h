// Numbering, names and attributes of tables and fields: table numbers in a database,
// lookups by name, the bracketed names shown in editors, the check of a new table name,
// the display name of a field type, the attributes kept in the engine's extra properties
// (entry, visibility, choice list, relation options), the legacy attribute word, tips and
// comments. Nothing here keeps state; a null proxy and numbers out of range give the
// neutral answer (0, false, the key's default, an emptied text, "[]").
#pragma once

#include "data/VDBQ7TableProxy.h"

namespace vkit {
class CDBQ7Relation;
}

namespace q7 {

sWORD GetTableNo(const VDBQ7TableProxy* table);  // 0 for null or a subtable proxy
bool IsTableLeaveTagOnDelete(sWORD tableNo);     // always false
bool IsTableVisibleToUser(const VDBQ7TableProxy* table, bool withFields);

// Lookups compare names as the language does (without diacritics). Tables: the lowest
// number wins; fields: the highest number wins.
sWORD FindTableNoByName(const vkit::VString& name);
sWORD FindFieldNoByName(const VDBQ7TableProxy* table, const vkit::VString& name);
sWORD GetFirstVisibleFieldNo(const VDBQ7TableProxy* table);
// "[Table]", for a subtable "[Master]SubtableField"; "[]" for null.
void GetDecoratedTableName(const VDBQ7TableProxy* table, vkit::VString& out);
// The decorated table name, "'" for a subtable, then the field name (none for field 0).
void GetDecoratedFieldName(const VDBQ7TableProxy* table, sWORD field, vkit::VString& out);

// Renames the engine table (a context of the database's base is made when none is given).
// The engine's error, or VE_UNKNOWN_ERROR ("vkit" 1) without proxy or engine table.
vkit::VError SetTableName(VDBQ7TableProxy* table, const vkit::VString& name, VDBQ7TableProxyList* database,
                          vkit::CDBQ7BaseContext* context);
// Whether the engine accepts the name for a table (the renamed table itself excepted); with
// showAlert, the two naming errors show their alert.
bool IsGoodTableName(const vkit::VString& name, bool showAlert, const VDBQ7TableProxy* renamed);
// The display name of a legacy type code (localized group "FieldType"); unchanged when the
// code has none or the group cannot be read.
void GetFieldKindName(uint8_t code, vkit::VString& out);

// --- field attributes (extra properties; defaults when missing)
bool IsFieldEnterable(const VDBQ7TableProxy* table, sWORD field);
bool IsFieldModifiable(const VDBQ7TableProxy* table, sWORD field);
bool IsFieldMandatory(const VDBQ7TableProxy* table, sWORD field);
bool IsFieldVisible(const VDBQ7TableProxy* table, sWORD field);
bool IsFieldEnumerated(const VDBQ7TableProxy* table, sWORD field, sLONG* outEnumeration = nullptr);
bool IsFieldMultiLine(const VDBQ7TableProxy* table, sWORD field);
bool IsFieldStyledText(const VDBQ7TableProxy* table, sWORD field);
uint16_t GetFieldLegacyAttributes(const VDBQ7TableProxy* table, sWORD field);
bool GetFieldTipText(const VDBQ7TableProxy* table, sWORD field, vkit::VString& out);

// --- relation options of a field (its many-to-one relation)
vkit::CDBQ7Relation* RetainManyToOneDBQ7Relation(const VDBQ7TableProxy* table, sWORD field);
vkit::VValueBag* GetFieldLinkExtraProperties(const VDBQ7TableProxy* table, sWORD field);  // retained
bool IsFieldLinkAutoWildChar(const VDBQ7TableProxy* table, sWORD field);
bool IsFieldLinkAutoCreate(const VDBQ7TableProxy* table, sWORD field);
bool IsFieldLinkAutoFill(const VDBQ7TableProxy* table, sWORD field);
bool GetFieldLinkDestination(const VDBQ7TableProxy* table, sWORD field, VDBQ7TableProxy** outTable, sWORD* outField);
bool GetFieldLinkChoiceField(const vkit::CDBQ7Relation* relation, VDBQ7TableProxy** outTable, sWORD* outField);
bool GetFieldLinkChoiceField(const VDBQ7TableProxy* table, sWORD field, VDBQ7TableProxy** outTable, sWORD* outField);

// --- comments: the styled ("rtf") and plain ("text") forms, read back in the styled form
bool GetTableComment(const VDBQ7TableProxy* table, vkit::VString& out);
bool GetFieldComment(const VDBQ7TableProxy* table, sWORD field, vkit::VString& out);
void SetTableComment(const VDBQ7TableProxy* table, const vkit::VString& styled, const vkit::VString& plain,
                     vkit::CDBQ7BaseContext* context);
void SetFieldComment(const VDBQ7TableProxy* table, sWORD field, const vkit::VString& styled, const vkit::VString& plain,
                     vkit::CDBQ7BaseContext* context);

}  // namespace q7
