// What the process layer asks of a database (the database application subsystem's
// database object).
#pragma once

#include <vector>

#include "platform/bedrock/kernel/VObject.h"

namespace q7 {

class IQ7LanguageContext;
class IQ7ParameterList;

class IQ7Database : public vkit::VRefCountedObject {
 public:
  virtual bool WithUnicodeLanguage() const = 0;
  virtual bool IsHostDatabaseRemote() const = 0;
  // The database runs compiled code (its language root has a compiled root).
  virtual bool HasCompiledRoot() const = 0;
  // The compiled code reports the method as thread-safe.
  virtual bool IsCompiledMethodThreadSafe(vkit::sLONG methodID) const = 0;
  virtual bool IsDatabaseMethodDefined(vkit::sWORD method) const = 0;
  // Runs a database method in the context; errors go to the context's error stack.
  virtual void ExecuteDatabaseMethod(IQ7LanguageContext* context, vkit::sWORD method, IQ7ParameterList* parameters) = 0;
  // The same with integer parameters (the result cell is 0).
  virtual void ExecuteDatabaseMethodWithLongs(IQ7LanguageContext* context, vkit::sWORD method,
                                              const std::vector<vkit::sLONG>& parameters) = 0;
  // Runs the error method installed in the context for the code.
  virtual void ExecuteOnErrorCallback(IQ7LanguageContext* context, vkit::sWORD code) = 0;
};

}  // namespace q7
