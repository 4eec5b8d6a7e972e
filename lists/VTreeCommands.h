// The hierarchical-list command set of a database, as the other subsystems reach it: a
// list written to its buffer form and a new list built from one. The set is kept by the
// database's language root; until the list subsystem installs one there is none, and the
// commands that need it answer as for an unknown list.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/bedrock/kernel/VObject.h"

namespace q7 {

class IQ7Database;
struct runtimeq7Link;

class VTreeCommands : public vkit::VRefCountedObject {
 public:
  // The set of the call's database (borrowed), or null when none is installed.
  static VTreeCommands* Get(runtimeq7Link* link);

  // Builds a new list from the buffer stored in the block at the offset: listRef becomes
  // its reference (0 on failure) and the offset moves past the buffer.
  virtual void CommandQ7_BlobToList(const std::vector<uint8_t>& block, int& listRef, int& offset,
                                    IQ7Database* database) = 0;
  // Writes the list of that reference in the buffer form; false when there is no such list.
  virtual bool CommandQ7_ListToBlob(std::vector<uint8_t>& buffer, int listRef) = 0;
};

}  // namespace q7
