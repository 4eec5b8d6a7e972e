#include "platform/bedrock/text/VInlineString.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/bedrock/text/VString.h"

namespace vkit {

std::atomic<uLONG> __VInlineString_tag{1};

namespace {

// The buffer's header sits just before its units.
struct alignas(8) BufferHeader {
  std::atomic<sLONG> fRefCount;
};

BufferHeader* HeaderOf(UniChar* units) {
  return reinterpret_cast<BufferHeader*>(reinterpret_cast<char*>(units) - sizeof(BufferHeader));
}

static_assert(sizeof(BufferHeader) == 8, "VInlineString::kMaxLength counts an 8-byte header");
constexpr size_t kMaxUnits = VInlineString::kMaxLength;

// A buffer of capacity units plus the final 0, reference count 1; nullptr when too large
// or out of memory.
UniChar* NewBuffer(const UniChar* text, VIndex length) {
  if (length < 0 || size_t(length) > kMaxUnits) return nullptr;
  void* block = std::malloc(sizeof(BufferHeader) + (size_t(length) + 1) * sizeof(UniChar));
  if (!block) return nullptr;
  auto* header = new (block) BufferHeader{};
  header->fRefCount.store(1, std::memory_order_relaxed);
  auto* units = reinterpret_cast<UniChar*>(header + 1);
  if (length > 0) std::memcpy(units, text, size_t(length) * sizeof(UniChar));
  units[length] = 0;
  return units;
}

void ReleaseUnits(UniChar* units) {
  if (!units) return;
  BufferHeader* header = HeaderOf(units);
  if (header->fRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    header->~BufferHeader();
    std::free(header);
  }
}

}  // namespace

void VInlineString::Init() {
  fLength = 0;
  fString = nullptr;
  fMaxLength = 0;
  fTag = NextTag();
}

bool VInlineString::FromUniChars(const UniChar* text, VIndex length) {
  // Copy first: text may lie in our own buffer.
  UniChar* units = length > 0 ? NewBuffer(text, length) : nullptr;
  ReleaseBuffer();
  fTag = NextTag();
  if (length <= 0) return true;
  if (!units) return false;
  fString = units;
  fLength = fMaxLength = length;
  return true;
}

bool VInlineString::FromString(const VString& s) { return FromUniChars(s.GetCPointer(), s.GetLength()); }

bool VInlineString::AppendUniChars(const UniChar* text, VIndex length) {
  const VIndex current = fString ? (fLength < 0 ? 0 : (fLength > fMaxLength ? fMaxLength : fLength)) : 0;
  if (length < 0 || size_t(current) + size_t(length) > kMaxUnits) return false;
  const size_t needed = size_t(current) + size_t(length);
  if (fString && needed <= size_t(fMaxLength) && GetRefCount() == 1) {
    if (length > 0) std::memcpy(fString + current, text, size_t(length) * sizeof(UniChar));
  } else if (length > 0) {
    // Doubling keeps the total copying linear in the final length.
    size_t capacity = needed < 8 ? 8 : needed;
    if (size_t(current) * 2 > capacity) capacity = size_t(current) * 2;
    if (capacity > kMaxUnits) capacity = kMaxUnits;
    void* block = std::malloc(sizeof(BufferHeader) + (capacity + 1) * sizeof(UniChar));
    if (!block) return false;
    auto* header = new (block) BufferHeader{};
    header->fRefCount.store(1, std::memory_order_relaxed);
    auto* units = reinterpret_cast<UniChar*>(header + 1);
    if (current > 0) std::memcpy(units, fString, size_t(current) * sizeof(UniChar));
    std::memcpy(units + current, text, size_t(length) * sizeof(UniChar));
    ReleaseUnits(fString);
    fString = units;
    fMaxLength = VIndex(capacity);
  }
  if (fString) {
    fLength = VIndex(needed);
    fString[needed] = 0;
  }
  fTag = NextTag();
  return true;
}

void VInlineString::FromInlineString(const VInlineString& other) {
  if (&other != this) {
    if (other.fString) HeaderOf(other.fString)->fRefCount.fetch_add(1, std::memory_order_relaxed);
    ReleaseBuffer();
    fString = other.fString;
    fLength = other.fLength;
    fMaxLength = other.fMaxLength;
  }
  fTag = NextTag();
}

void VInlineString::RetainInPlace() {
  if (fString) HeaderOf(fString)->fRefCount.fetch_add(1, std::memory_order_relaxed);
  fTag = NextTag();
}

void VInlineString::ReleaseBuffer() {
  ReleaseUnits(fString);
  fString = nullptr;
  fLength = 0;
  fMaxLength = 0;
}

bool VInlineString::PrepareForExport() {
  if (!fString) return true;
  if (GetRefCount() == 1 && fMaxLength == fLength) return true;
  VIndex length = fLength < 0 ? 0 : (fLength > fMaxLength ? fMaxLength : fLength);
  UniChar* units = NewBuffer(fString, length);
  if (!units) return false;
  ReleaseUnits(fString);
  fString = units;
  fLength = fMaxLength = length;
  return true;
}

void VInlineString::GetString(VString& out) const {
  out.Clear();
  if (fString && fLength > 0) out.AppendUniChars(fString, fLength > fMaxLength ? fMaxLength : fLength);
}

VString VInlineString::ToString() const {
  VString s;
  GetString(s);
  return s;
}

sLONG VInlineString::GetRefCount() const {
  return fString ? HeaderOf(fString)->fRefCount.load(std::memory_order_relaxed) : 0;
}

}  // namespace vkit
