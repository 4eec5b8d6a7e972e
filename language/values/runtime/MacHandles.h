// Relocatable blocks of the legacy layer: a handle (char**) designates a master pointer
// to a byte block of known size. The handle stays valid while the block is resized (the
// bytes may move). Blocks have exactly one owner, the holder of the handle, and are
// created, resized and freed only here. Every operation leaves its result in `erreure`,
// the calling thread's last block error (0 after success).
#pragma once

#include "app/processes/Q7SchedulerGlobals.h"

#include <cstdint>

namespace q7 {

// Error codes of the block layer, as the legacy layer knows them.
constexpr int16_t kMemFullErr = -108;   // not enough memory, or a size beyond kMaxBlockSize
constexpr int16_t kNilHandleErr = -109; // an operation on a null handle
constexpr int16_t kParamErr = -50;      // a negative size

// The largest block we hand out (1 GiB): anything larger is refused as out of memory
// rather than asked of the system.
constexpr int32_t kMaxBlockSize = 1 << 30;

// The calling thread's result of its last block operation.
// erreure, the legacy error code of the running process, is the process layer's.

// A new block of that many bytes (contents undefined; with a fill byte, set to it), or
// null when the size is negative or too large, or memory is short.
char** nouvhandle(int size);
char** nouvhandle(int size, unsigned char fill);
char** nouv2handle(int size);
char** nouv2handle(int size, unsigned char fill);

// Resizes; returns and stores the error. With a fill byte, the added bytes take it; an
// unchanged size touches nothing and returns 0.
int sethsize(char** h, int size);
int sethsize(char** h, int size, unsigned char fill);
void set2hsize(char** h, int size);
void set2hsize(char** h, int size, unsigned char fill);

// The block's size in bytes; 0 for a null handle.
int32_t GetHandleSize(char** h);

// Frees the block (a null handle is allowed); returns and stores the error.
int effhandle(char** h);
// Clears the caller's variable first, then frees what it held.
int effhandle(char*** h);

// A duplicate of the source in *copy (null for a null source); 0 or the error, with
// *copy null on failure.
int handletohandle(char** source, char*** copy);
// The same through nouv2handle: true, or false with *copy null when allocation failed.
bool handle3handle(char** source, char*** copy);

// Blocks never move while in use and are never purged: these do nothing.
inline void wlock(char**) {}
inline void wunlock(char**) {}
inline void purgeres(char**) {}
inline void unpurgeres(char**) {}

}  // namespace q7
