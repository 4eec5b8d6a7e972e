// The method-text import: a structure made from a definition document (root "base", as
// the product makes structures from definitions) and a folder of method texts, one file per method whose
// path relative to the folder, without its ".q7m" extension, is its method path
// ("Fact.q7m", "[databaseMethod]/onStartup.q7m", "[trigger]/Orders.q7m"), stored with the
// product's SetCode and written out as the structure's resource export ("AllResources.xml"
// and its ".blob" files). A build tool, outside the product: the texts stay in git and
// the export is made from them.
#pragma once

#include <memory>
#include <string>

#include "data/TableProxies.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "tools/methodrun/CodeStore.h"

namespace q7::codeimport {

// A structure the product makes from a definition document, in a temporary folder removed
// with it, open with its tables installed as the application's and its code store.
class DefinedStructure {
 public:
  DefinedStructure() = default;
  ~DefinedStructure();
  DefinedStructure(const DefinedStructure&) = delete;
  DefinedStructure& operator=(const DefinedStructure&) = delete;
  // False with a message when the definition cannot be read or the structure made.
  bool Create(const std::string& definition, std::string& outError);
  methodrun::CodeStore* GetStore() const { return fStore.get(); }

 private:
  std::string fFolder;
  vkit::VRefPtr<vkit::CDBQ7Base> fBase;
  std::unique_ptr<VDBQ7TableProxyList> fTables;
  std::unique_ptr<methodrun::CodeStore> fStore;
};

// Imports; false with a message naming the file (and line) that stopped it. Nothing is
// written into the build folder unless every file was stored.
bool ImportMethodTexts(const std::string& definition, const std::string& methodsFolder, const std::string& buildFolder,
                       std::string& outError);

}  // namespace q7::codeimport
