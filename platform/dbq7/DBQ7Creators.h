// Makers that the program registers with the engine, so that the engine can rebuild the
// program's objects (formulas of queries and sorts, arrays of values) from their stream
// forms (PutInto), as when a query or a sort is handed over in a stream.
#pragma once

#include "platform/bedrock/errors/VError.h"

namespace vkit {

class CDBQ7BaseContext;
class DBQ7ArrayOfValues;
class DBQ7LanguageExpression;
class VStream;

// Reads a formula written by DBQ7LanguageExpression::PutInto; gives it with one reference.
using DBQ7LanguageExpressionCreator = VError (*)(VStream* stream, CDBQ7BaseContext* context,
                                                 DBQ7LanguageExpression*& outExpression);
// Reads an array of values of a signature ('dsvv', 'dscv') written by its PutInto.
using DBQ7ArrayOfValuesCreator = VError (*)(OsType signature, VStream* stream, DBQ7ArrayOfValues*& outArray);

}  // namespace vkit
