#include "data/language/VQueryLines.h"

#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/ToolboxValues.h"

namespace q7 {

VQueryLines::LineDef::LineDef(LineDef&& other) noexcept
    : fTable(other.fTable),
      fField(other.fField),
      fComparison(other.fComparison),
      fConjunction(other.fConjunction),
      fAttributePath(std::move(other.fAttributePath)) {
  copy2cv(other.fValue, fValue);  // handed over: the other cell no longer owns it
  BuildEmptyCV(kCV_Undefined, 0, other.fValue);
}

VQueryLines::LineDef::~LineDef() { DisposeCV(fValue); }

bool VQueryLines::Add(VDBQ7TableProxy* table, sWORD field, uint8_t comparison, uint8_t conjunction,
                      const champvar& value, const std::vector<vkit::VString>* attributePath) {
  DisposeFormula(fFormula);
  LineDef line;
  BuildEmptyCV(kCV_Undefined, 0, line.fValue);
  if (!copycv(value, line.fValue)) return false;
  line.fTable = table;
  line.fField = field;
  line.fComparison = comparison;
  line.fConjunction = conjunction;
  if (attributePath) line.fAttributePath = *attributePath;
  fLines.push_back(std::move(line));
  return true;
}

bool VQueryLines::GetNth(sLONG n, VDBQ7TableProxy** outTable, sWORD* outField, uint8_t* outComparison,
                         uint8_t* outConjunction, std::vector<vkit::VString>* outPath,
                         vkit::VValueSingle** outValue) const {
  if (n < 1 || n > GetCount()) return false;
  const LineDef& line = fLines[size_t(n - 1)];
  vkit::VValueSingle* value = nullptr;
  if (line.fValue.fKind == kCV_Object) {
    if (line.fValue.GetObject()) return false;  // only the null object compares
  } else if (line.fValue.fKind != kCV_Null) {
    if (CVToVValue(line.fValue, &value) != 0 || !value) {
      delete value;
      return false;
    }
  }
  if (outTable) *outTable = line.fTable;
  if (outField) *outField = line.fField;
  if (outComparison) *outComparison = line.fComparison;
  if (outConjunction) *outConjunction = line.fConjunction;
  if (outPath) *outPath = line.fAttributePath;
  if (outValue) *outValue = value;
  else delete value;
  return true;
}

void VQueryLines::SetFormula(FormulaHandle formula) {
  if (formula == fFormula) return;
  Kill();
  fFormula = formula;
}

}  // namespace q7
