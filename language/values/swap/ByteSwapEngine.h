// Byte-order conversion of stored records by numbered descriptions ("ByteSwap.TXT"),
// of tokenized code lines and of packed method code. Every walk reverses fields in
// place, never beyond the record's length, and reports a record shorter than its
// description through its result and the swap error flag.
#pragma once

#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

constexpr int kSwapPastLimit = -193;

// The flag of the calling thread's last walk: set when a record was shorter than its
// description or its declared lengths.
extern thread_local bool errSwap;

// Elementary swaps; the run forms reverse byteCount / 2 or / 4 values.
void ASI_ByteSwapWORD(void* p);
void ASI_ByteSwapLONG(void* p);
void ASI_ByteSwapDOUBLE(void* p);
void ASI_ByteSwapWORDS(void* p, sLONG byteCount);
void ASI_ByteSwapLONGS(void* p, sLONG byteCount);

// Loads the descriptions: 0, -43 (no such file or unreadable), -108, or the error of
// the first bad line (-1). Replaces the descriptions in force.
int InitTokens(const vkit::VString& path);
// The same from the text of a description file.
int InitTokensFromText(const char* text, sLONG size);
// The descriptions' structure numbers, for tests and tools: whether number n is defined.
bool HasSwapDescription(sLONG number);

// Walks the record (limit bytes long) to native order, or to foreign order. Structure 0,
// an unknown number or skip -1 do nothing (0). Returns 0 or -193 (the description reached
// beyond the limit; the flag is set). A negative limit walks nothing and gives -193.
int SwapBytes2(sWORD structure, void* record, sWORD skip, sLONG* outConsumed, sLONG limit);
int SwapBytesEnvoi2(sWORD structure, void* record, sWORD skip, sLONG* outConsumed, sLONG limit);

// One line of tokens; true when the line did not fit its tokens (the flag is set too).
bool SwapLine(bool toNative, sLONG byteCount, void* line);
// A block of packed method code; the flag tells failure.
void SwapProcQ7(bool toNative, sLONG byteCount, void* code);

}  // namespace q7
