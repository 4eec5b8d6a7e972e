// Arrays: creation per kind, growth, the element movers, element access with kind
// adjustment, resizing, the typed array functions, and the bytes of BLOB cells.
#pragma once

#include "language/values/cell/ChampVar.h"
#include "language/values/cell/DataSourceError.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {
class VPicture;
}

namespace q7 {

// Creation: count zeroed elements (plus element 0), current element 0; on failure the
// cell is undefined (5) and the result -3 (-5 for a bad fixed length, -2 for a kind
// that is no creatable array).
int NewArray(champvar& cv, uint8_t kind, sWORD fixedLength, sLONG count);
int NewRealArray(champvar& cv, sLONG count);
int NewShortArray(champvar& cv, sLONG count);
int NewLongArray(champvar& cv, sLONG count);
int NewDateArray(champvar& cv, sLONG count);
int NewStrArray(champvar& cv, sLONG count);
int NewPictArray(champvar& cv, sLONG count);
int NewPtrArray(champvar& cv, sLONG count);
int NewStrFixArray(champvar& cv, sWORD length, sLONG count);
int NewBoolArray(champvar& cv, sLONG count);
int NewLong8Array(champvar& cv, sLONG count);
int NewBlobArray(champvar& cv, sLONG count);
int NewTimeArray(champvar& cv, sLONG count);
int NewStrUnicodeArray(champvar& cv, sLONG count);
int NewObjectArray(champvar& cv, sLONG count);
// A two-dimensional array with row 0 of the given kind and no counted row.
int New2DArray(champvar& cv, uint8_t rowKind, sWORD fixedLength);

// The growth rule: 0 or the block layer's error.
int EnlargeArray(char** block, sLONG size);
// The element movers under InsertArrayElems and DeleteArrayElems.
int InsertArrayElements_sub(char** block, sLONG& count, sLONG howMany, sLONG position, sLONG elementSize,
                            sLONG headerSize);
int DeleteArrayElems_sub(char** block, sLONG& count, sLONG position, sLONG howMany, sLONG elementSize,
                         sLONG headerSize);

int ResizeArrayCV(champvar& cv, uint8_t kind, sWORD fixedLength, sLONG count, bool clear);

// Element access. Assignment flags: 2 the array takes the value over, 4 convert.
constexpr unsigned kSetHandOver = 2;
constexpr unsigned kSetConvert = 4;
constexpr unsigned kSetBoolNumbers = 8;
int GetArrayCVElem(const champvar& array, sLONG index, sLONG column, champvar& out, bool& outOwned,
                   bool keepShort = false);
int SetArrayCVElem(champvar& array, sLONG index, sLONG column, champvar& value, unsigned flags);

// Typed array functions: the Add functions append one element.
int AddBoolToArray(champvar& array, bool value);
int AddShortToArray(champvar& array, sWORD value);
int AddLongToArray(champvar& array, sLONG value);
int AddRealToArray(champvar& array, Real value);
int AddLong8ToArray(champvar& array, sLONG8 value);
int AddDateToArray(champvar& array, const datum& value);
int AddTimeToArray(champvar& array, sLONG seconds);
int AddStringToArray(champvar& array, const vkit::VString& text);
int AddMacStringToArray(champvar& array, const void* bytes, sLONG length);
int AddMacPStringToArray(champvar& array, const uint8_t* pascalText);
int AddObjectToArray(champvar& array, vkit::VJSONObject* object);
int AddPictToArray(champvar& array, const vkit::VPicture& picture);
int AddPictToArray(champvar& array, const champvar& pictureCell);
int AddBlobToArray(champvar& array, char** block);
int AddPointerToArray(champvar& array, const void* legacyPointerRecord);
int AddCVToArray(champvar& array, const champvar& value);
bool SetPictInArray(champvar& array, sLONG index, const vkit::VPicture& picture);

// Typed reads: outside 0 to n (or for another kind) the empty result.
bool GetBoolFromArray(const champvar& array, sLONG index);
datum GetDateFromArray(const champvar& array, sLONG index);
sLONG GetLongFromArray(const champvar& array, sLONG index);
Real GetRealFromArray(const champvar& array, sLONG index);
// At most size - 1 bytes (size at most 256); false when nothing could be read.
bool GetStrFromArray(const champvar& array, sLONG index, uint8_t* pascalText, sLONG size);
bool GetStrFixFromArray(const champvar& array, sLONG index, uint8_t* pascalText, sLONG size);
// A new legacy text block (null for an empty text); false for another kind.
bool GetTextFromArray(const champvar& array, sLONG index, char*** outBlock);

// Kinds.
bool CompatibleKindForArray(uint8_t arrayKind, uint8_t kind);
// Turns a value or array kind into the array kind that holds it; false when none.
bool GuessBestArrayKind(uint8_t& kind, sWORD fixedLength);
uint8_t GuessBestArrayElementKind(uint8_t arrayKind);

// BLOB bytes.
int GetByteInBlob(const champvar& blob, sLONG index, champvar& out);
int SetByteInBlob(champvar& blob, sLONG index, const champvar& value);
int SetBlobSize(champvar& blob, sLONG size, bool fill, uint8_t fillByte);

}  // namespace q7
