// Errors of opening the application database (component "Q7RT").
#pragma once

#include "platform/bedrock/errors/VErrorBase.h"

namespace q7 {

// The database cannot be opened; parameter "database_name".
constexpr vkit::VError VE_DB_CANNOT_OPEN_DATABASE = vkit::MAKE_VERROR(vkit::FourCC("Q7RT"), 10509);
// The structure file named does not exist and no new structure was asked.
constexpr vkit::VError VE_DB_NO_STRUCTURE_FILE = vkit::MAKE_VERROR(vkit::FourCC("Q7RT"), 10540);
// The structure can only be read and its settings do not allow that.
constexpr vkit::VError VE_DB_STRUCTURE_READ_ONLY = vkit::MAKE_VERROR(vkit::FourCC("Q7RT"), 10541);
// The structure's settings cannot be read.
constexpr vkit::VError VE_DB_SETTINGS_DAMAGED = vkit::MAKE_VERROR(vkit::FourCC("Q7RT"), 10542);
// The structure is of another version than this program's.
constexpr vkit::VError VE_DB_STRUCTURE_VERSION = vkit::MAKE_VERROR(vkit::FourCC("Q7RT"), 10543);
// No user could be logged in.
constexpr vkit::VError VE_DB_LOGIN_REFUSED = vkit::MAKE_VERROR(vkit::FourCC("Q7RT"), 10544);
// The data file cannot be used (missing, not this structure's, damaged, in use).
constexpr vkit::VError VE_DB_DATA_FILE_REFUSED = vkit::MAKE_VERROR(vkit::FourCC("Q7RT"), 10545);
// Tables without a valid primary key stop the open: the data file's journal needs them.
constexpr vkit::VError VE_DB_PRIMARY_KEYS = vkit::MAKE_VERROR(vkit::FourCC("Q7RT"), 10546);
// The engine's cache is smaller than the settings' floor; parameters the floor and the
// actual size in MB.
constexpr vkit::VError VE_DB_CACHE_TOO_SMALL = vkit::MAKE_VERROR(vkit::FourCC("Q7RT"), 10547);

// A component could not be opened; parameter "component_name".
constexpr vkit::VError VE_DB_COMPONENT_NOT_OPENED = vkit::MAKE_VERROR(vkit::FourCC("Q7RT"), 10510);
// Two components of one name in one components folder; parameter "db_name".
constexpr vkit::VError VE_COMPONENT_SAME_NAME = vkit::MAKE_VERROR(vkit::FourCC("q7cm"), 11);

}  // namespace q7
