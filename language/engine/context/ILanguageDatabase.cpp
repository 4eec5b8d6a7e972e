#include "language/engine/context/ILanguageDatabase.h"

#include "app/processes/IQ7Database.h"

namespace q7 {

ILanguageDatabase* GetLanguageDatabase(IQ7Database* database) { return dynamic_cast<ILanguageDatabase*>(database); }

}  // namespace q7
