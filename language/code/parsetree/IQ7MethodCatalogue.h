// What the syntax tooling commands ask of the database application: the project
// methods of a database in list order, and its Logs folder. The database application
// installs its implementation at start-up; until then none is installed.
#pragma once

#include <vector>

#include "platform/bedrock/text/VString.h"

namespace q7 {

class VQ7Database;

struct VQ7MethodEntry {
  vkit::VString fName;
  // The number of the method's "CCQ7" code resource.
  vkit::sLONG fNumber = 0;
  bool fInTrash = false;
};

class IQ7MethodCatalogue {
 public:
  virtual ~IQ7MethodCatalogue() = default;
  // The database's project methods in list order; false when it has no method list.
  virtual bool GetProjectMethods(const VQ7Database* database, std::vector<VQ7MethodEntry>& out) const = 0;
  // The POSIX path of the database's Logs folder (it may not exist yet); empty when none.
  virtual vkit::VString GetLogsFolderPath(const VQ7Database* database) const = 0;
};

IQ7MethodCatalogue* GetMethodCatalogue();
void SetMethodCatalogue(IQ7MethodCatalogue* catalogue);

}  // namespace q7
