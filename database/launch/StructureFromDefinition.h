// A new structure made from a definition document (root "base": tables and fields, with
// the base's "uuid" and "collation_locale" kept), then given its default records, or the
// settings of a settings file (".Q7Settings"), or the resources of a resource export.
#pragma once

#include "database/startup/VDatabaseStartupParameters.h"

namespace q7 {

// The definition as a bag, or false (the message "XmlStruct_FailedToParseDefinition" said)
// when the file is missing or does not parse.
bool ReadStructureDefinition(const vkit::VFilePath& definition, vkit::VValueBag& outBag);

// Creates the structure file; definition and third file may be empty paths. False when the
// structure cannot be made, its definition cannot be read or its elements made, or the third
// file cannot be read or imported. A structure file that exists is never replaced.
bool CreateDatabaseStructureFromDefinition(const vkit::VFilePath& structure, const vkit::VFilePath& definition,
                                           const vkit::VFilePath& third);

// For start-up parameters that ask for a new structure and name a definition
// ("definition_import_file") and a settings or resource export ("resources_import_file").
bool CreateStructureFromStartupParameters(const VDatabaseStartupParameters& params);

}  // namespace q7
