// The guarded open of the start-up database: the option key's alternate-open choices, a
// missing data file, the file-format versions of the structure and the data file against
// the engine's, then the open sequence. A refused or failed open of parameters that name a
// database is reported once, as error -10509 with "database_name".
#pragma once

#include "database/application/VQ7Database_application_impl.h"

namespace q7 {

// The opened database, or none. outStop is set when a database opened but the process
// holds no login token (a cancelled login): the first process ends there.
vkit::VRefPtr<VQ7Database_application_impl> TryOpenFile(VDatabaseStartupParameters* params, bool* outStop);

// The close-database command: asks, then restarts with nothing to open (headless the
// question is answered no, so nothing happens). Always true.
bool CloseDatabase();
// Exporting the structure resources is not offered.
inline bool ExportPseudoRessourcesEnabled() { return false; }
// The new-database-from-definition command does nothing here (the definition is named by
// start-up parameters instead).
inline vkit::sLONG CreateDatabaseFromXMLStructureDefinition() { return 0; }

// The name a failed open reports: the server database's, or the structure file's name.
vkit::VString DatabaseNameForReport(const VDatabaseStartupParameters& params);

}  // namespace q7
