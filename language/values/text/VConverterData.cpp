#include "language/values/text/VConverterData.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace q7 {

using namespace vkit;

namespace {

std::mutex gFolderMutex;
std::string* gResourcesFolder = nullptr;
uLONG gResourcesFolderStamp = 0;

uint32_t Read32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The bytes each table needs after its offset, by kind; a file whose tables do not fit
// is refused rather than read past its end.
constexpr size_t kSingleToUni = VConverterData::kTableHeaderSize + 256 * 2;
constexpr size_t kDoubleToUni = 524 + 65536 * 2;
constexpr size_t kSingleFromUni = VConverterData::kTableHeaderSize + 65536;
constexpr size_t kDoubleFromUni = VConverterData::kTableHeaderSize + 65536 * 2;
// Table files are at most a few hundred kilobytes; anything far larger is not one.
constexpr uintmax_t kMaxFileSize = 16 * 1024 * 1024;

bool ReadHeader(const std::filesystem::path& path, unsigned char (&header)[VConverterData::kHeaderSize]) {
  std::ifstream in(path, std::ios::binary);
  return in && in.read(reinterpret_cast<char*>(header), sizeof header) && std::memcmp(header, "UCVT", 4) == 0;
}

}  // namespace

void VConverterData::SetResourcesFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(gFolderMutex);
  if (!gResourcesFolder) gResourcesFolder = new std::string();
  *gResourcesFolder = folder;
  ++gResourcesFolderStamp;
}

uLONG VConverterData::GetResourcesFolderStamp() {
  std::lock_guard<std::mutex> lock(gFolderMutex);
  return gResourcesFolderStamp;
}

std::string VConverterData::GetLanguageSupportFolder() {
  std::lock_guard<std::mutex> lock(gFolderMutex);
  std::string base;
  if (gResourcesFolder)
    base = *gResourcesFolder;
  else if (const char* env = std::getenv("Q7_RESOURCES"))
    base = env;
  else
    base = "resources";
  return base + "/Language Support";
}

VConverterData* VConverterData::Load(sLONG script) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path folder(GetLanguageSupportFolder());
  std::vector<fs::path> candidates;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    unsigned char header[kHeaderSize];
    if (ReadHeader(it->path(), header) && sLONG(Read32(header + 8)) == script) candidates.push_back(it->path());
  }
  if (candidates.empty()) return nullptr;
  // The listing order of the file system is arbitrary; sorting by name keeps the choice
  // among several candidates the same on every machine.
  std::sort(candidates.begin(), candidates.end());
  fs::path chosen = candidates.front();
  for (const fs::path& p : candidates)
    if (p.filename().string().rfind("mac_", 0) == 0) chosen = p;
  return LoadFile(chosen.string(), script);
}

VConverterData* VConverterData::LoadFile(const std::string& path, sLONG script) {
  std::error_code ec;
  uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size < kHeaderSize || size > kMaxFileSize) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  auto* data = new VConverterData();
  data->fFile.resize(size_t(size));
  if (!in.read(reinterpret_cast<char*>(data->fFile.data()), std::streamsize(size)) || !data->_Parse(script)) {
    data->Release();
    return nullptr;
  }
  return data;
}

bool VConverterData::_Parse(sLONG script) {
  const unsigned char* base = fFile.data();
  size_t size = fFile.size();
  if (std::memcmp(base, "UCVT", 4) != 0) return false;
  fScript = script;
  uint32_t offMac = Read32(base + 12), offUni = Read32(base + 16), offAnsi = Read32(base + 20),
           offFourth = Read32(base + 24);
  if (offUni == 0 || size_t(offUni) + kTableHeaderSize > size) return false;
  fBytesPerChar = sWORD((base[offUni + 8] << 8) | base[offUni + 9]);
  bool dbl = IsDoubleByte();
  auto fits = [size](uint32_t off, size_t need) { return off != 0 && size_t(off) + need <= size; };
  if (!fits(offMac, dbl ? kDoubleToUni : kSingleToUni) || !fits(offUni, dbl ? kDoubleFromUni : kSingleFromUni))
    return false;
  fMacToUni = base + offMac;
  fUniToMac = base + offUni;
  // The ANSI table is optional; without it the Mac table serves.
  fAnsiToUni = fits(offAnsi, dbl ? kDoubleToUni : kSingleToUni) ? base + offAnsi : fMacToUni;
  fFourth = (offFourth != 0 && offFourth < size) ? base + offFourth : nullptr;
  return true;
}

}  // namespace q7
