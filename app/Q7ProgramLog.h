// The program's logger (the toolbox logger of the process): what the language's log
// command writes with destination 5. While a database runs, a listener writes it to
// "q7.log" in the database's Logs folder (split past 10 MB, as the toolbox's log files are).
#pragma once

#include "platform/bedrock/text/VString.h"
#include "platform/system/VLogger.h"

namespace q7 {

vkit::VLogger& GetQ7ProgramLogger();

// Starts writing the log in the folder (made when missing); replaces an earlier file.
// False when the folder cannot be made.
bool OpenQ7ProgramLogFile(const vkit::VString& logsFolder);
// Stops writing the file (the database closes).
void CloseQ7ProgramLogFile();
// The path of the file being written, empty when none.
vkit::VString GetQ7ProgramLogFilePath();

}  // namespace q7
