// The registry of the program's makers of formulas and arrays of values.
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Manager.h"
#include "platform/dbq7/DBQ7ArrayOfValues.h"
#include "platform/dbq7/DBQ7Errors.h"
#include "platform/dbq7/DBQ7LanguageExpression.h"

namespace vkit {

DBQ7LanguageExpressionCreator CDBQ7Manager::RegisterLanguageExpressionCreator(DBQ7LanguageExpressionCreator creator) {
  std::lock_guard<std::mutex> lock(fCreatorsMutex);
  DBQ7LanguageExpressionCreator old = fExpressionCreator;
  fExpressionCreator = creator;
  return old;
}

DBQ7ArrayOfValuesCreator CDBQ7Manager::RegisterArrayOfValuesCreator(OsType signature, DBQ7ArrayOfValuesCreator creator) {
  std::lock_guard<std::mutex> lock(fCreatorsMutex);
  auto it = fArrayCreators.find(signature);
  DBQ7ArrayOfValuesCreator old = it == fArrayCreators.end() ? nullptr : it->second;
  if (creator) fArrayCreators[signature] = creator;
  else if (it != fArrayCreators.end()) fArrayCreators.erase(it);
  return old;
}

namespace {

template <class T, class Make>
T* Create(bool found, VError* outErr, Make&& make) {
  if (outErr) *outErr = VE_OK;
  if (!found) {
    VError err = ThrowError(VE_DBQ7_INVALID_ARGUMENT, VString("no maker registered"));
    if (outErr) *outErr = err;
    return nullptr;
  }
  T* out = nullptr;
  VError err = make(out);
  if (err == VE_OK && !out) err = VE_DBQ7_BAD_STREAM;
  if (err != VE_OK) {
    // The maker's own object is not kept when it also reported an error.
    if (out) out->Release();
    err = ThrowError(err);
    if (outErr) *outErr = err;
    return nullptr;
  }
  return out;
}

}  // namespace

DBQ7LanguageExpression* CDBQ7Manager::CreateLanguageExpression(VStream* stream, CDBQ7BaseContext* context, VError* outErr) {
  DBQ7LanguageExpressionCreator creator;
  {
    std::lock_guard<std::mutex> lock(fCreatorsMutex);
    creator = fExpressionCreator;
  }
  return Create<DBQ7LanguageExpression>(creator && stream, outErr, [&](DBQ7LanguageExpression*& out) {
    return creator(stream, context, out);
  });
}

DBQ7ArrayOfValues* CDBQ7Manager::CreateArrayOfValues(OsType signature, VStream* stream, VError* outErr) {
  DBQ7ArrayOfValuesCreator creator = nullptr;
  {
    std::lock_guard<std::mutex> lock(fCreatorsMutex);
    auto it = fArrayCreators.find(signature);
    if (it != fArrayCreators.end()) creator = it->second;
  }
  return Create<DBQ7ArrayOfValues>(creator && stream, outErr, [&](DBQ7ArrayOfValues*& out) {
    return creator(signature, stream, out);
  });
}

}  // namespace vkit
