// The interpreter's services answered by the language context: built-in commands through
// the context's jump table and error check, project methods through the database's method
// lookup and the context's method call (rights, server methods, stack), errors on the
// task's error stack examined by the context, the context's error method, and the
// process's pending requests once per statement. The program's services unless others
// are installed.
#pragma once

#include "language/engine/interpreter/IInterpreterServices.h"

namespace q7 {

class VContextInterpreterServices : public IInterpreterServices {
 public:
  bool ExecuteCommand(runtimeq7Link& link) override;
  sWORD CallProjectMethod(VDBLanguageContext* context, const vkit::VString& name, sLONG count,
                          champvar* params) override;
  sWORD CallProjectMethodAt(VDBLanguageContext* context, VMethodCallSite& site, const vkit::VString& name,
                            sLONG count, champvar* params) override;
  void ErrorRaised(VDBLanguageContext* context, sWORD number) override;
  void ArgumentKindsError(VDBLanguageContext* context, sWORD number, const uint8_t* expectedKinds,
                          size_t count) override;
  bool IsOnErrorCallbackEnabled(VDBLanguageContext* context) override;
  void ExecuteOnErrorCallback(VDBLanguageContext* context, sWORD error, sLONG line) override;
  void CheckTaskThingsToDo(VDBLanguageContext* context) override;
  VTaskCheck DescribeTaskCheck(VDBLanguageContext* context) override;

  static VContextInterpreterServices* Get();
};

}  // namespace q7
