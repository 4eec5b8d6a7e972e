// A structure database holding method code as the product stores it (a method list and
// "CCQ7" resources in the structure file's resources), over a fresh structure in a
// temporary folder or over the base of a run's data file. The code commands of a run work
// on it; the import tool fills one from method texts and exports its resources.
#pragma once

#include <memory>
#include <string>

#include "platform/bedrock/text/VString.h"

namespace vkit {
class CDBQ7Base;
}

namespace q7 {
class VQ7StructureDatabase;
class VQ7Tokens;
}

namespace q7::methodrun {

class CodeStore {
 public:
  // Over base (kept open by its owner) or, with none, a new structure of its own; null
  // with a message.
  static std::unique_ptr<CodeStore> Create(vkit::CDBQ7Base* base, std::string& outError);
  ~CodeStore();

  // Adds a project method of that code; false when the name is taken or it cannot be stored.
  bool AddMethod(const vkit::VString& name, const VQ7Tokens& code);
  VQ7StructureDatabase* GetDatabase() const;
  // Writes the structure's resources into a folder ("AllResources.xml" and ".blob" files).
  bool Export(const std::string& folder);
  // Adds the resources of such an export and reads the catalogues again.
  bool Import(const std::string& indexFile);

 private:
  CodeStore();
  struct State;
  std::unique_ptr<State> fState;
};

}  // namespace q7::methodrun
