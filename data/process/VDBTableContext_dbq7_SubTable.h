// The table context of a legacy subtable: the sub-records of the master table's current
// record seen as a table with a selection and a current record. The engine keeps the
// sub-records as records of the subtable's own table whose key relates them to the master
// record's subtable field; the context finds them there (in record-number order, which
// gives each its 0-based sub-record number) and keeps the selection of the current master
// record, all of them again each time the master's current record changes.
#pragma once

#include <vector>

#include "data/process/VDBTableContext_dbq7.h"

namespace q7 {

class VDBTableContext_dbq7_SubTable : public VDBTableContext_dbq7 {
 public:
  // master: the master table's context, which keeps this one in its list and outlives it.
  VDBTableContext_dbq7_SubTable(VDBBaseContext_dbq7* base, VDBQ7TableProxy* subProxy, VDBTableContext_dbq7_Table* master,
                                sWORD masterField);
  ~VDBTableContext_dbq7_SubTable() override;

  sLONG CountRecords() const override;
  sLONG CountSelectedRecords() const override;
  uint32_t GetSelectionStamp() const override;
  void AllRecords(uint32_t mode) override;
  bool GotoSelectedRecord(sLONG index, uint32_t mode) override;
  bool GotoRecord(sLONG number, uint32_t mode) override;
  bool EndSelection() const override;
  bool NextRecordAfterEndSelection() override { return UnloadCurrentRecord(false); }
  bool DeleteSelectedRecord(sLONG index, uint32_t mode) override;
  bool DeleteCurrentRecord(uint32_t mode) override;
  bool AddNewRecordToSelection() override;
  bool IsSubTable() const override { return true; }
  void ExcludeFromAutoLinkActivation() override {}
  void IncludeInAutoLinkActivation() override {}
  bool IsExcludedFromAutoLinkActivation() const override { return false; }
  bool QueryByFormula(VDBLanguageContext* language, FormulaHandle formula, sLONG count, const champvar* params,
                      const VQuerySettings& settings) override;
  bool ApplyFormula(VDBLanguageContext* language, FormulaHandle formula) override;
  bool SortCurrentSelection(const VSortLines& lines) override;
  bool ComputeStatisticsOnSelection(sWORD field, EStatisticalFunction function, vkit::CDBQ7Selection* selection,
                                    champvar& result, const vkit::VString* attributePath = nullptr) override;

  // The master's current record changed: the selection is every sub-record of the new one,
  // none is loaded, and the position tells whether there is one to go to.
  void MasterRecordChanged();
  // The master is going away (its base context releases both).
  void ForgetMaster() { fMaster = nullptr; }

 private:
  // The record numbers of every sub-record of the master's current record; false without
  // a master record or a subtable value there.
  bool _AllSubRecords(std::vector<sLONG>& out) const;
  // Loads a sub-record (for writing unless read-only) and makes it current at the position.
  bool _Load(sLONG recordNumber, int64_t position);

  VDBTableContext_dbq7_Table* fMaster;
  sWORD fMasterField;
  sWORD fKeyField = 0;                 // the subtable table's field that relates to the master
  std::vector<sLONG> fSelected;        // record numbers of the selected sub-records, in order
  uint16_t fSelectionStamp = 0;
};

}  // namespace q7
