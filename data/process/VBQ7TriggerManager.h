// The engine asks it before it saves a new record, saves an existing one or deletes one:
// whether the table has a trigger for that event, and to run it. A trigger runs in the
// process whose engine context the engine calls from, when that process is a cooperative
// process of the language; anywhere else (a preemptive process, an engine context of no
// process) no process can run it yet and the operation is refused (a web process will
// run it once web processes exist).
#pragma once

#include "platform/bedrock/errors/VError.h"
#include "platform/dbq7/DBQ7TriggerManager.h"

namespace vkit {
class CDBQ7Base;
}

namespace q7 {

class ITriggerHost;
class VDBLanguageContext;
class VDBQ7TableProxyList;

// No process of the language can run the trigger: the operation is refused.
constexpr vkit::VError VE_Q7_TRIGGER_WITHOUT_PROCESS = vkit::MAKE_VERROR(vkit::FourCC("Q7DT"), 1);

class VBQ7TriggerManager : public vkit::DBQ7TriggerManager {
 public:
  VBQ7TriggerManager(vkit::CDBQ7Base* base, const VDBQ7TableProxyList* tables, ITriggerHost* host)
      : fBase(base), fTables(tables), fHost(host) {}

  vkit::VError CallTrigger(vkit::DBQ7_TriggerType type, vkit::CDBQ7Record* record,
                           vkit::CDBQ7BaseContext* context) override;
  bool IsTriggerExisting(vkit::DBQ7_TriggerType type, vkit::sLONG tableNumber) override;

  vkit::VError CallTriggerInCurrentTask(VDBLanguageContext* language, vkit::DBQ7_TriggerType type,
                                        vkit::CDBQ7Record* record, vkit::CDBQ7BaseContext* context);

  // Installs a manager in the engine base (replacing and deleting one of this class) or,
  // with no host, removes it.
  static void Install(vkit::CDBQ7Base* base, const VDBQ7TableProxyList* tables, ITriggerHost* host);
  static void Uninstall(vkit::CDBQ7Base* base) { Install(base, nullptr, nullptr); }

 private:
  vkit::CDBQ7Base* fBase;  // the engine base it serves, not retained
  const VDBQ7TableProxyList* fTables;
  ITriggerHost* fHost;
};

}  // namespace q7
