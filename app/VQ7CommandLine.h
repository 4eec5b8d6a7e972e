// The program's command line: declares its options and help, parses, and records the
// values later start-up steps read ("structure", "data", "custom-dialog",
// "custom-dialog-param", all texts, each present only when not empty).
#pragma once

#include <vector>

#include "platform/bedrock/cmdline/VCommandLineParser.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

// Answers 0 to go on with the start-up, 2 when the version was printed (the program then
// ends without starting), or the parser's own non-zero result (it has reported the problem).
// ioValues is created by the first successful parse that is not a version request and reused
// after; nothing is recorded on a version request or a parse error.
vkit::sLONG ParseQ7CommandLine(vkit::VCommandLineParser& parser, const vkit::VString& versionText,
                               vkit::VRefPtr<vkit::VJSONObject>& ioValues);

// The documents handed over at launch: on this system, the positional arguments of the last
// successful parse, in their order, as typed (paths, or URLs the desktop hands over).
const std::vector<vkit::VString>& GetLaunchDocuments();

}  // namespace q7
