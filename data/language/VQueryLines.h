// The description of a query as the query commands build it: lines of field, comparison,
// value and conjunction, in order. Each line owns a copy of its value cell.
#pragma once

#include <vector>

#include "data/VDBQ7TableProxy.h"
#include "language/code/tokens/TokenFormula.h"
#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/values/VValue.h"

namespace q7 {

// Comparisons of query lines.
enum : uint8_t {
  kQueryNone = 0, kQueryEqual = 1, kQueryNotEqual = 2, kQueryGreater = 3, kQueryGreaterOrEqual = 4,
  kQueryLower = 5, kQueryLowerOrEqual = 6, kQueryContains = 7, kQueryNotContains = 8, kQueryKeyword = 10
};
// Conjunctions of query lines: how a line joins the lines before it.
enum : uint8_t { kQueryNoConjunction = 0, kQueryAnd = 1, kQueryOr = 2, kQueryExcept = 3 };

class VQueryLines : public vkit::VObject {
 public:
  struct LineDef {
    LineDef() = default;
    LineDef(const LineDef&) = delete;
    LineDef& operator=(const LineDef&) = delete;
    LineDef(LineDef&& other) noexcept;
    ~LineDef();

    VDBQ7TableProxy* fTable = nullptr;  // not owned: proxies live as long as their database
    sWORD fField = 0;
    uint8_t fComparison = kQueryNone;
    uint8_t fConjunction = kQueryNoConjunction;
    std::vector<vkit::VString> fAttributePath;  // inside an object field; empty otherwise
    champvar fValue;                            // owned; a null object means "null"
  };

  VQueryLines() = default;
  ~VQueryLines() override { Kill(); }
  VQueryLines(const VQueryLines&) = delete;
  VQueryLines& operator=(const VQueryLines&) = delete;

  // Appends a line holding a copy of the value and of the path; false when the value
  // could not be copied (nothing appended).
  bool Add(VDBQ7TableProxy* table, sWORD field, uint8_t comparison, uint8_t conjunction, const champvar& value,
           const std::vector<vkit::VString>* attributePath = nullptr);
  // Line n (from 1). The value becomes a new toolbox value owned by the caller, null when
  // the line compares with null (a null cell or a null object). False out of range, for
  // any other object, or when the value has no toolbox form.
  bool GetNth(sLONG n, VDBQ7TableProxy** outTable, sWORD* outField, uint8_t* outComparison, uint8_t* outConjunction,
              std::vector<vkit::VString>* outPath, vkit::VValueSingle** outValue) const;
  sLONG GetCount() const { return sLONG(fLines.size()); }
  // A description is lines or a formula, never both: adding a line frees the formula, and
  // a formula other than the current one empties the description and is owned from here.
  void SetFormula(FormulaHandle formula);
  FormulaHandle GetFormula() const { return fFormula; }
  // Frees the formula and every line's value and removes every line.
  void Kill() {
    fLines.clear();
    DisposeFormula(fFormula);
  }

 private:
  std::vector<LineDef> fLines;
  FormulaHandle fFormula = nullptr;
};

}  // namespace q7
