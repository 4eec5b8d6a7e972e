// What the trigger manager asks of the database that owns the triggers: whether a table
// has one for an event, whether triggers are switched on at all, and running one in a
// process's language context. The database application implements it when it opens the
// application database; tests give their own.
#pragma once

#include "language/values/cell/ChampVar.h"

namespace q7 {

class VDBLanguageContext;
class VDBQ7TableProxy;

class ITriggerHost {
 public:
  virtual ~ITriggerHost() = default;
  // action: 1 saving a new record, 2 saving an existing one, 3 deleting one.
  virtual bool IsTriggerDefined(VDBQ7TableProxy* table, sLONG action) = 0;
  virtual bool AreAllTriggersEnabled() = 0;
  // Runs the table's trigger with the record current in the process's table context:
  // 0 when it ran (result then holds the method's result), else the error that stopped it.
  virtual sLONG ExecuteTrigger(VDBLanguageContext* language, VDBQ7TableProxy* table, sLONG action, champvar& result) = 0;
};

}  // namespace q7
