#include "platform/dbq7/DBQ7Journal.h"

#include "platform/bedrock/time/VTime.h"
#include "platform/bedrock/values/VBlobWithPtr.h"
#include "platform/bedrock/values/VEmpty.h"
#include "platform/bedrock/values/VLong8.h"
#include "platform/bedrock/values/VReal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace vkit {

namespace {

constexpr char kMagic[8] = {'Q', '7', 'J', 'O', 'U', 'R', 'N', 'L'};
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderSize = 32;
constexpr uint32_t kEntryTag = 0x544E454A;  // "JENT" read little-endian
constexpr uint32_t kMaxPayload = 1u << 30;   // refuses absurd sizes in a damaged file

uint32_t Crc32(const uint8_t* p, size_t n) {
  static uint32_t table[256];
  static bool init = [] {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    return true;
  }();
  (void)init;
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

template <class T>
void Put(std::string& out, T v) {
  static_assert(std::is_integral_v<T>);
  for (size_t i = 0; i < sizeof(T); ++i) out += char(uint8_t(uint64_t(v) >> (8 * i)));
}

// Bounded little-endian reader over a payload.
struct Reader {
  const uint8_t* p;
  size_t n, pos = 0;
  bool ok = true;
  template <class T>
  T Get() {
    if (!ok || n - pos < sizeof(T)) { ok = false; return T(0); }
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= uint64_t(p[pos + i]) << (8 * i);
    pos += sizeof(T);
    return T(v);
  }
  const uint8_t* Bytes(size_t k) {
    if (!ok || n - pos < k) { ok = false; return nullptr; }
    const uint8_t* r = p + pos;
    pos += k;
    return r;
  }
};

bool WriteAll(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) { if (errno == EINTR) continue; return false; }
    p += w;
    n -= size_t(w);
  }
  return true;
}

bool ReadAt(int fd, void* data, size_t n, off_t at) {
  char* p = static_cast<char*>(data);
  while (n > 0) {
    ssize_t r = ::pread(fd, p, n, at);
    if (r < 0) { if (errno == EINTR) continue; return false; }
    if (r == 0) return false;
    p += r; n -= size_t(r); at += r;
  }
  return true;
}

void EncodeValue(std::string& out, const VValueSingle* v) {
  DBQ7Storage st = DBQ7StorageOf(v);
  out += char(st);
  switch (st) {
    case DBQ7Storage::kNull: break;
    case DBQ7Storage::kInteger:
      Put<int64_t>(out, v->GetValueKind() == VK_TIME ? static_cast<const VTime*>(v)->GetUnixMilliseconds() : v->GetLong8());
      break;
    case DBQ7Storage::kReal: { double d = v->GetReal(); uint64_t u; memcpy(&u, &d, 8); Put<uint64_t>(out, u); break; }
    case DBQ7Storage::kText: {
      const auto& s = static_cast<const VString*>(v)->Std();
      Put<uint32_t>(out, uint32_t(s.size()));
      for (char16_t c : s) Put<uint16_t>(out, c);
      break;
    }
    case DBQ7Storage::kBytes: {
      std::vector<uint8_t> bytes;
      DBQ7GetBytes(v, bytes);
      Put<uint32_t>(out, uint32_t(bytes.size()));
      out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      break;
    }
  }
}

// A value of the storage class written (VLong8, VReal, VString, VBlobWithPtr, VEmpty).
bool DecodeValue(Reader& r, VValueSinglePtr& v) {
  uint8_t st = r.Get<uint8_t>();
  switch (DBQ7Storage(st)) {
    case DBQ7Storage::kNull: v = std::make_unique<VEmpty>(); break;
    case DBQ7Storage::kInteger: v = std::make_unique<VLong8>(r.Get<int64_t>()); break;
    case DBQ7Storage::kReal: { uint64_t u = r.Get<uint64_t>(); double d; memcpy(&d, &u, 8); v = std::make_unique<VReal>(d); break; }
    case DBQ7Storage::kText: {
      uint32_t n = r.Get<uint32_t>();
      const uint8_t* b = r.Bytes(size_t(n) * 2);
      if (!b) return false;
      std::u16string s(n, u'\0');
      for (uint32_t i = 0; i < n; ++i) s[i] = char16_t(b[2 * i] | (b[2 * i + 1] << 8));
      v = std::make_unique<VString>(std::move(s));
      break;
    }
    case DBQ7Storage::kBytes: {
      uint32_t n = r.Get<uint32_t>();
      const uint8_t* b = r.Bytes(n);
      if (!b) return false;
      v = std::make_unique<VBlobWithPtr>(b, n);
      break;
    }
    default: return false;
  }
  return r.ok;
}

}  // namespace

void DBQ7Journal::EncodeSave(std::string& out, sLONG table, sLONG8 record, const std::vector<VValueSinglePtr>& values) {
  out.clear();
  out += char(kOpSaveRecord);
  Put<int32_t>(out, table);
  Put<int64_t>(out, record);
  Put<uint16_t>(out, uint16_t(values.size() > 0 ? values.size() - 1 : 0));
  for (size_t f = 1; f < values.size(); ++f) {
    Put<int16_t>(out, int16_t(f));
    EncodeValue(out, values[f].get());
  }
}

void DBQ7Journal::EncodeDelete(std::string& out, sLONG table, sLONG8 record) {
  out.clear();
  out += char(kOpDeleteRecord);
  Put<int32_t>(out, table);
  Put<int64_t>(out, record);
}

void DBQ7Journal::EncodeTruncate(std::string& out, sLONG table) {
  out.clear();
  out += char(kOpTruncateTable);
  Put<int32_t>(out, table);
  Put<int64_t>(out, 0);
}

VError DBQ7Journal::Create(const std::string& path, const VUUID& link, bool sync) {
  Close();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return ThrowError(VE_DBQ7_JOURNAL_WRITE, VString(path), VString(strerror(errno)));
  std::string h(kMagic, 8);
  Put<uint32_t>(h, kVersion);
  Put<uint32_t>(h, 0);
  h.append(reinterpret_cast<const char*>(link.GetBuffer().data()), 16);
  fFd = fd; fPath = path; fLink = link; fSync = sync; fLastNumber = 0; fSize = 0;
  if (!WriteAll(fd, h.data(), h.size())) { Close(); return ThrowError(VE_DBQ7_JOURNAL_WRITE, VString(path)); }
  fSize = sLONG8(h.size());
  std::string op(1, char(kOpCreateData));
  Put<int32_t>(op, 0);
  Put<int64_t>(op, 0);
  uLONG8 n; sLONG8 prev;
  VError err = Append({op}, n, prev);
  if (err == VE_OK) fFirstKind = kOpCreateData;
  return err;
}

VError DBQ7Journal::Open(const std::string& path, bool forAppend, bool sync) {
  Close();
  int fd = ::open(path.c_str(), (forAppend ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ThrowError(VE_DBQ7_JOURNAL_NOT_FOUND, VString(path));
    return ThrowError(VE_DBQ7_JOURNAL_INVALID, VString(path), VString(strerror(errno)));
  }
  uint8_t h[kHeaderSize];
  if (!ReadAt(fd, h, kHeaderSize, 0) || memcmp(h, kMagic, 8) != 0) {
    ::close(fd);
    return ThrowError(VE_DBQ7_JOURNAL_INVALID, VString(path));
  }
  Reader r{h + 8, 8};
  if (r.Get<uint32_t>() != kVersion) { ::close(fd); return ThrowError(VE_DBQ7_JOURNAL_INVALID, VString(path)); }
  fLink.FromBytes(reinterpret_cast<const uint8_t*>(h + 16));
  fFd = fd; fPath = path; fSync = sync;
  VError err = _Scan(forAppend);
  if (err != VE_OK) Close();
  return err;
}

void DBQ7Journal::Close() {
  if (fFd >= 0) ::close(fFd);
  fFd = -1;
}

VError DBQ7Journal::_Scan(bool truncateTail) {
  struct stat sb;
  if (fstat(fFd, &sb) != 0) return ThrowError(VE_DBQ7_JOURNAL_INVALID, VString(fPath));
  sLONG8 size = sb.st_size, pos = kHeaderSize;
  fLastNumber = 0;
  fFirstKind = 0;
  while (size - pos >= 12) {
    uint8_t eh[12];
    if (!ReadAt(fFd, eh, 12, pos)) break;
    Reader r{eh, 12};
    uint32_t tag = r.Get<uint32_t>(), len = r.Get<uint32_t>(), crc = r.Get<uint32_t>();
    if (tag != kEntryTag || len < 12 || len > kMaxPayload || sLONG8(len) > size - pos - 12) break;
    std::vector<uint8_t> payload(len);
    if (!ReadAt(fFd, payload.data(), len, pos + 12) || Crc32(payload.data(), len) != crc) break;
    Reader pr{payload.data(), len};
    uLONG8 number = pr.Get<uint64_t>();
    uint32_t count = pr.Get<uint32_t>();
    if (number != fLastNumber + 1) break;  // entries are numbered without gaps
    if (number == 1 && count > 0 && len > 12) fFirstKind = payload[12];
    fLastNumber = number;
    pos += 12 + len;
  }
  if (pos < size && truncateTail) {
    // A torn append from a crash: the entry was never committed to the data file.
    if (ftruncate(fFd, pos) != 0) return ThrowError(VE_DBQ7_JOURNAL_WRITE, VString(fPath));
  }
  fSize = pos;
  return VE_OK;
}

VError DBQ7Journal::Append(const std::vector<std::string>& ops, uLONG8& outNumber, sLONG8& outPreviousSize) {
  if (fFd < 0) return ThrowError(VE_DBQ7_JOURNAL_WRITE, VString(fPath));
  std::string payload;
  Put<uint64_t>(payload, fLastNumber + 1);
  Put<uint32_t>(payload, uint32_t(ops.size()));
  for (const auto& op : ops) payload += op;
  if (payload.size() > kMaxPayload) return ThrowError(VE_DBQ7_JOURNAL_WRITE, VString(fPath), VString("entry too large"));
  std::string e;
  e.reserve(12 + payload.size());
  Put<uint32_t>(e, kEntryTag);
  Put<uint32_t>(e, uint32_t(payload.size()));
  Put<uint32_t>(e, Crc32(reinterpret_cast<const uint8_t*>(payload.data()), payload.size()));
  e += payload;
  outPreviousSize = fSize;
  if (::lseek(fFd, fSize, SEEK_SET) < 0 || !WriteAll(fFd, e.data(), e.size()) || (fSync && ::fdatasync(fFd) != 0)) {
    if (ftruncate(fFd, fSize) != 0) { /* the torn tail is cut at the next open */ }
    return ThrowError(VE_DBQ7_JOURNAL_WRITE, VString(fPath), VString(strerror(errno)));
  }
  fSize += sLONG8(e.size());
  outNumber = ++fLastNumber;
  return VE_OK;
}

void DBQ7Journal::UndoAppend(sLONG8 previousSize, uLONG8 previousNumber) {
  if (fFd >= 0 && ftruncate(fFd, previousSize) == 0) {
    fSize = previousSize;
    fLastNumber = previousNumber;
  }
}

VError DBQ7Journal::ReadEntries(uLONG8 after, std::vector<Entry>& out) const {
  out.clear();
  sLONG8 pos = kHeaderSize;
  while (fSize - pos >= 12) {
    uint8_t eh[12];
    if (!ReadAt(fFd, eh, 12, pos)) break;
    Reader r{eh, 12};
    r.Get<uint32_t>();
    uint32_t len = r.Get<uint32_t>();
    r.Get<uint32_t>();
    if (len < 12 || sLONG8(len) > fSize - pos - 12) break;
    std::vector<uint8_t> payload(len);
    if (!ReadAt(fFd, payload.data(), len, pos + 12)) break;
    pos += 12 + len;
    Reader pr{payload.data(), len};
    Entry e;
    e.fNumber = pr.Get<uint64_t>();
    uint32_t count = pr.Get<uint32_t>();
    if (e.fNumber <= after) continue;
    for (uint32_t i = 0; i < count && pr.ok; ++i) {
      Operation op;
      op.fKind = OpKind(pr.Get<uint8_t>());
      op.fTable = pr.Get<int32_t>();
      op.fRecord = pr.Get<int64_t>();
      if (op.fKind == kOpSaveRecord) {
        uint16_t nf = pr.Get<uint16_t>();
        for (uint16_t k = 0; k < nf && pr.ok; ++k) {
          sWORD f = pr.Get<int16_t>();
          VValueSinglePtr v;
          if (!DecodeValue(pr, v)) break;
          op.fFields.emplace_back(f, std::move(v));
        }
      } else if (op.fKind < kOpCreateData || op.fKind > kOpTruncateTable) {
        pr.ok = false;
      }
      if (pr.ok) e.fOps.push_back(std::move(op));
    }
    if (!pr.ok) return ThrowError(VE_DBQ7_JOURNAL_INVALID, VString(fPath));
    out.push_back(std::move(e));
  }
  return VE_OK;
}

}  // namespace vkit
