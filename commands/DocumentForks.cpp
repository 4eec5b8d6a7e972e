#include "commands/DocumentForks.h"

#include <sys/xattr.h>

#include <cerrno>

#include "platform/bedrock/files/VFileErrors.h"

namespace q7 {

namespace {

constexpr uint32_t kAppleDoubleMagic = 0x00051607;
constexpr uint32_t kAppleDoubleVersion = 0x00020000;
constexpr uint32_t kResourceForkEntry = 2;
constexpr size_t kHeaderSize = 26;  // magic, version, 16 filler bytes, entry count
constexpr size_t kEntrySize = 12;

uint32_t _GetBE(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
void _PutBE(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

std::string _Native(const vkit::VFilePath& path) {
  vkit::VString text;
  path.GetPath(text);
  return text.ToUTF8();
}

}  // namespace

vkit::VFilePath GetResourceForkPath(const vkit::VFile& document) {
  vkit::VString name;
  document.GetName(name);
  vkit::VFilePath path = document.GetPath();
  vkit::VString companion("._");
  companion.AppendString(name);
  path.SetFileName(companion);
  return path;
}

vkit::VError ReadResourceFork(const vkit::VFile& document, std::vector<uint8_t>& out, int64_t maxSize) {
  out.clear();
  vkit::VFile companion(GetResourceForkPath(document));
  if (!companion.Exists()) return vkit::VE_OK;
  std::vector<uint8_t> file;
  vkit::VError err = companion.GetContent(file, maxSize + int64_t(kHeaderSize) + 4096);
  if (err != vkit::VE_OK) return err;
  if (file.size() < kHeaderSize || _GetBE(file.data()) != kAppleDoubleMagic) return vkit::VE_STREAM_BAD_DATA;
  const size_t count = size_t(file[24]) << 8 | file[25];
  if (count > (file.size() - kHeaderSize) / kEntrySize) return vkit::VE_STREAM_BAD_DATA;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* entry = file.data() + kHeaderSize + i * kEntrySize;
    if (_GetBE(entry) != kResourceForkEntry) continue;
    const size_t offset = _GetBE(entry + 4), length = _GetBE(entry + 8);
    if (offset > file.size() || length > file.size() - offset) return vkit::VE_STREAM_BAD_DATA;
    if (int64_t(length) >= maxSize) return vkit::VE_STREAM_TOO_LARGE;
    out.assign(file.begin() + ptrdiff_t(offset), file.begin() + ptrdiff_t(offset + length));
    return vkit::VE_OK;
  }
  return vkit::VE_OK;
}

vkit::VError WriteResourceFork(const vkit::VFile& document, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> file;
  _PutBE(file, kAppleDoubleMagic);
  _PutBE(file, kAppleDoubleVersion);
  file.resize(file.size() + 16, 0);
  file.push_back(0);
  file.push_back(1);
  _PutBE(file, kResourceForkEntry);
  _PutBE(file, uint32_t(kHeaderSize + kEntrySize));
  _PutBE(file, uint32_t(bytes.size()));
  file.insert(file.end(), bytes.begin(), bytes.end());
  return vkit::VFile(GetResourceForkPath(document)).SetContent(file.data(), file.size());
}

vkit::VError SetFileTypeAndCreator(const vkit::VFile& document, vkit::OsType type, vkit::OsType creator) {
  const std::string path = _Native(document.GetPath());
  for (const auto& [name, code] : {std::pair{kFileTypeAttribute, type}, std::pair{kFileCreatorAttribute, creator}}) {
    if (code == 0) continue;
    const char text[4] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
    if (setxattr(path.c_str(), name, text, 4, 0) != 0 && errno != ENOTSUP && errno != EOPNOTSUPP)
      return vkit::FileErrorFromErrno(errno, vkit::VE_FILE_CANNOT_WRITE);
  }
  return vkit::VE_OK;
}

}  // namespace q7
