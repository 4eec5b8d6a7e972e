// The storage of array cells: the header, inserting and deleting runs of elements
// (releasing what deleted elements own), trimming the block to the count, and one text
// element as a string. Positions are element numbers: 0 is the extra element, 1 to n
// the language's elements.
#pragma once

#include "language/values/cell/ChampVar.h"
#include "language/values/cell/DataSourceError.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

bool GetArrayInfo(const champvar& cv, sLONG& outCount, sLONG& outCurrent);
sLONG GetArrayCurrentIndex(const champvar& cv);
void SetArrayCurrentIndex(champvar& cv, sLONG number);
// The element count for the array kinds (and 29); 0 for every other kind.
sLONG GetArraySize(const champvar& cv);

// Inserts count zero elements before position (appends past the end).
int InsertArrayElems(champvar& cv, sLONG position, sLONG count);
// Deletes up to count elements from first on (never element 0).
int DeleteArrayElems(champvar& cv, sLONG first, sLONG count);
// Makes the block exactly as large as the n + 1 elements need.
void ShrinkArrayHandleToNbElements(champvar& cv);

int GetStringFromArray(const champvar& cv, sLONG index, vkit::VString& outString);
bool SetStringInArray(champvar& cv, sLONG index, const vkit::VString& text);

}  // namespace q7
