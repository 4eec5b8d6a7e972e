// The method-text import: a structure made from a definition (the method runner's
// "Table: field kind, ..." lines) and a folder of method texts, one file per method whose
// path relative to the folder, without its ".q7m" extension, is its method path
// ("Fact.q7m", "[databaseMethod]/onStartup.q7m", "[trigger]/Orders.q7m"), stored with the
// product's SetCode and written out as the structure's resource export ("AllResources.xml"
// and its ".blob" files). A build tool, outside the product: the texts stay in git and
// the export is made from them.
#pragma once

#include <string>

namespace q7::codeimport {

// Imports; false with a message naming the file (and line) that stopped it. Nothing is
// written into the build folder unless every file was stored.
bool ImportMethodTexts(const std::string& definition, const std::string& methodsFolder, const std::string& buildFolder,
                       std::string& outError);

}  // namespace q7::codeimport
