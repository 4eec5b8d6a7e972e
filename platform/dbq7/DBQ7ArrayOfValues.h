// A set of values given by the program for "field is one of these values" queries
// (signatures 'dsvv' and 'dscv'), sorted ascending.
#pragma once

#include "platform/bedrock/errors/VError.h"
#include "platform/dbq7/DBQ7Values.h"

namespace vkit {

class VStream;

class DBQ7ArrayOfValues {
 public:
  virtual void Retain() = 0;
  virtual void Release() = 0;
  virtual bool Find(const VValueSingle& value) = 0;
  virtual bool FindWithDataPtr(const void* data) = 0;
  virtual const void* GetFirstPtr() = 0;
  virtual sLONG Count() = 0;
  // The n-th value (1-based, borrowed; nullptr outside the array), so that the engine can
  // hand the values to SQL as parameters.
  virtual const VValueSingle* GetNthValue(sLONG n) = 0;
  virtual VError PutInto(VStream* stream) = 0;
  virtual OsType GetSignature() = 0;
  virtual bool IsAllNull() = 0;
  virtual bool AtLeastOneNull() = 0;
  virtual bool CanBeUsedWithIndex() = 0;

 protected:
  virtual ~DBQ7ArrayOfValues() = default;
};

}  // namespace vkit
