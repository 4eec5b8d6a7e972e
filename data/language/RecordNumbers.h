// Record numbers (32-bit, the language's) and record IDs (64-bit, the engine's): the low 32
// bits one way, the sign extended the other; -1 stands for no record either way. And the
// automatic-load states of relations, numbered differently by the program and the engine.
#pragma once

#include <cstdint>

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

inline vkit::sLONG sLONG8TosLONG(int64_t v) { return vkit::sLONG(uint32_t(uint64_t(v))); }
inline vkit::sLONG RecordIDToRecordNumber(int64_t id) { return sLONG8TosLONG(id); }
inline int64_t RecordNumberToRecordID(vkit::sLONG n) { return int64_t(n); }

// The program's states: 0 keep (an argument only), 1 as the structure says, 2 manual,
// 3 automatic.
enum ELinkAutoLoadState : uint8_t { kLinkKeep = 0, kLinkAsStructure = 1, kLinkManual = 2, kLinkAutomatic = 3 };

// 1, 2, 3 to 3, 2, 1 (the engine's default, off, on); anything else to the engine's default.
inline vkit::sLONG ConvertAutoLoadStateToEngine(vkit::sLONG state) { return state >= 1 && state <= 3 ? 4 - state : 3; }
// The same back; anything else to "as the structure says".
inline vkit::sLONG ConvertAutoLoadStateFromEngine(vkit::sLONG state) { return state >= 1 && state <= 3 ? 4 - state : 1; }

}  // namespace q7
