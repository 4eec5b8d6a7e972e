// Field values of the engine are the toolbox's values (VValueSingle and its kinds). This
// file maps them to SQLite's storage classes: which value class holds each field kind,
// how a value is bound as a parameter, read back from a column, and compared as the
// engine sorts. Times are stored as milliseconds since 1970-01-01 UTC, durations as
// milliseconds, Booleans as 0/1, UUIDs as 16-byte blobs, texts as text.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/bedrock/values/VValue.h"
#include "platform/dbq7/DBQ7Types.h"

namespace vkit {

// How a value is kept by SQLite. The numbers are written in journals: never renumber.
enum class DBQ7Storage : uint8_t { kNull = 0, kInteger = 1, kReal = 2, kText = 3, kBytes = 4 };

using VValueSinglePtr = std::unique_ptr<VValueSingle>;

// The storage class of a value (kNull for a null value or an empty one).
DBQ7Storage DBQ7StorageOf(const VValueSingle* v);
// The storage class of a field kind's values.
DBQ7Storage DBQ7StorageOfFieldKind(sWORD fieldKind);
// The toolbox value kind that holds a field kind's values (VK_REAL for floats, VK_STRING
// for texts and objects, VK_BLOB for pictures and BLOB fields, VK_LONG for sub-tables).
ValueKind DBQ7ValueKindOfField(sWORD fieldKind);
// A new null value for a field of that kind; never null.
VValueSingle* DBQ7NewFieldValue(sWORD fieldKind);

// Binds a value (nullptr or null: SQL NULL). A text or blob is bound without copy when
// `stable` says the value outlives the statement's step.
int DBQ7BindValue(sqlite3_stmt* s, int idx, const VValueSingle* v, bool stable = false);
// Reads column i into a value, keeping the value's class (a column of another storage
// class is converted; SQL NULL gives a null value).
void DBQ7ReadColumn(sqlite3_stmt* s, int i, VValueSingle& v);
// A new value of the column's own storage class (VLong8, VReal, VString, VBlobWithPtr;
// VEmpty for NULL).
VValueSingle* DBQ7NewValueFromColumn(sqlite3_stmt* s, int i);

// Orders two values as the engine sorts them: null first, numbers by value, texts by the
// engine's collation (case and accents ignored), bytes by content.
int DBQ7CompareValues(const VValueSingle* a, const VValueSingle* b);

// The bytes of a blob or UUID value (empty for other kinds and for null).
void DBQ7GetBytes(const VValueSingle* v, std::vector<uint8_t>& out);

// Whether a value can be compared with (or stored into) a field of that kind.
bool DBQ7IsCompatible(sWORD fieldKind, const VValueSingle* v);
// An attribute path ("a.b", "list[2].c") as an SQLite JSON path with every name quoted, so
// that no character of a name can change what the path addresses. False for a path that
// has an empty name, a quote or a malformed index.
bool DBQ7JsonPath(const VString& attributePath, std::string& out);
// An attribute path that may go through an array ("list[].c": the array at "list", then
// "c" inside each element): outEach tells whether it does; outPath is the JSON path of the
// value, or of the array; outElementPath the path inside each element ("$" for the element
// itself). False for a malformed path.
bool DBQ7SplitAttributePath(const VString& attributePath, std::string& outPath, std::string& outElementPath,
                            bool& outEach);

inline bool DBQ7IsTextKind(sWORD k) { return k == DBQ7_String || k == DBQ7_Text || k == DBQ7_Object; }
inline bool DBQ7IsBytesKind(sWORD k) {
  return k == DBQ7_Blob || k == DBQ7_BlobField || k == DBQ7_Picture || k == DBQ7_UUID;
}

}  // namespace vkit
