// The program's triggers: asked before a record is saved or deleted.
#pragma once

#include "platform/bedrock/errors/VError.h"
#include "platform/dbq7/DBQ7Types.h"

namespace vkit {

class CDBQ7Record;
class CDBQ7BaseContext;

class DBQ7TriggerManager {
 public:
  // VE_OK lets the operation go on; any other code refuses it.
  virtual VError CallTrigger(DBQ7_TriggerType type, CDBQ7Record* record, CDBQ7BaseContext* context) = 0;
  virtual bool IsTriggerExisting(DBQ7_TriggerType type, sLONG tableNumber) = 0;

 protected:
  virtual ~DBQ7TriggerManager() = default;
};

}  // namespace vkit
