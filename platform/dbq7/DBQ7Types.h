// Codes and small value types of the database engine's interface.
#pragma once

#include <array>
#include <string>

#include "platform/bedrock/kernel/VTypes.h"
#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/values/VUUID.h"

namespace vkit {

// Field kinds (the engine's value kinds of field values).
enum DBQ7_FieldType : sWORD {
  DBQ7_Bool = 1,
  DBQ7_Byte = 2,
  DBQ7_Word = 3,
  DBQ7_Long = 4,
  DBQ7_Long8 = 5,
  DBQ7_Real = 6,
  DBQ7_Float = 7,
  DBQ7_Time = 8,        // time stamp: milliseconds since 1970-01-01 UTC
  DBQ7_Duration = 9,    // milliseconds
  DBQ7_String = 10,
  DBQ7_Blob = 11,
  DBQ7_Picture = 12,
  DBQ7_UUID = 13,
  DBQ7_Text = 14,
  DBQ7_SubTable = 15,
  DBQ7_SubTableKey = 16,
  DBQ7_BlobField = 18,
  DBQ7_Object = 21,     // JSON text
};

// Engine comparison codes of query criteria.
enum DBQ7_Comparison : sLONG {
  DBQ7_Equal = 1,
  DBQ7_NotEqual = 2,
  DBQ7_EqualLike = 13,      // "@" matches any run of characters
  DBQ7_NotEqualLike = 14,
  DBQ7_Greater = 15,
  DBQ7_GreaterOrEqual = 16,
  DBQ7_Lower = 17,
  DBQ7_LowerOrEqual = 18,
  DBQ7_ContainsKeyword = 19,
  DBQ7_IsNull = 23,
  DBQ7_IsNotNull = 24,
};

enum DBQ7_Conjunction : sLONG { DBQ7_And = 1, DBQ7_Or = 2, DBQ7_Except = 3 };

// Record load modes.
enum DBQ7_LockMode : sLONG { DBQ7_ReadOnly = 0, DBQ7_ReadWrite = 1, DBQ7_QueryLock = 3 };

enum DBQ7_TriggerType : sLONG { DBQ7_SaveNewRecord = 1, DBQ7_SaveExistingRecord = 2, DBQ7_DeleteRecord = 3 };

// What a query should give back (query options).
enum DBQ7_QueryResultWanted : sLONG {
  DBQ7_WantSelection = 1,
  DBQ7_WantSet = 2,
  DBQ7_WantSelectionAndSet = 3,
  DBQ7_WantCount = 4,
  DBQ7_WantCountAndSet = 6,
};

// Column formula functions.
enum DBQ7_ColumnAction : sLONG {
  DBQ7_Count = 0, DBQ7_Sum = 1, DBQ7_Average = 2, DBQ7_Max = 3, DBQ7_Min = 4, DBQ7_SumSquares = 5,
};

// Open flags of a data file and of a structure.
enum : sLONG {
  DBQ7_OpenNoCheck = 0x08,       // skip the integrity check at open
  DBQ7_OpenWrite = 0x02,
  DBQ7_OpenReadOnly = 0x100,     // engine-private: open without writing
};

// The hexadecimal text of a UUID as the engine stores it in its files, and back.
std::string DBQ7UUIDToText(const VUUID& id);
bool DBQ7UUIDFromText(std::string_view text, VUUID& out);

}  // namespace vkit
