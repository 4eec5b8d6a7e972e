// Feeds arbitrary bytes to the journal reader: opening must refuse or keep the complete
// entries in order, cutting a torn tail, never crash, read past the end or allocate without
// bound; the entries read must be exactly those the opening counted. Each journal is
// opened twice: for reading, then for appending (which cuts the tail).
// The first byte chooses the form: bit 0 clear, the other bytes are the journal file;
// set, they are operations that the journal's own writer frames and checksums (so that
// the operation decoder is reached): each a length byte and that many bytes, a length of
// 0 ending the entry.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/DBQ7Journal.h"

using namespace vkit;

namespace {

// Raw journals live in memory: a file the reader opens by its /proc path.
int RawJournal() {
  static const int fd = memfd_create("q7-fuzz-journal", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  return fd;
}

void OpenAndRead(const std::string& path, bool forAppend) {
  DBQ7Journal journal;
  if (journal.Open(path, forAppend, false) != VE_OK) return;
  std::vector<DBQ7Journal::Entry> entries;
  if (journal.ReadEntries(0, entries) != VE_OK) return;
  // Opening keeps entries numbered 1, 2, ... without gaps: reading gives them all.
  if (entries.size() != journal.GetLastEntryNumber()) std::abort();
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].fNumber != i + 1) std::abort();
}

// A journal written by the journal itself, holding the operations the bytes describe.
bool WriteFramed(const std::string& path, const uint8_t* data, size_t size) {
  ::unlink(path.c_str());
  DBQ7Journal journal;
  if (journal.Create(path, VUUID(), false) != VE_OK) return false;
  std::vector<std::string> ops;
  uLONG8 number = 0;
  sLONG8 previous = 0;
  for (size_t pos = 0; pos < size;) {
    const size_t n = data[pos++];
    if (n == 0 || n > size - pos) {
      if (journal.Append(ops, number, previous) != VE_OK) return false;
      ops.clear();
      if (n == 0) continue;
      break;
    }
    ops.emplace_back(reinterpret_cast<const char*>(data + pos), n);
    pos += n;
  }
  return ops.empty() || journal.Append(ops, number, previous) == VE_OK;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  StErrorContextInstaller errors(false, true);
  if (data[0] & 1) {
    // A file of its own for the writer, removed after each input.
    const std::string path = "/dev/shm/q7-fuzz-journal-" + std::to_string(::getpid());
    if (WriteFramed(path, data + 1, size - 1)) {
      OpenAndRead(path, false);
      OpenAndRead(path, true);
    }
    ::unlink(path.c_str());
    return 0;
  }
  const int fd = RawJournal();
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data + 1, size - 1, 0) != ssize_t(size - 1)) std::abort();
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  OpenAndRead(path, false);
  OpenAndRead(path, true);
  return 0;
}
