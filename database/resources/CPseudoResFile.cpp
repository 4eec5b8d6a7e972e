#include "database/resources/CPseudoResFile.h"

#include <cstring>

#include "database/CPseudoResManager.h"
#include "database/resources/MacText.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr size_t kHeaderRead = 36;
constexpr size_t kEntrySize = 20;
constexpr uLONG kNamesType = FourCC("NAM#");
constexpr sWORD kNamesID = 128;
constexpr size_t kNameRecord = 34;

// Our scrambling table and the multiple of the stamp that the second key uses.
constexpr uint32_t kScrambleTable[16] = {0x5A3C96E1, 0x1F2E3D4C, 0x8B7A6958, 0xC3D2E1F0, 0x0F1E2D3C, 0x4B5A6978,
                                         0x8796A5B4, 0xC3B2A190, 0x13579BDF, 0x2468ACE0, 0xFEDCBA98, 0x76543210,
                                         0x0A1B2C3D, 0x4E5F6071, 0x8293A4B5, 0xC6D7E8F9};
constexpr uint32_t kStampMultiple = 2654435761u;

uint32_t NowAs1904() {
  VTime now = VTime::Now();
  sLONG seconds = 0;
  // Local time, as the files keep it.
  VResourceInfo::ConvertVTimeToTimeStamp(now, seconds);
  return uint32_t(seconds + now.GetLocalOffset());
}

}  // namespace

CPseudoResFile::CPseudoResFile(const std::string& path, bool readOnly, CPseudoResManager* manager)
    : CPseudoResContainer(path, readOnly, manager) {
  fKind = FourCC("None");
  fUpdatesEnabled = true;
}

CPseudoResFile::CPseudoResFile(std::vector<uint8_t> bytes, CPseudoResManager* manager)
    : CPseudoResContainer(std::string(), true, manager), fInMemory(true), fMemory(std::move(bytes)) {
  fKind = FourCC("None");
  if (fMemory.empty()) fMemory.push_back(0);  // fmemopen needs a byte; shorter than a header all the same
}

CPseudoResFile::~CPseudoResFile() {
  if (fFile) fclose(fFile);
}

void CPseudoResFile::Close(bool save) {
  if (fFile) fclose(fFile);
  fFile = nullptr;
  fTypes.clear();
  fNames.clear();
  CPseudoResContainer::Close(save);
}

bool CPseudoResFile::_ReadAt(uLONG8 position, void* out, size_t size) const {
  if (!fFile || position > fFileSize || size > fFileSize - position) return false;
  std::lock_guard<std::mutex> lock(fFileLock);
  if (fseeko(fFile, off_t(position), SEEK_SET) != 0) return false;
  return fread(out, 1, size, fFile) == size;
}

sWORD CPseudoResFile::Init(bool addToChain, bool showAll) {
  fShowAll = showAll;
  fTypes.clear();
  fFile = fInMemory ? fmemopen(fMemory.data(), fMemory.size(), "rb") : fopen(fPath.c_str(), "rb");
  if (!fFile) return fLastError = kRes_IOError;
  fseeko(fFile, 0, SEEK_END);
  fFileSize = uLONG8(ftello(fFile));
  auto fail = [&](sWORD error) {
    fclose(fFile);
    fFile = nullptr;
    fTypes.clear();
    return fLastError = error;
  };
  uint8_t header[kHeaderRead];
  if (!_ReadAt(0, header, kHeaderRead)) {
    // Shorter than a header: an empty file.
    if (addToChain && fManager) fManager->AddResFile(this);
    return fLastError = kRes_OK;
  }
  uint32_t word[5];
  memcpy(word, header, sizeof word);
  const uint32_t lo = FourCC("DDUU"), hi = FourCC("DDUY");
  fNative = word[0] >= lo && word[0] <= hi;
  if (!fNative)
    for (uint32_t& w : word) w = ByteSwap(w);
  uint32_t signature = word[0];
  if (signature == FourCC("DDUW")) signature = FourCC("DDUX");  // rewritten only by a writer
  if (signature == lo) return fail(kRes_TooOld);
  if (signature != FourCC("DDUV") && signature != FourCC("DDUX") && signature != hi) return fail(kRes_Refused);
  fSignature = signature;
  const uint32_t mapPosition = word[2], mapLength = word[4];
  auto get16 = [&](const uint8_t* p) {
    uint16_t v;
    memcpy(&v, p, 2);
    return fNative ? v : ByteSwap(v);
  };
  auto get32 = [&](const uint8_t* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return fNative ? v : ByteSwap(v);
  };
  // The whole map is read at once, and each count checked against what remains of it.
  if (mapLength < 2 || uLONG8(mapPosition) + mapLength > fFileSize) return fail(kRes_IOError);
  std::vector<uint8_t> map(mapLength);
  if (!_ReadAt(mapPosition, map.data(), map.size())) return fail(kRes_IOError);
  sLONG typeCount = sWORD(get16(map.data()));
  if (typeCount < 0) return fail(kRes_MapNotBuilt);
  size_t at = 2;
  const uint32_t now = NowAs1904();
  for (sLONG t = 0; t < typeCount; ++t) {
    if (map.size() - at < 6) return fail(kRes_IOError);
    sLONG count = sWORD(get16(&map[at]));
    if (count < 0) return fail(kRes_MapNotBuilt);
    TypeRecord record;
    record.fType = get32(&map[at + 2]);
    at += 6;
    if ((map.size() - at) / kEntrySize < size_t(count)) return fail(kRes_IOError);
    record.fEntries.resize(size_t(count));
    for (Entry& e : record.fEntries) {
      e.fPosition = get32(&map[at + 4]);
      e.fLength = get32(&map[at + 8]);
      e.fAttributes = uWORD(get16(&map[at + 12]) & 0x2C00);
      e.fID = sWORD(get16(&map[at + 14]));
      e.fStamp = get32(&map[at + 16]);
      if (e.fStamp == 0xFFFFFFFF) e.fStamp = now;
      at += kEntrySize;
    }
    fTypes.push_back(std::move(record));
  }
  if (addToChain && fManager) fManager->AddResFile(this);
  return fLastError = kRes_OK;
}

const CPseudoResFile::TypeRecord* CPseudoResFile::_FindType(uLONG type) const {
  for (const TypeRecord& t : fTypes)
    if (t.fType == type) return &t;
  return nullptr;
}

const CPseudoResFile::Entry* CPseudoResFile::_Find(uLONG type, sLONG id) const {
  if (const TypeRecord* t = _FindType(type))
    for (const Entry& e : t->fEntries)
      if (e.fID == id && _Visible(e)) return &e;
  return nullptr;
}

void CPseudoResFile::Scramble(uint8_t* data, size_t size, uLONG stamp, bool secondKey) {
  uint32_t key = ByteSwap(uint32_t(secondKey ? stamp * kStampMultiple : stamp));
  for (size_t i = 0; i + 4 <= size; i += 4) {
    uint32_t w;
    memcpy(&w, data + i, 4);
    w ^= key ^ kScrambleTable[(i / 4) % 16];
    memcpy(data + i, &w, 4);
  }
}

sWORD CPseudoResFile::GetResBytes(OsType type, sLONG id, std::vector<uint8_t>& outData) const {
  outData.clear();
  const Entry* e = _Find(type, id);
  if (!e) return fLastError = kRes_NotFound;
  // The block must lie inside the file before anything is allocated for it.
  if (e->fLength < 8 || uLONG8(e->fPosition) + e->fLength > fFileSize) return fLastError = kRes_IOError;
  outData.resize(e->fLength - 8);
  if (!_ReadAt(uLONG8(e->fPosition) + 8, outData.data(), outData.size())) {
    outData.clear();
    return fLastError = kRes_IOError;
  }
  if (e->fAttributes & kScrambled) Scramble(outData.data(), outData.size(), e->fStamp, e->fAttributes & kScrambleKey2);
  _SwapResource(!fNative, type, sLONG(outData.size()), outData.data());
  return fLastError = kRes_OK;
}

bool CPseudoResFile::GetRes(OsType type, sWORD id, std::vector<uint8_t>& outData) const {
  return GetResBytes(type, id, outData) == kRes_OK;
}
bool CPseudoResFile::GetResData(OsType type, sLONG id, std::vector<uint8_t>& outData) const {
  return GetResBytes(type, id, outData) == kRes_OK;
}
VError CPseudoResFile::AddRes(OsType, sWORD, const void*, VSize) { return VE_UNKNOWN_ERROR; }
sWORD CPseudoResFile::AddResData(OsType, sLONG, const void*, VSize) { return fLastError = kRes_NoContainer; }

sLONG CPseudoResFile::GetResSize(OsType type, sLONG id) const {
  const Entry* e = _Find(type, id);
  return e && e->fLength >= 8 ? sLONG(e->fLength - 8) : -1;
}

sWORD CPseudoResFile::GetResIDList(OsType type, std::vector<sLONG>& outIDs) const {
  if (const TypeRecord* t = _FindType(type))
    for (const Entry& e : t->fEntries)
      if (_Visible(e)) outIDs.push_back(e.fID);
  return kRes_OK;
}

bool CPseudoResFile::GetTypeList(std::vector<uLONG>& outTypes) const {
  for (const TypeRecord& t : fTypes) outTypes.push_back(t.fType);
  return true;
}

uLONG CPseudoResFile::GetIndTyp(sWORD index) const {
  return index >= 1 && size_t(index) <= fTypes.size() ? fTypes[size_t(index) - 1].fType : FourCC("????");
}

sWORD CPseudoResFile::GetResStamp(OsType type, sLONG id, uLONG& outStamp) const {
  const Entry* e = _Find(type, id);
  outStamp = e ? e->fStamp : 0;
  return e ? kRes_OK : kRes_NotFound;
}

bool CPseudoResFile::GetResModificationTime(OsType type, sLONG id, VTime& outTime) const {
  const Entry* e = _Find(type, id);
  if (!e) return false;
  VResourceInfo::ConvertTimeStampToVTime(sLONG(e->fStamp), outTime, true);
  return true;
}

sLONG CPseudoResFile::CountRes(OsType type) const {
  std::vector<sLONG> ids;
  GetResIDList(type, ids);
  return sLONG(ids.size());
}

sLONG CPseudoResFile::CountRes() const {
  sLONG n = 0;
  for (const TypeRecord& t : fTypes)
    for (const Entry& e : t.fEntries) n += _Visible(e) ? 1 : 0;
  return n;
}

sWORD CPseudoResFile::GetIndResAttributes(OsType type, sWORD index, sLONG& outID) const {
  outID = 0;
  const TypeRecord* t = _FindType(type);
  if (!t || index < 1 || size_t(index) > t->fEntries.size()) return 0;
  outID = t->fEntries[size_t(index) - 1].fID;
  return sWORD(t->fEntries[size_t(index) - 1].fAttributes);
}

sWORD CPseudoResFile::_LoadNames() const {
  if (fNamesLoaded) return kRes_OK;
  fNamesLoaded = true;
  std::vector<uint8_t> table;
  if (GetResBytes(kNamesType, kNamesID, table) != kRes_OK) return kRes_OK;  // no names
  auto get32 = [&](size_t at) {
    uint32_t v;
    memcpy(&v, &table[at], 4);
    return fNative ? v : ByteSwap(v);
  };
  if (table.size() < 4) return kRes_OK;
  uint32_t types = get32(0);
  size_t at = 4;
  for (uint32_t t = 0; t < types; ++t) {
    if (table.size() - at < 8) break;
    uint32_t type = get32(at), count = get32(at + 4);
    at += 8;
    if ((table.size() - at) / kNameRecord < count) break;  // a count past the end: refused
    for (uint32_t i = 0; i < count; ++i, at += kNameRecord) {
      uint16_t id;
      memcpy(&id, &table[at], 2);
      if (!fNative) id = ByteSwap(id);
      size_t length = std::min<size_t>(table[at + 2], 31);
      fNames[{type, sWORD(id)}] = MacRomanToVString(&table[at + 3], length);
    }
  }
  return kRes_OK;
}

sWORD CPseudoResFile::GetResName(OsType type, sLONG id, VString& outName) const {
  outName.Clear();
  if (!_Find(type, id)) return kRes_NotFound;
  _LoadNames();
  auto it = fNames.find({type, sWORD(id)});
  if (it == fNames.end()) outName.SetNull(true);
  else outName = it->second;
  return kRes_OK;
}

sLONG CPseudoResFile::GetResID(OsType type, const VString& name) const {
  _LoadNames();
  for (const auto& [key, value] : fNames)
    if (key.first == type && value.EqualToString(name, false) && _Find(type, key.second)) return key.second;
  fLastError = kRes_NotFound;
  return 0;
}

}  // namespace q7
