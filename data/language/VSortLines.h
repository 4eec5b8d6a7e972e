// The description of a sort: an ordered list of criteria, each a field (with an attribute
// path inside an object field) or a formula, each ascending or descending. Positions are
// 1-based. An item owns its formula: copies duplicate it.
#pragma once

#include <vector>

#include "data/VDBQ7TableProxy.h"
#include "language/code/tokens/TokenFormula.h"

namespace q7 {

class VQ7Database;

class VSortLines : public vkit::VObject {
 public:
  struct VSortItem {
    VSortItem() = default;
    VSortItem(const VSortItem& other);
    VSortItem& operator=(const VSortItem& other);
    ~VSortItem();

    vkit::VString fDatabaseID;   // a formula's database (empty for a field)
    FormulaHandle fFormula = nullptr;
    VDBQ7TableProxy* fTable = nullptr;
    vkit::VString fAttributePath;
    sWORD fField = 0;
    bool fAscending = true;
  };

  // False (nothing added) without table or field, or for a field that cannot be sorted on
  // (pictures, subtables, BLOBs). A position below 1 or past the end appends.
  bool AddField(VDBQ7TableProxy* table, sWORD field, bool ascending, sLONG insertPosition);
  bool AddField(VDBQ7TableProxy* table, sWORD field, bool ascending, const vkit::VString& attributePath,
                sLONG insertPosition);
  // Takes the formula in every case; a formula of one field becomes a field criterion.
  bool AddFormula(VQ7Database* database, FormulaHandle formula, bool ascending, sLONG insertPosition);
  bool HasFormula() const;
  // Out of range: every output empty or zero. Always true.
  bool GetNth(sLONG n, VDBQ7TableProxy** outTable, sWORD* outField, FormulaHandle* outFormula, bool* outAscending,
              vkit::VString* outDatabaseID, vkit::VString* outAttributePath = nullptr) const;
  // A new formula owned by the caller: a field criterion as a one-field formula.
  bool GetNthFormula(sLONG n, VQ7Database** outDatabase, FormulaHandle* outFormula) const;
  bool SetNthFormula(sLONG n, VQ7Database* database, FormulaHandle formula);
  bool GetNthAscending(sLONG n, bool* outAscending) const;
  bool SetNthAscending(sLONG n, bool ascending);
  void SetLastOrder(bool ascending);
  void DeleteNth(sLONG n);
  void Kill() { fItems.clear(); }
  bool AllFromSameTable(const VDBQ7TableProxy* table) const;
  sLONG FindField(const VDBQ7TableProxy* table, sWORD field) const;  // -1 when none
  sLONG GetCount() const { return sLONG(fItems.size()); }

 private:
  void _Insert(VSortItem&& item, sLONG insertPosition);
  std::vector<VSortItem> fItems;
};

// A formula made of exactly one field token that names a field: its table and field.
bool _GetFieldFromFormula(FormulaHandle formula, VDBQ7TableProxy** outTable, sWORD* outField);

// Resolves a field token of tokenized code (level at offset 6, subfield at 8): false for a
// level above 1, no table, a level on a field that is no subtable field, or a subfield out
// of its subtable; the outputs are written in every case.
bool GetCritHandle(const champoper& token, VDBQ7TableProxy* contextTable, VDBQ7TableProxy** outTable, sWORD* outField);

}  // namespace q7
