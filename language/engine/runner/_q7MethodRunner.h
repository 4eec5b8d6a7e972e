// Runs a project method found by name (in the application database or one of its
// components) or a database method by number, with a parameter list: the runs that do not
// start from a running method's frame (other processes and workers, the server, the
// engine's callbacks, the web glue).
#pragma once

#include <optional>

#include "app/processes/IQ7MethodInfo.h"
#include "language/values/calls/VLanguageParameterList.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

class IQ7Database;

class _q7MethodRunner : public vkit::VObject {
 public:
  _q7MethodRunner() = default;
  ~_q7MethodRunner() override = default;

  // Empty text: the application database.
  void SetDatabaseID(const vkit::VString& id);
  // Finds the project method; true when the runner holds one.
  bool SetMethodName(const vkit::VString& name);
  // True when the number is not 0 and the application database defines that method.
  bool SetDatabaseMethod(sWORD number);
  // Runs with the list (cell 0 receives the result); true when the run reported no error.
  bool ExecuteMethod(VLanguageParameterList& parameters);

  const IQ7MethodInfo* GetMethod() const { return fMethod.Get(); }
  const std::optional<vkit::VString>& GetDatabaseID() const { return fDatabaseID; }

 private:
  static IQ7MethodInfo* _RetainMethod(IQ7Database* database, const vkit::VString& name);

  vkit::VRefPtr<IQ7MethodInfo> fMethod;
  sWORD fDatabaseMethod = 0;
  vkit::VString fMethodName;
  std::optional<vkit::VString> fDatabaseID;
};

}  // namespace q7
