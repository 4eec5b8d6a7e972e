#include "commands/compression/LZ3ACodec.h"

#include <array>
#include <cstring>
#include <memory>

namespace q7 {

namespace {

constexpr size_t kFlagBytes = 4;
constexpr uint8_t kFlagCompressed = 0;
constexpr uint8_t kFlagCopy = 1;
constexpr size_t kTableSize = 4096;
constexpr size_t kPartition = 8;
constexpr size_t kMinMatch = 3;
constexpr size_t kMaxMatch = 18;
constexpr size_t kGroupItems = 16;
// Every entry first points at this string, so that a copy item may take bytes from it.
constexpr uint8_t kStartString[kMaxMatch + 1] = "123456789012345678";

// The first entry of the partition of the 3 bytes.
size_t _Partition(const uint8_t* p) {
  const uint32_t key = (uint32_t(p[0]) << 8) ^ (uint32_t(p[1]) << 4) ^ p[2];
  return (((40543u * key) >> 4) & 0x1FF) << 3;
}

// The hash table with the one replacement counter all partitions share.
struct HashTable {
  std::array<const uint8_t*, kTableSize> fEntries;
  size_t fCycle = 0;
  HashTable() { fEntries.fill(kStartString); }
  void Insert(size_t partition, const uint8_t* position) {
    fEntries[partition + fCycle] = position;
    fCycle = (fCycle + 1) & (kPartition - 1);
  }
};

// The literals not yet inserted (at most two), each with the partition it hashed to.
struct PendingLiterals {
  const uint8_t* fPosition[2] = {};
  size_t fPartition[2] = {};
  int fCount = 0;
  // Adds one; when two were pending the older goes into the table first.
  void Add(HashTable& table, const uint8_t* position, size_t partition) {
    if (fCount == 2) {
      table.Insert(fPartition[0], fPosition[0]);
      fPosition[0] = fPosition[1];
      fPartition[0] = fPartition[1];
      fCount = 1;
    }
    fPosition[fCount] = position;
    fPartition[fCount++] = partition;
  }
  void Flush(HashTable& table) {
    for (int i = 0; i < fCount; ++i) table.Insert(fPartition[i], fPosition[i]);
    fCount = 0;
  }
};

}  // namespace

std::vector<uint8_t> CompressLZ3A(const uint8_t* source, size_t length) {
  std::vector<uint8_t> out(length + 128, 0);
  auto table = std::make_unique<HashTable>();
  PendingLiterals pending;
  const uint8_t* p = source;
  const uint8_t* end = source + length;
  size_t o = kFlagBytes, controlAt = o;
  o += 2;
  uint32_t control = 0;
  size_t items = 0;
  bool copyForm = false;
  while (p < end) {
    // Output past the source's length turns to the copy form; the tail of fewer than 18
    // bytes is only literals and is not checked.
    if (size_t(end - p) >= kMaxMatch && o > length) {
      copyForm = true;
      break;
    }
    if (items == kGroupItems) {
      out[controlAt] = uint8_t(control);
      out[controlAt + 1] = uint8_t(control >> 8);
      controlAt = o;
      o += 2;
      control = 0;
      items = 0;
    }
    if (size_t(end - p) < kMaxMatch) {  // the tail: literals only
      out[o++] = *p++;
      ++items;
      continue;
    }
    const size_t partition = _Partition(p);
    size_t bestLength = 0, bestIndex = 0;
    for (size_t k = 0; k < kPartition; ++k) {
      const uint8_t* candidate = table->fEntries[partition + k];
      if (candidate[bestLength] != p[bestLength]) continue;
      size_t n = 0;
      while (n < kMaxMatch && candidate[n] == p[n]) ++n;
      if (n > bestLength) {
        bestLength = n;
        bestIndex = partition + k;
        if (n == kMaxMatch) break;
      }
    }
    if (bestLength < kMinMatch) {
      out[o++] = *p;
      pending.Add(*table, p, partition);
      ++p;
    } else {
      control |= 1u << items;
      out[o++] = uint8_t(((bestIndex >> 4) & 0xF0) | (bestLength - kMinMatch));
      out[o++] = uint8_t(bestIndex & 0xFF);
      pending.Flush(*table);
      table->Insert(partition, p);
      p += bestLength;
    }
    ++items;
  }
  if (copyForm) {
    out.assign(kFlagBytes, 0);
    out[0] = kFlagCopy;
    out.insert(out.end(), source, end);
    return out;
  }
  if (items == 0) {
    o -= 2;  // the group that holds nothing loses its control word
  } else {
    out[controlAt] = uint8_t(control);
    out[controlAt + 1] = uint8_t(control >> 8);
  }
  out[0] = kFlagCompressed;
  out.resize(o);
  return out;
}

int64_t ExpandLZ3A(const uint8_t* source, size_t length, uint8_t* destination, size_t capacity) {
  if (length < kFlagBytes) return -1;
  if (source[0] == kFlagCopy) {
    if (length - kFlagBytes > capacity) return -1;
    if (length > kFlagBytes) std::memcpy(destination, source + kFlagBytes, length - kFlagBytes);
    return int64_t(length - kFlagBytes);
  }
  auto table = std::make_unique<HashTable>();
  // Literal positions not yet inserted; each is hashed once its 3 bytes are written.
  size_t pending[2] = {};
  int pendingCount = 0;
  auto insertPending = [&](size_t position) { table->Insert(_Partition(destination + position), destination + position); };
  size_t s = kFlagBytes, o = 0, items = kGroupItems;
  uint32_t control = 0;
  while (s < length) {
    if (items == kGroupItems) {
      if (length - s < 2) return -1;
      control = uint32_t(source[s]) | uint32_t(source[s + 1]) << 8;
      s += 2;
      items = 0;
      continue;
    }
    if ((control >> items++ & 1) == 0) {
      if (o >= capacity) return -1;
      destination[o] = source[s++];
      if (pendingCount == 2) {
        insertPending(pending[0]);
        pending[0] = pending[1];
        pendingCount = 1;
      }
      pending[pendingCount++] = o++;
      continue;
    }
    if (length - s < 2) return -1;
    const size_t index = (size_t(source[s] & 0xF0) << 4) | source[s + 1];
    const size_t count = kMinMatch + (source[s] & 0x0F);
    s += 2;
    if (count > capacity - o) return -1;
    const uint8_t* from = table->fEntries[index];
    uint8_t* start = destination + o;
    for (size_t i = 0; i < count; ++i) start[i] = from[i];  // may overlap its own output
    o += count;
    for (int i = 0; i < pendingCount; ++i) insertPending(pending[i]);
    pendingCount = 0;
    table->Insert(index & ~(kPartition - 1), start);
  }
  return int64_t(o);
}

}  // namespace q7
