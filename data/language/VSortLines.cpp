#include "data/language/VSortLines.h"

#include "data/TableProxies.h"
#include "database/VQ7Database.h"
#include "language/code/tokens/TokenKinds.h"
#include "language/code/tokens/VQ7FormulaBuilder.h"
#include "language/code/tokens/VQ7TokenIterator.h"

namespace q7 {

using namespace vkit;

namespace {

// The database's identity as kept in a criterion (its name: databases have no other ID yet).
VString DatabaseID(VQ7Database* database) {
  VString id;
  if (database) database->GetName(id, false);
  return id;
}

VQ7Database* DatabaseFromID(const VString& id) {
  VQ7Database* app = GetApplicationDatabase();
  return app && DatabaseID(app) == id ? app : nullptr;
}

bool IsEmptyFormula(FormulaHandle formula) { return !VQ7TokenIterator(formula).IsValid(); }

}  // namespace

VSortLines::VSortItem::VSortItem(const VSortItem& o)
    : fDatabaseID(o.fDatabaseID), fFormula(o.fFormula ? DuplicateFormula(o.fFormula) : nullptr), fTable(o.fTable),
      fAttributePath(o.fAttributePath), fField(o.fField), fAscending(o.fAscending) {}

VSortLines::VSortItem& VSortLines::VSortItem::operator=(const VSortItem& o) {
  if (this == &o) return *this;
  if (fFormula != o.fFormula) {
    DisposeFormula(fFormula);
    fFormula = o.fFormula ? DuplicateFormula(o.fFormula) : nullptr;
  }
  fDatabaseID = o.fDatabaseID;
  fTable = o.fTable;
  fAttributePath = o.fAttributePath;
  fField = o.fField;
  fAscending = o.fAscending;
  return *this;
}

VSortLines::VSortItem::~VSortItem() { DisposeFormula(fFormula); }

void VSortLines::_Insert(VSortItem&& item, sLONG insertPosition) {
  if (insertPosition < 1 || insertPosition > GetCount()) fItems.push_back(std::move(item));
  else fItems.insert(fItems.begin() + (insertPosition - 1), std::move(item));
}

bool VSortLines::AddField(VDBQ7TableProxy* table, sWORD field, bool ascending, sLONG insertPosition) {
  return AddField(table, field, ascending, VString(), insertPosition);
}

bool VSortLines::AddField(VDBQ7TableProxy* table, sWORD field, bool ascending, const VString& attributePath,
                          sLONG insertPosition) {
  if (!table || field == 0) return false;
  switch (GetFieldKind(table, field)) {
    case kFieldPicture: case kFieldPictureValue: case kFieldSubTable: case kFieldBlob: return false;
    default: break;
  }
  VSortItem item;
  item.fTable = table;
  item.fField = field;
  item.fAscending = ascending;
  item.fAttributePath = attributePath;
  _Insert(std::move(item), insertPosition);
  return true;
}

bool VSortLines::AddFormula(VQ7Database* database, FormulaHandle formula, bool ascending, sLONG insertPosition) {
  if (!formula) return false;
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  if (_GetFieldFromFormula(formula, &table, &field)) {
    DisposeFormula(formula);
    return AddField(table, field, ascending, insertPosition);
  }
  if (IsEmptyFormula(formula)) {
    DisposeFormula(formula);
    return false;
  }
  VSortItem item;
  item.fDatabaseID = DatabaseID(database);
  item.fFormula = formula;  // owned from here
  item.fAscending = ascending;
  _Insert(std::move(item), insertPosition);
  return true;
}

bool VSortLines::HasFormula() const {
  for (const VSortItem& item : fItems)
    if (item.fFormula) return true;
  return false;
}

bool VSortLines::GetNth(sLONG n, VDBQ7TableProxy** outTable, sWORD* outField, FormulaHandle* outFormula,
                        bool* outAscending, VString* outDatabaseID, VString* outAttributePath) const {
  const VSortItem* item = n >= 1 && n <= GetCount() ? &fItems[size_t(n - 1)] : nullptr;
  const bool isField = item && !item->fFormula;
  if (outTable) *outTable = isField ? item->fTable : nullptr;
  if (outField) *outField = isField ? item->fField : 0;
  if (outFormula) *outFormula = item ? item->fFormula : nullptr;
  if (outAscending) *outAscending = item ? item->fAscending : false;
  if (outDatabaseID) *outDatabaseID = item && !isField ? item->fDatabaseID : VString();
  if (outAttributePath) *outAttributePath = isField ? item->fAttributePath : VString();
  return true;
}

bool VSortLines::GetNthFormula(sLONG n, VQ7Database** outDatabase, FormulaHandle* outFormula) const {
  *outDatabase = nullptr;
  *outFormula = nullptr;
  if (n < 1 || n > GetCount()) return false;
  const VSortItem& item = fItems[size_t(n - 1)];
  if (!item.fFormula) {
    VQ7FormulaBuilder builder;
    builder.PutField(GetMasterTable(item.fTable), item.fField);
    *outFormula = builder.Create();
    *outDatabase = GetApplicationDatabase();
    return *outFormula != nullptr;
  }
  *outFormula = DuplicateFormula(item.fFormula);
  if (!*outFormula) return false;
  *outDatabase = DatabaseFromID(item.fDatabaseID);
  return true;
}

bool VSortLines::SetNthFormula(sLONG n, VQ7Database* database, FormulaHandle formula) {
  if (!formula) return false;
  if (n < 1 || n > GetCount() || IsEmptyFormula(formula)) {
    DisposeFormula(formula);
    return false;
  }
  VSortItem& item = fItems[size_t(n - 1)];
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  if (_GetFieldFromFormula(formula, &table, &field)) {
    DisposeFormula(item.fFormula);
    DisposeFormula(formula);
    item.fDatabaseID.Clear();
    item.fTable = table;
    item.fField = field;
    item.fAttributePath.Clear();
    return true;
  }
  if (item.fFormula != formula) DisposeFormula(item.fFormula);
  item.fFormula = formula;
  item.fTable = nullptr;
  item.fField = 0;
  item.fAttributePath.Clear();
  item.fDatabaseID = DatabaseID(database);
  return true;
}

bool VSortLines::GetNthAscending(sLONG n, bool* outAscending) const {
  if (n < 1 || n > GetCount()) return false;
  if (outAscending) *outAscending = fItems[size_t(n - 1)].fAscending;
  return true;
}

bool VSortLines::SetNthAscending(sLONG n, bool ascending) {
  if (n < 1 || n > GetCount()) return false;
  fItems[size_t(n - 1)].fAscending = ascending;
  return true;
}

void VSortLines::SetLastOrder(bool ascending) {
  if (!fItems.empty()) fItems.back().fAscending = ascending;
}

void VSortLines::DeleteNth(sLONG n) {
  if (n >= 1 && n <= GetCount()) fItems.erase(fItems.begin() + (n - 1));
}

bool VSortLines::AllFromSameTable(const VDBQ7TableProxy* table) const {
  for (const VSortItem& item : fItems)
    if (item.fFormula || item.fTable != table) return false;
  return true;
}

sLONG VSortLines::FindField(const VDBQ7TableProxy* table, sWORD field) const {
  for (size_t i = 0; i < fItems.size(); ++i)
    if (!fItems[i].fFormula && fItems[i].fTable == table && fItems[i].fField == field) return sLONG(i + 1);
  return -1;
}

bool _GetFieldFromFormula(FormulaHandle formula, VDBQ7TableProxy** outTable, sWORD* outField) {
  VQ7TokenIterator it(formula);
  if (!it.IsValid() || it.GetToken().GetKind() != xcritere) return false;
  const champoper token = it.GetToken();
  ++it;
  if (it.IsValid()) return false;
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  if (!GetCritHandle(token, nullptr, &table, &field) || !table || field == 0) return false;
  *outTable = table;
  *outField = field;
  return true;
}

bool GetCritHandle(const champoper& token, VDBQ7TableProxy* contextTable, VDBQ7TableProxy** outTable, sWORD* outField) {
  *outTable = nullptr;
  *outField = 0;
  const sWORD field = token.Get<sWORD>(2);
  const sWORD tableNo = token.Get<sWORD>(4);
  const sWORD level = token.Get<sWORD>(6);
  if (level > 1) return false;
  VDBQ7TableProxy* table = tableNo != 0 ? GetCritHandle(tableNo) : contextTable;
  if (!table) return false;
  if (field != 0 && level > 0) {
    if (IsFieldSubTable(table, field)) {
      VDBQ7TableProxy* sub = table->GetSubTable(field);
      const sWORD subField = token.Get<sWORD>(8);
      *outTable = sub;
      *outField = subField;
      return sub && subField >= 1 && subField <= sub->GetFieldCount();
    }
    *outTable = table;
    *outField = field;
    return false;
  }
  *outTable = table;
  *outField = field;
  return true;
}

}  // namespace q7
