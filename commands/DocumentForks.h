// What a document keeps beside its bytes on a file system without forks: the resource
// fork in the companion file "._name" next to it (an AppleDouble file whose entry 2 is
// the fork), and the type and creator codes in user extended attributes (none kept,
// without error, where the file system has no such attributes).
#pragma once

#include <string>
#include <vector>

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/files/VFile.h"

namespace q7 {

// The companion file "._name" that holds the document's resource fork.
vkit::VFilePath GetResourceForkPath(const vkit::VFile& document);
// The fork's bytes (none when there is no companion); VE_STREAM_BAD_DATA for a companion
// that is not an AppleDouble file or whose entries run past its end; VE_STREAM_TOO_LARGE
// for a fork of maxSize bytes or more.
vkit::VError ReadResourceFork(const vkit::VFile& document, std::vector<uint8_t>& out, int64_t maxSize);
// Replaces the companion with one that holds the bytes as the resource fork.
vkit::VError WriteResourceFork(const vkit::VFile& document, const std::vector<uint8_t>& bytes);

// The extended attributes of the codes.
inline constexpr const char* kFileTypeAttribute = "user.q7.type";
inline constexpr const char* kFileCreatorAttribute = "user.q7.creator";
// Sets the document's type (none for 0) and creator (4 characters each); a file system
// without user attributes keeps none and that is no error.
vkit::VError SetFileTypeAndCreator(const vkit::VFile& document, vkit::OsType type, vkit::OsType creator);

}  // namespace q7
