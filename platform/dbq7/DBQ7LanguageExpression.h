// A formula of the language that the engine evaluates once per record (formula criteria of
// queries, formula sort criteria). The program implements it; the engine only calls it.
#pragma once

#include "platform/bedrock/errors/VError.h"
#include "platform/dbq7/DBQ7Values.h"

namespace vkit {

class CDBQ7BaseContext;
class CDBQ7Record;
class VStream;

class DBQ7LanguageExpression {
 public:
  virtual void Retain() = 0;
  virtual void Release() = 0;
  // The formula's value for a record (sort criteria).
  virtual VError Execute(CDBQ7BaseContext* context, CDBQ7Record* record, VValueSinglePtr& outResult) = 0;
  // The formula's truth for a record (query criteria).
  virtual VError ExecuteForQuery(CDBQ7BaseContext* context, CDBQ7Record* record, bool& outResult) = 0;
  virtual void GetDescription(VString& outText) = 0;
  virtual VError PutInto(VStream* stream) = 0;
  // The engine is done with the records it handed over.
  virtual void ResetSelectionsAndRecords(CDBQ7BaseContext* context) = 0;

 protected:
  virtual ~DBQ7LanguageExpression() = default;
};

}  // namespace vkit
