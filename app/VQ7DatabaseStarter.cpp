#include "app/VQ7DatabaseStarter.h"

namespace q7 {

namespace {
DatabaseStarter& Slot() {
  static DatabaseStarter starter;
  return starter;
}
}  // namespace

void SetDatabaseStarter(DatabaseStarter starter) { Slot() = std::move(starter); }
const DatabaseStarter& GetDatabaseStarter() { return Slot(); }

}  // namespace q7
