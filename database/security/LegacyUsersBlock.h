// The users-and-groups block of structures of older versions ('PAQ7' 0 and 1 as they
// stored it): scrambled with a block key, then either the newer layout (marker 0xA0A0,
// user and group counts, 112-byte user records, variable group records) or the older one
// (user count, group count, 96-byte user records). Passwords in the records are scrambled
// with a second key. Both keys are this program's own: they serve only to read old data
// and protect nothing.
//
// The parser reads only within the block: a block whose counts reach past its end is
// refused whole.
#pragma once

#include <string>
#include <vector>

#include "platform/bedrock/kernel/VTypes.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

constexpr vkit::sLONG kLegacyUserRecordSize = 112;
constexpr vkit::sLONG kLegacyOldUserRecordSize = 96;
constexpr vkit::sLONG kLegacyGroupHeaderSize = 38;
constexpr vkit::sLONG kLegacyDeletedUser = -4444;

// The block key's length (0 leaves data unscrambled) and the scrambling (its own inverse).
size_t LegacyBlockKeyLength();
void ScrambleLegacyUsersBlock(uint8_t* data, size_t size);
// The password characters of a record (its own inverse).
void ScrambleLegacyPassword(uint8_t* chars, size_t count);
// Converts the integers of one user record of either size between byte orders.
void SwapLegacyUserRecord(uint8_t* record, vkit::sLONG size);

struct LegacyUser {
  bool fDeleted = false;
  vkit::VString fName;
  std::string fPassword;       // clear, after unscrambling (Mac Roman bytes)
  vkit::VString fStartupMethod;
  vkit::sWORD fUseCount = 0;
  vkit::sWORD fDay = 0, fMonth = 0, fYear = 0;
  vkit::sLONG fDefaultOwner = 0;
};

struct LegacyGroup {
  vkit::VString fName;
  vkit::sWORD fOwner = 0;
  std::vector<vkit::sLONG> fMembers;
};

struct LegacyUsersBlock {
  bool fNewerLayout = false;
  std::vector<LegacyUser> fUsers;   // one per slot, deleted ones included
  std::vector<LegacyGroup> fGroups;
};

// Parses a block in this machine's byte order, still scrambled with the block key.
// False (and nothing in out) when it does not fit its counts.
bool ParseLegacyUsersBlock(const uint8_t* data, size_t size, LegacyUsersBlock& out);
// Writes the newer layout, scrambled as stored (test fixtures and round trips).
std::vector<uint8_t> BuildLegacyUsersBlock(const LegacyUsersBlock& block);

}  // namespace q7
