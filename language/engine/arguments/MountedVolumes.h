// The mounted volumes of the machine, as the language names them: a volume is a mount
// point other than the root, named by its last path element.
#pragma once

#include "platform/bedrock/files/VFilePath.h"

namespace q7 {

// Volume index (from 1): its name and root folder; false past the last volume.
bool GetMountedVolume(vkit::sLONG index, vkit::VString& outName, vkit::VFilePath& outRoot);

}  // namespace q7
