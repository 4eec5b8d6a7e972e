// Error codes of the database engine: component 'dbmg' in the high half, the number in the low.
#pragma once

#include "platform/bedrock/errors/VError.h"

namespace vkit {

constexpr OsType kCOMPONENT_DBMG = FourCC("dbmg");
constexpr VError DBQ7_ERROR(sLONG number) { return MAKE_VERROR(kCOMPONENT_DBMG, number); }

// Numbers known to the program (it filters or maps them).
constexpr VError VE_DBQ7_CANNOT_OPEN_STRUCTURE = DBQ7_ERROR(1011);   // structure file cannot be opened
constexpr VError VE_DBQ7_FILE_READ_ONLY = DBQ7_ERROR(1014);          // writing asked on a file that cannot be written
constexpr VError VE_DBQ7_FILE_IN_USE = DBQ7_ERROR(1024);             // the base is open in another process
constexpr VError VE_DBQ7_RECORD_LOCKED = DBQ7_ERROR(1066);
constexpr VError VE_DBQ7_ACTION_CANCELLED = DBQ7_ERROR(1093);        // interrupted through the progress indicator
constexpr VError VE_DBQ7_NAME_ALREADY_USED = DBQ7_ERROR(1095);
constexpr VError VE_DBQ7_DUPLICATE_KEY = DBQ7_ERROR(1115);           // a unique index refused the value
constexpr VError VE_DBQ7_NULL_NOT_ALLOWED = DBQ7_ERROR(1120);
constexpr VError VE_DBQ7_CANNOT_DELETE_RECORD = DBQ7_ERROR(1121);
constexpr VError VE_DBQ7_DATA_DOES_NOT_MATCH_STRUCTURE = DBQ7_ERROR(1146);
constexpr VError VE_DBQ7_CANNOT_SAVE_RECORD = DBQ7_ERROR(1153);
constexpr VError VE_DBQ7_DATA_NEEDS_RECOVERY = DBQ7_ERROR(1173);     // damaged data file
constexpr VError VE_DBQ7_JOURNAL_INVALID = DBQ7_ERROR(1177);         // not a journal, or unreadable
constexpr VError VE_DBQ7_JOURNAL_NEEDS_INTEGRATION = DBQ7_ERROR(1178);
constexpr VError VE_DBQ7_JOURNAL_DOES_NOT_MATCH = DBQ7_ERROR(1179);  // journal of another data file
constexpr VError VE_DBQ7_INVALID_NAME = DBQ7_ERROR(1227);
constexpr VError VE_DBQ7_JOURNAL_NOT_FOUND = DBQ7_ERROR(1287);       // missing journal, a new one was started

// The engine's own numbers.
constexpr VError VE_DBQ7_NOT_A_BASE_FILE = DBQ7_ERROR(1001);         // not one of our files
constexpr VError VE_DBQ7_WRONG_TABLE = DBQ7_ERROR(1002);
constexpr VError VE_DBQ7_WRONG_FIELD = DBQ7_ERROR(1003);
constexpr VError VE_DBQ7_WRONG_VALUE_KIND = DBQ7_ERROR(1004);
constexpr VError VE_DBQ7_SQL_ENGINE = DBQ7_ERROR(1005);              // SQLite failed; its text is parameter p1
constexpr VError VE_DBQ7_RECORD_NOT_FOUND = DBQ7_ERROR(1006);
constexpr VError VE_DBQ7_NO_TRANSACTION = DBQ7_ERROR(1007);
constexpr VError VE_DBQ7_RECORD_READ_ONLY = DBQ7_ERROR(1008);
constexpr VError VE_DBQ7_NO_DATA_FILE = DBQ7_ERROR(1009);
constexpr VError VE_DBQ7_INVALID_QUERY = DBQ7_ERROR(1010);
constexpr VError VE_DBQ7_VALUE_OUT_OF_RANGE = DBQ7_ERROR(1012);
constexpr VError VE_DBQ7_JOURNAL_WRITE = DBQ7_ERROR(1013);
constexpr VError VE_DBQ7_TRANSACTION_PAUSED = DBQ7_ERROR(1015);
constexpr VError VE_DBQ7_BAD_DEFINITION = DBQ7_ERROR(1016);          // a structure definition that cannot be built
constexpr VError VE_DBQ7_INVALID_ARGUMENT = DBQ7_ERROR(1017);
constexpr VError VE_DBQ7_BUSY = DBQ7_ERROR(1018);                    // another context holds the write lock too long
constexpr VError VE_DBQ7_INDEX_NOT_FOUND = DBQ7_ERROR(1019);
constexpr VError VE_DBQ7_BAD_STREAM = DBQ7_ERROR(1020);              // a set or selection stream that is not valid
constexpr VError VE_DBQ7_CANNOT_WRITE_OBJECT = DBQ7_ERROR(1091);     // an object that has no stream form

}  // namespace vkit
