// The database a call runs in, as the legacy runtime sees it, and the folder that
// relative language paths start from.
#pragma once

#include "language/engine/context/RuntimeLink.h"
#include "platform/bedrock/files/VFilePath.h"

namespace q7 {

class VDBLanguageContext;
class VQ7Database;

// The database of the context's root, or null (no database, or one without that view).
VQ7Database* GetContextQ7Database(const VDBLanguageContext* context);
VQ7Database* GetLinkQ7Database(const runtimeq7Link* link);
// Whether the call runs in the built-in dialogs database.
bool IsDialogsDatabaseCall(const runtimeq7Link* link);
// The folder of the database's structure file; for the built-in dialogs database, that of
// the running application database. False (out empty) when there is none.
bool GetDatabaseFolder(const VQ7Database* database, vkit::VFilePath& outFolder);

}  // namespace q7
