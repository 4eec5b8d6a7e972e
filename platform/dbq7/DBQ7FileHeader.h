// The header of a structure or data file, read without opening it as a base: which kind of
// file it is and its file-format version (major part in the high 32 bits, minor part in the
// low 32 bits). Files record their version in SQLite's user version (major in the high 16
// bits, minor in the low 16 bits); a file that records none is of the current version.
#pragma once

#include <cstdint>
#include <string>

#include "platform/bedrock/errors/VError.h"

namespace vkit {

// The engine's own file-format version (1.0).
constexpr uint64_t kDBQ7CurrentFileVersion = uint64_t(1) << 32;
constexpr uint64_t DBQ7FileVersion(uint32_t major, uint32_t minor) { return (uint64_t(major) << 32) | minor; }
constexpr uint32_t DBQ7MajorVersion(uint64_t version) { return uint32_t(version >> 32); }
constexpr uint32_t DBQ7MinorVersion(uint64_t version) { return uint32_t(version); }

enum class DBQ7FileKind { Structure, Data };

// VE_OK with the version; VE_DBQ7_NOT_A_BASE_FILE (pushed) when the file is no file of that
// kind, or the error of reading it.
VError DBQ7ReadFileVersion(const std::string& path, DBQ7FileKind kind, uint64_t& outVersion);

}  // namespace vkit
