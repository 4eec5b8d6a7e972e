// What the language asks of its database beyond the process layer's view (IQ7Database):
// the code of methods, method lookup by name and rights, and the component databases.
// The database application implements it on the same object as IQ7Database; the
// language finds it there with a cast, and works without it (no methods, no components).
#pragma once

#include <cstdint>

#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class IQ7Database;
class IQ7MethodInfo;
struct NamedFormats;
class VCodeDescriptor;
class VDBLanguageContext;
class VQ7Database;
class VQ7Tokens;

class ILanguageDatabase {
 public:
  virtual ~ILanguageDatabase() = default;
  // The method's code: a reference that keeps it (usually the token lines themselves) and
  // its token lines in outTokens; null with the load error when it cannot be loaded.
  virtual vkit::VRefCountedObject* RetainMethodCode(vkit::sLONG methodID, const VQ7Tokens** outTokens,
                                                   vkit::sWORD* outError) = 0;
  // The method of that name that the current user may run (a reference), or null.
  virtual IQ7MethodInfo* RetainRunnableMethodInfo(const vkit::VString& name) = 0;
  // The method's record is marked removed.
  virtual bool IsMethodRemoved(const IQ7MethodInfo* method) const { return false; }
  // The current user may run the method.
  virtual bool IsMethodAllowed(const IQ7MethodInfo* method) const { return true; }
  // Methods marked to run on the server.
  virtual bool IsExecutedOnServer(const IQ7MethodInfo* method) const { return false; }
  // A number that changes whenever what a call by name finds or checks may change: a method
  // added, removed, renamed or edited, its attributes, the current user's rights. While it
  // holds, callers keep what they found for a name; 0 (the default) keeps nothing and every
  // call looks its method up again.
  uint64_t GetMethodsStamp() const {
    const uint64_t* cell = GetMethodsStampCell();
    return cell ? *cell : 0;
  }
  // Where the database keeps that number, for callers that read it at every call (it stays
  // there while the database is open); null when it keeps none (the number is then 0).
  virtual const uint64_t* GetMethodsStampCell() const { return nullptr; }
  // Runs a method on the server (request 66); the server's error number.
  virtual vkit::sWORD ExecuteMethodOnServer(vkit::sLONG methodID, vkit::sLONG count, void* cells) { return -10508; }

  // The database's named entry filters and formats ("|name") and its separator setting,
  // valid while the database is open; none when it has none.
  virtual const NamedFormats* GetNamedFormats() const { return nullptr; }

  // The database as the legacy runtime sees it (its folder, its kind), or null.
  virtual VQ7Database* GetQ7Database() const { return nullptr; }
  // The descriptor of the code run under that ID (RetainMethodCode's), in the database the
  // code commands see; a reference, or null when the database cannot name it.
  virtual VCodeDescriptor* RetainRunCodeDescriptor(vkit::sLONG codeID) const { return nullptr; }

  virtual vkit::sLONG GetComponentCount() const { return 0; }
  // The language context of component n (1-based) for a process (a reference), or null.
  virtual VDBLanguageContext* CreateComponentContext(vkit::sLONG n, void* baseContext, VDBLanguageContext* parent) {
    return nullptr;
  }
};

// The language view of a process-layer database, or null.
ILanguageDatabase* GetLanguageDatabase(IQ7Database* database);

}  // namespace q7
