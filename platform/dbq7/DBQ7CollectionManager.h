// Columns of values that the engine fills from a selection or reads into a selection
// (language arrays on the program's side). Rows and columns count from 1.
#pragma once

#include "platform/bedrock/errors/VError.h"
#include "platform/dbq7/DBQ7FieldValue.h"

namespace vkit {

class CDBQ7Field;
class VStream;

class DBQ7CollectionManager {
 public:
  virtual void Retain() = 0;
  virtual void Release() = 0;
  virtual VError SetCollectionSize(sLONG size, bool clearValues = true) = 0;
  virtual sLONG GetCollectionSize() = 0;
  virtual sLONG GetNumberOfColumns() = 0;
  virtual bool AcceptRawData() = 0;
  virtual CDBQ7Field* GetColumnRef(sLONG column) = 0;
  virtual VError SetNthElement(sLONG row, sLONG column, const DBQ7FieldValue& value) = 0;
  virtual VError GetNthElement(sLONG row, sLONG column, DBQ7FieldValue& outValue) = 0;
  virtual VError AddOneElement(sLONG column, const DBQ7FieldValue& value) = 0;
  virtual OsType GetSignature() = 0;
  virtual VError PutInto(VStream* stream) = 0;

 protected:
  virtual ~DBQ7CollectionManager() = default;
};

}  // namespace vkit
