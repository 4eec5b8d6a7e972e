// A set of values given by the program for "field is one of these values" queries
// (signatures 'dsvv' and 'dscv'), sorted ascending.
#pragma once

#include "platform/bedrock/errors/VError.h"
#include "platform/dbq7/DBQ7FieldValue.h"

namespace vkit {

class VStream;

class DBQ7ArrayOfValues {
 public:
  virtual void Retain() = 0;
  virtual void Release() = 0;
  virtual bool Find(const DBQ7FieldValue& value) = 0;
  virtual bool FindWithDataPtr(const void* data) = 0;
  virtual const void* GetFirstPtr() = 0;
  virtual sLONG Count() = 0;
  // The n-th value (1-based), so that the engine can hand the values to SQL as parameters.
  virtual bool GetNthValue(sLONG n, DBQ7FieldValue& out) = 0;
  virtual VError PutInto(VStream* stream) = 0;
  virtual OsType GetSignature() = 0;
  virtual bool IsAllNull() = 0;
  virtual bool AtLeastOneNull() = 0;
  virtual bool CanBeUsedWithIndex() = 0;

 protected:
  virtual ~DBQ7ArrayOfValues() = default;
};

}  // namespace vkit
