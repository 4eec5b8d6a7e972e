// Legacy text records (`ccrecord`): a 16-bit length (-1: the block's size) and a block of
// Mac-encoded bytes, at most 32000 bytes when made here.
#pragma once

#include "language/values/cell/ChampVar.h"

namespace q7 {

// The record takes the block (no copy): texts longer than 32000 bytes are cut to 32000.
void ccrecord_FromHandle(char** block, ccrecord& record);
// A new block with a copy of the source's bytes; false (record empty) on failure.
bool ccrecord_From_ccrecord(const ccrecord& source, ccrecord& dest);
// a then b in a new block, at most 32000 bytes in all; false (record empty) on failure.
bool ccrecord_FromConcat(const void* a, const void* b, sLONG lengthA, sLONG lengthB, ccrecord& record);
// Makes the block n bytes long (freed when n < 1); the length becomes n, or -1 above 32000.
bool ccrecord_Allocate(ccrecord& record, sLONG count);

}  // namespace q7
