#include "data/commands/StructureCommands.h"

#include <atomic>
#include <vector>

#include "data/TableFunctions.h"
#include "data/TableProxies.h"
#include "data/VDBQ7TableProxy.h"
#include "data/VVirtualStructure.h"
#include "language/code/parser/CParser.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/ArrayArguments.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/arguments/TableArguments.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Relation.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr sWORD kErrNoSuchPointer = 17;
constexpr sWORD kErrBadIdentifier = 36;
constexpr sWORD kErrBadNumber = 53;
constexpr sWORD kErrArraySizes = 74;
constexpr sLONG kMaxNumber = 32767;
constexpr sLONG kMaxChoiceListName = 255;

std::atomic<ChoiceListNameFinder> sChoiceListNameFinder{nullptr};

// A table number from 1 to the last table, with a proxy.
VDBQ7TableProxy* TableOfNumber(sLONG number) {
  return number >= 1 && number <= GetLastTableNo() ? GetCritHandle(sWORD(number)) : nullptr;
}

bool FieldExists(const VDBQ7TableProxy* table, sLONG field) {
  const critere* e = table && field >= 1 && field <= table->GetFieldCount() ? table->GetEntry(sWORD(field)) : nullptr;
  return e && e->fField;
}

// The table argument 1 designates: a number (as a 16-bit number), or the table owning
// what a pointer designates (a subtable gives its master table). Syntax error 53 for a
// bad number, 17 for a pointer that designates no table or field.
VDBQ7TableProxy* OwningTableParam(runtimeq7Link* link) {
  if (IsNumericalKind(GetParamKind(link, 1))) {
    VDBQ7TableProxy* table = TableOfNumber(GetShortParam(link, 1));
    if (!table) zsyntax(kErrBadNumber, link);
    return table;
  }
  VRefPtr<VQ7Pointer> pointer;
  GetPointerParam(link, 1, pointer);
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  if (!pointer || pointer->IsVariable() || !pointer->ResolveFieldPointer(&table, &field) || !table) {
    zsyntax(kErrNoSuchPointer, link);
    return nullptr;
  }
  return table->IsSubTableProxy() ? GetCritHandle(GetMasterTable(table)) : table;
}

bool IsValidTableNumber(sLONG number) {
  const VDBQ7TableProxy* table = number <= kMaxNumber ? TableOfNumber(number) : nullptr;
  return table && !table->IsTrashed();
}

// Writes each of the values to the arguments from n on, while arguments remain.
template <typename Write>
void WriteOutputs(runtimeq7Link* link, sLONG n, sLONG count, Write&& write) {
  for (sLONG i = 0; i < count && HasArgument(link, n + i); ++i) write(n + i, i);
}

bool IsIdentifier(const VString& name) {
  const CParser parser(false, nullptr, false, nullptr, CLex::kObjectSyntaxOfDatabase);
  return parser.ValidIdentifier(std::u16string_view(name.GetCPointer(), size_t(name.GetLength())));
}

// The pairs of a names array (argument n) and a numbers array (argument n + 1), checked by
// `valid`; nothing when the arrays do not fit or a pair fails (the error is raised).
template <typename Valid>
bool ReadTitlePairs(runtimeq7Link* link, sLONG n, Valid&& valid, std::vector<std::pair<VString, sLONG>>& out) {
  const champvar* names = GetArrayArgumentStorage(link, n);
  const champvar* numbers = GetArrayArgumentStorage(link, n + 1);
  if (!names || !numbers || !CompatibleKindAndReport(link, *names, kCV_Text) ||
      !CompatibleKindAndReport(link, *numbers, kCV_Long))
    return false;
  if (names->GetCount() != numbers->GetCount()) {
    zsyntax(kErrArraySizes, link);
    return false;
  }
  const bool checkNames = HasArgument(link, n + 2);
  for (sLONG i = 1; i <= names->GetCount(); ++i) {
    champvar cell;
    bool owned = false;
    VString name;
    if (GetArrayCVElem(*names, i, -1, cell, owned) == 0) CVToString(cell, name);
    if (owned) DisposeCV(cell);
    const sLONG number = sLONG(GetRealFromArray(*numbers, i));
    if (!valid(number)) {
      zsyntax(kErrBadNumber, link);
      return false;
    }
    if (checkNames && !IsIdentifier(name)) {
      zsyntax(kErrBadIdentifier, link);
      return false;
    }
    out.emplace_back(name, number);
  }
  return true;
}

// Resets the arrays of arguments n and n + 1 to empty text and long integer arrays.
bool ResetTitleArrays(runtimeq7Link* link, sLONG n, champvar** outNames, champvar** outNumbers) {
  *outNames = GetArrayArgumentStorage(link, n);
  *outNumbers = GetArrayArgumentStorage(link, n + 1);
  return *outNames && *outNumbers && ResizeArrayForKindAndReport(**outNames, link, 0, kCV_ArrayUnicode, 0, true) &&
         ResizeArrayForKindAndReport(**outNumbers, link, 0, kCV_ArrayLong, 0, true);
}

}  // namespace

void SetChoiceListNameFinder(ChoiceListNameFinder finder) { sChoiceListNameFinder.store(finder); }

void do_countfiles(runtimeq7Link* link) { returnLong(link, GetLastTableNo()); }

void do_file(runtimeq7Link* link) {
  const bool byNumber = IsNumericalKind(GetParamKind(link, 1));
  VDBQ7TableProxy* table = OwningTableParam(link);
  if (!table) return;
  switch (link->fCommand) {
    case 252:
      if (byNumber) returnTablePointer(link, table);
      else returnLong(link, table->GetTableNo());
      return;
    case 255: return returnLong(link, table->GetFieldCount());
    default: {
      VString name;
      table->GetName(name);
      return returnString(link, name);
    }
  }
}

void do_field(runtimeq7Link* link) {
  if (!IsNumericalKind(GetParamKind(link, 1))) {
    VRefPtr<VQ7Pointer> pointer;
    GetPointerParam(link, 1, pointer);
    VDBQ7TableProxy* table = nullptr;
    sWORD field = 0;
    // An unset or unresolvable pointer gives an empty text for both commands.
    if (!pointer || pointer->IsVariable() || !pointer->ResolveFieldPointer(&table, &field) || !table)
      return returnString(link, VString());
    if (link->fCommand == 253) return returnLong(link, field);
    VString name;
    table->GetFieldName(field, name);
    return returnString(link, name);
  }
  VDBQ7TableProxy* table = TableOfNumber(GetShortParam(link, 1));
  sWORD field = GetShortParam(link, 2);
  if (!table || field < 1 || field > table->GetFieldCount()) return zsyntax(kErrBadNumber, link);
  if (HasArgument(link, 3)) {
    VDBQ7TableProxy* sub = table->IsFieldSubTable(field) ? table->GetSubTable(field) : nullptr;
    field = GetShortParam(link, 3);
    if (!sub || !FieldExists(sub, field)) return zsyntax(kErrBadNumber, link);
    table = sub;
  }
  if (link->fCommand == 253) return returnFieldPointer(link, table, field);
  VString name;
  table->GetFieldName(field, name);
  returnString(link, name);
}

void do_fieldattribute(runtimeq7Link* link) {
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  const sLONG n = ParseFieldByRefParam(link, 1, &table, &field);
  if (table && table->IsSubTableProxy() && n == 2) table = nullptr;
  if (!table) field = 0;
  sWORD length = 0;
  const uint8_t code = GetFieldKind(table, field, &length);
  WriteOutputs(link, n, 5, [&](sLONG arg, sLONG i) {
    switch (i) {
      case 0: SetLongParam(link, arg, code); break;
      case 1: SetLongParam(link, arg, sWORD(length)); break;
      case 2: SetBoolParam(link, arg, table && IsFieldIndexedOrPending(table, field)); break;
      case 3: SetBoolParam(link, arg, table && IsFieldUnique(table, field)); break;
      default: SetBoolParam(link, arg, table && FieldExists(table, field) && !IsFieldVisible(table, field)); break;
    }
  });
}

void do_getfieldentryattr(runtimeq7Link* link) {
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  const sLONG n = ParseFieldByRefParam(link, 1, &table, &field);
  const bool exists = FieldExists(table, field);
  WriteOutputs(link, n, 4, [&](sLONG arg, sLONG i) {
    switch (i) {
      case 0: {
        VString name;
        sLONG list = 0;
        if (exists && IsFieldEnumerated(table, field, &list))
          if (ChoiceListNameFinder finder = sChoiceListNameFinder.load()) finder(list, name);
        if (name.GetLength() > kMaxChoiceListName) name.Truncate(kMaxChoiceListName);
        SetStringParam(link, arg, name);
        break;
      }
      case 1: SetBoolParam(link, arg, exists && IsFieldMandatory(table, field)); break;
      case 2: SetBoolParam(link, arg, exists && !IsFieldEnterable(table, field)); break;
      default: SetBoolParam(link, arg, exists && !IsFieldModifiable(table, field)); break;
    }
  });
}

void do_getfieldrelattr(runtimeq7Link* link) {
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  const sLONG n = ParseFieldByRefParam(link, 1, &table, &field);
  if (!table || field < 1) return;
  VRefPtr<CDBQ7Relation> relation = AdoptRef(RetainManyToOneDBQ7Relation(table, field));
  VDBQ7TableProxy* choiceTable = nullptr;
  sWORD choice = 0;
  if (relation) GetFieldLinkChoiceField(relation.Get(), &choiceTable, &choice);
  WriteOutputs(link, n, 5, [&](sLONG arg, sLONG i) {
    switch (i) {
      case 0: SetLongParam(link, arg, relation ? relation->GetDestTable() : 0); break;
      case 1: SetLongParam(link, arg, relation ? relation->GetDestField() : 0); break;
      case 2: SetLongParam(link, arg, choice); break;
      case 3: SetBoolParam(link, arg, relation && relation->IsAutoLoadNto1()); break;
      default: SetBoolParam(link, arg, relation && relation->IsAutoLoad1toN()); break;
    }
  });
}

void do_gettableproperties(runtimeq7Link* link) {
  VDBQ7TableProxy* table = nullptr;
  const sLONG n = ParseTableByRefParam(link, 1, &table);
  if (!table) return;
  const bool flags[] = {!table->IsVisible(), table->HasTriggerOnSavingNew(), table->HasTriggerOnSavingExisting(),
                        table->HasTriggerOnDeleting(), table->HasTriggerOnLoading()};
  WriteOutputs(link, n, 5, [&](sLONG arg, sLONG i) { SetBoolParam(link, arg, flags[i]); });
}

void do_IsTableNumberValid(runtimeq7Link* link) { returnBool(link, IsValidTableNumber(GetLongParam(link, 1))); }

void do_IsFieldNumberValid(runtimeq7Link* link) {
  VDBQ7TableProxy* table = nullptr;
  if (IsNumericalKind(GetParamKind(link, 1))) {
    const sLONG number = GetLongParam(link, 1);
    table = IsValidTableNumber(number) ? GetCritHandle(sWORD(number)) : nullptr;
  } else {
    VRefPtr<VQ7Pointer> pointer;
    GetPointerParam(link, 1, pointer);
    sWORD ignored = 0;
    if (pointer && !pointer->IsVariable() && pointer->ResolveFieldPointer(&table, &ignored) && table &&
        table->IsSubTableProxy())
      table = GetCritHandle(GetMasterTable(table));
    if (table && table->IsTrashed()) table = nullptr;
  }
  const sLONG field = GetLongParam(link, 2);
  returnBool(link, table && field <= kMaxNumber && FieldExists(table, field));
}

void do_setfiletitles(runtimeq7Link* link) {
  std::vector<std::pair<VString, sLONG>> pairs;
  if (!ReadTitlePairs(link, 1, [](sLONG n) { return TableOfNumber(n) != nullptr; }, pairs)) return;
  std::vector<StVirtualTable> tables;
  for (const auto& [name, number] : pairs) tables.push_back(StVirtualTable{name, TableOfNumber(number)});
  if (VVirtualStructure* display = GetVirtualStructure(false)) display->SetVirtualTables(tables);
  if (HasArgument(link, 3))
    if (VVirtualStructure* code = GetVirtualStructure(true)) code->SetVirtualTables(tables);
}

void do_getfiletitles(runtimeq7Link* link) {
  champvar* names = nullptr;
  champvar* numbers = nullptr;
  if (!ResetTitleArrays(link, 1, &names, &numbers)) return SetOKVariable(link, false);
  for (VVirtualTableIterator it(GetVirtualStructure(HasArgument(link, 3))); it; ++it) {
    VDBQ7TableProxy* table = it.GetTable();
    if (!table->IsVisible() || table->IsTrashed()) continue;
    VString name;
    it.GetTableName(name);
    AddStringToArray(*names, name);
    AddLongToArray(*numbers, table->GetTableNo());
  }
  SetOKVariable(link, true);
}

void do_setfieldtitles(runtimeq7Link* link) {
  VDBQ7TableProxy* table = nullptr;
  if (!GetTableOrSubTableParam(link, 1, &table, true) || !table) return;
  std::vector<std::pair<VString, sLONG>> pairs;
  if (!ReadTitlePairs(link, 2, [table](sLONG n) { return FieldExists(table, n); }, pairs)) return;
  VRefPtr<VectorOfStVirtualField> fields = AdoptRef(new VectorOfStVirtualField);
  for (const auto& [name, number] : pairs) fields->push_back(StVirtualField{name, sWORD(number)});
  if (VVirtualStructure* display = GetVirtualStructure(false)) display->SetVirtualFields(table, fields.Get());
  if (HasArgument(link, 4))
    if (VVirtualStructure* code = GetVirtualStructure(true)) code->SetVirtualFields(table, fields.Get());
}

void do_getfieldtitles(runtimeq7Link* link) {
  VDBQ7TableProxy* table = nullptr;
  champvar* names = nullptr;
  champvar* numbers = nullptr;
  if (!GetTableOrSubTableParam(link, 1, &table, false) || !table || !ResetTitleArrays(link, 2, &names, &numbers))
    return SetOKVariable(link, false);
  for (VVirtualFieldIterator it(table, GetVirtualStructure(HasArgument(link, 4))); it; ++it) {
    if (!IsFieldVisible(table, it.GetField())) continue;
    VString name;
    it.GetFieldName(name);
    AddStringToArray(*names, name);
    AddLongToArray(*numbers, it.GetField());
  }
  SetOKVariable(link, true);
}

void do_IsDatabaseLocked(runtimeq7Link* link) {
  const VDBQ7TableProxyList* tables = GetApplicationTables();
  const CDBQ7Base* base = tables ? tables->GetBase() : nullptr;
  returnBool(link, !base || !base->IsDataOpen() || base->IsReadOnly());
}

}  // namespace q7
