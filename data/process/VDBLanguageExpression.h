// A formula of the language handed to the engine, which evaluates it once per record (the
// formula criteria of queries and the formula criteria of sorts). The engine calls it in
// the process that runs the query or sort: the expression finds that process's language
// context through the engine context, makes the record current in its table there (the
// previous current record comes back afterwards), activates the automatic relations the
// formula may need and runs the formula.
#pragma once

#include <atomic>
#include <vector>

#include "language/code/tokens/TokenFormula.h"
#include "platform/bedrock/text/VString.h"
#include "platform/dbq7/DBQ7LanguageExpression.h"

namespace q7 {

class VDBLanguageExpression : public vkit::DBQ7LanguageExpression {
 public:
  // The formula is copied. With parameters, cells[0..count] are copied: $1 to $count are
  // cells 1 to count (cell 0 is the result's).
  VDBLanguageExpression(const vkit::VString& databaseID, FormulaHandle formula, sLONG count = -1,
                        const champvar* cells = nullptr);
  VDBLanguageExpression(const VDBLanguageExpression&) = delete;
  VDBLanguageExpression& operator=(const VDBLanguageExpression&) = delete;

  void Retain() override { fRefs.fetch_add(1); }
  void Release() override {
    if (fRefs.fetch_sub(1) == 1) delete this;
  }
  // The formula's value as a toolbox value; none when it has none (a language error of the
  // formula is returned as the language's error code).
  vkit::VError Execute(vkit::CDBQ7BaseContext* context, vkit::CDBQ7Record* record, vkit::VValueSinglePtr& outResult) override;
  // True only for a Boolean true result.
  vkit::VError ExecuteForQuery(vkit::CDBQ7BaseContext* context, vkit::CDBQ7Record* record, bool& outResult) override;
  void GetDescription(vkit::VString& outText) override;
  // Expressions travel to no other engine yet: every formula is refused as not writable.
  vkit::VError PutInto(vkit::VStream* stream) override;
  void ResetSelectionsAndRecords(vkit::CDBQ7BaseContext* context) override {}

  FormulaHandle GetFormula() const { return fFormula; }
  const vkit::VString& GetDatabaseID() const { return fDatabaseID; }

 private:
  ~VDBLanguageExpression() override;
  // Runs the formula for the record into result (undefined first); false when the record
  // belongs to no process of this engine context (nothing is evaluated).
  bool _Evaluate(vkit::CDBQ7BaseContext* context, vkit::CDBQ7Record* record, champvar& result, vkit::VError& outError);
  void _AnalyseRelations(class VDBTableContext* table);

  FormulaHandle fFormula = nullptr;
  std::vector<champvar> fParams;  // cells 0..n, owned; empty without parameters
  vkit::VString fDatabaseID;
  bool fRelationsAnalysed = false;
  bool fManyToOne = false;
  bool fOneToMany = false;
  std::atomic<int32_t> fRefs{1};
};

}  // namespace q7
