// The set file that SAVE SET writes and LOAD SET reads. It does not name its table:
//   0  current record, 32-bit big-endian
//   4  bit count, 32-bit big-endian: 0 in every file written now
//   8  0x51373037 in the writer's byte order ("Q707" from a big-endian writer, "707Q" from
//      a little-endian one), then the version (16-bit, 1) and a reserved 0 (16-bit)
//  16  the set in the engine's stream form, in the writer's byte order
// Older files have a bit count above 0 and after the 8-byte header the set's bits, bit
// count / 8 + 2 bytes; an older empty set is the header with bit count 0 and 2 bytes.
// Every size is checked against the bytes the file holds before anything is allocated.
#pragma once

#include "platform/bedrock/errors/VError.h"

namespace vkit {
class CDBQ7Set;
class VStream;
}  // namespace vkit

namespace q7 {

class VNamedSet;

constexpr vkit::sLONG kSetFileMagic = 0x51373037;
constexpr vkit::sWORD kSetFileVersion = 1;
// Errors of set files: a stream or format error, a version other than 1, a size the engine
// or memory cannot hold.
constexpr vkit::sWORD kErrSetFile_Format = -1;
constexpr vkit::sWORD kErrSetFile_Version = -2;
constexpr vkit::sWORD kErrSetFile_Memory = -108;

// Writes the file into a stream open for writing; 0 or kErrSetFile_Format.
vkit::sWORD WriteSetFile(vkit::VStream* stream, const VNamedSet& set);
// Reads the file from a stream open for reading into the set (which keeps its table);
// 0 or an error above, the set then unchanged.
vkit::sWORD ReadSetFile(vkit::VStream* stream, vkit::CDBQ7Set* into, vkit::sLONG& outCurrentRecord);

}  // namespace q7
