// Columns of values that the engine fills from a selection or reads into a selection
// (language arrays on the program's side). Rows and columns count from 1.
#pragma once

#include "platform/bedrock/errors/VError.h"
#include "platform/dbq7/DBQ7Values.h"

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
  virtual VError SetNthElement(sLONG row, sLONG column, const VValueSingle& value) = 0;
  // A new value for the element (the caller owns it).
  virtual VError GetNthElement(sLONG row, sLONG column, VValueSinglePtr& outValue) = 0;
  virtual VError AddOneElement(sLONG column, const VValueSingle& value) = 0;
  virtual OsType GetSignature() = 0;
  virtual VError PutInto(VStream* stream) = 0;

 protected:
  virtual ~DBQ7CollectionManager() = default;
};

}  // namespace vkit
