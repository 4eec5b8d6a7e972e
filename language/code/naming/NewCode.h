// New code resources and the names new project methods may take.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

class ILanguageCatalogue;
class VQ7Database;
class VQ7StructureDatabase;
class VQ7Tokens;

// Stores the tokens as a new "CCQ7" resource of the database: its number, 0 on failure
// (no database, no container, or the container refused it).
int32_t CreateNewCalc(VQ7Database* database, const VQ7Tokens* tokens);
// A name of 1 to 31 characters that reads, as code of the database with the catalogue
// (null: the installed one), as one variable or project method name.
bool IsValidMethodName(const VQ7StructureDatabase* database, const ILanguageCatalogue* catalogue,
                       const vkit::VString& name);

}  // namespace q7
