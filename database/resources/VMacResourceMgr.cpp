#include "database/resources/VMacResourceMgr.h"

#include <fstream>
#include <iterator>

namespace q7 {

using namespace vkit;

struct VMacResourceMgr::File {
  std::string fPath;
  std::vector<uLONG> fTypes;                              // in map order
  std::vector<std::vector<std::unique_ptr<VMacResource>>> fResources;  // by type, in map order
};

namespace {

uint32_t BE32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
uint16_t BE16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] << 8 | b[at + 1]); }

// Reads the map and every resource; false when anything points outside the file.
bool ReadClassicFile(const std::vector<uint8_t>& b, sWORD ref, std::vector<uLONG>& types,
                     std::vector<std::vector<std::unique_ptr<VMacResource>>>& resources) {
  if (b.size() < 16) return false;
  const uint64_t dataStart = BE32(b, 0), mapStart = BE32(b, 4), dataLength = BE32(b, 8), mapLength = BE32(b, 12);
  if (dataStart + dataLength > b.size() || mapStart + mapLength > b.size() || mapLength < 30) return false;
  const uint64_t typeList = mapStart + BE16(b, size_t(mapStart) + 24);
  const uint64_t nameList = mapStart + BE16(b, size_t(mapStart) + 26);
  const uint64_t mapEnd = mapStart + mapLength;
  if (typeList + 2 > mapEnd) return false;
  const size_t typeCount = size_t(uint16_t(BE16(b, size_t(typeList)) + 1)) % 0x10000;  // 0xFFFF: none
  if (typeList + 2 + uint64_t(typeCount) * 8 > mapEnd) return false;
  for (size_t t = 0; t < typeCount; ++t) {
    const size_t entry = size_t(typeList) + 2 + t * 8;
    const uLONG type = BE32(b, entry);
    const size_t count = size_t(BE16(b, entry + 4)) + 1;
    const uint64_t refs = typeList + BE16(b, entry + 6);
    if (refs + uint64_t(count) * 12 > mapEnd) return false;
    types.push_back(type);
    resources.emplace_back();
    for (size_t r = 0; r < count; ++r) {
      const size_t at = size_t(refs) + r * 12;
      auto res = std::make_unique<VMacResource>();
      res->fFile = ref;
      res->fType = type;
      res->fID = sWORD(BE16(b, at));
      const uint16_t nameOffset = BE16(b, at + 2);
      res->fAttributes = b[at + 4];
      const uint64_t data = dataStart + (BE32(b, at + 4) & 0xFFFFFF);
      if (data + 4 > dataStart + dataLength) return false;
      const uint64_t length = BE32(b, size_t(data));
      if (data + 4 + length > dataStart + dataLength) return false;
      res->fData.assign(b.begin() + ptrdiff_t(data + 4), b.begin() + ptrdiff_t(data + 4 + length));
      if (nameOffset != 0xFFFF) {
        const uint64_t name = nameList + nameOffset;
        if (name + 1 > mapEnd || name + 1 + b[size_t(name)] > mapEnd) return false;
        res->fHasName = true;
        res->fName.assign(reinterpret_cast<const char*>(&b[size_t(name) + 1]), b[size_t(name)]);
      }
      resources.back().push_back(std::move(res));
    }
  }
  return true;
}

}  // namespace

VMacResourceMgr& VMacResourceMgr::Get() {
  static VMacResourceMgr sManager;
  return sManager;
}

sWORD VMacResourceMgr::OpenResFile(const std::string& path) {
  std::lock_guard lock(fMutex);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    _Set(kResErr_FileNotFound);
    return -1;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return OpenResFile(bytes, path);
}

sWORD VMacResourceMgr::OpenResFile(const std::vector<uint8_t>& bytes, const std::string& name) {
  std::lock_guard lock(fMutex);
  size_t slot = 0;
  while (slot < fFiles.size() && fFiles[slot]) ++slot;
  if (slot >= 0x7FFE) {
    _Set(kResErr_FileNotOpen);
    return -1;
  }
  auto file = std::make_unique<File>();
  file->fPath = name;
  if (!ReadClassicFile(bytes, sWORD(slot + 1), file->fTypes, file->fResources)) {
    _Set(kResErr_MapDamaged);
    return -1;
  }
  if (slot == fFiles.size()) fFiles.emplace_back();
  fFiles[slot] = std::move(file);
  fCurrent = sWORD(slot + 1);
  _Set(kResErr_NoErr);
  return fCurrent;
}

void VMacResourceMgr::CloseResFile(sWORD ref) {
  std::lock_guard lock(fMutex);
  if (ref < 1 || size_t(ref) > fFiles.size() || !fFiles[size_t(ref) - 1]) {
    _Set(kResErr_FileNotOpen);
    return;
  }
  fFiles[size_t(ref) - 1].reset();
  if (fCurrent == ref) fCurrent = -1;
  _Set(kResErr_NoErr);
}

void VMacResourceMgr::UpdateResFile(sWORD ref) {
  std::lock_guard lock(fMutex);
  _Set(ref >= 1 && size_t(ref) <= fFiles.size() && fFiles[size_t(ref) - 1] ? kResErr_NoErr : kResErr_FileNotOpen);
}

void VMacResourceMgr::UseResFile(sWORD ref) {
  std::lock_guard lock(fMutex);
  if (ref >= 1 && size_t(ref) <= fFiles.size() && fFiles[size_t(ref) - 1]) {
    fCurrent = ref;
    _Set(kResErr_NoErr);
  } else {
    _Set(kResErr_FileNotOpen);
  }
}

void VMacResourceMgr::RestoreResFile(sWORD ref) {
  std::lock_guard lock(fMutex);
  if (ref == -1 || (ref >= 1 && size_t(ref) <= fFiles.size() && fFiles[size_t(ref) - 1])) fCurrent = ref;
}

sWORD VMacResourceMgr::CurResFile() const {
  std::lock_guard lock(fMutex);
  return fCurrent;
}

sWORD VMacResourceMgr::ResError() const {
  std::lock_guard lock(fMutex);
  return fError;
}

VMacResourceMgr::File* VMacResourceMgr::_Current() {
  if (fCurrent < 1 || size_t(fCurrent) > fFiles.size()) return nullptr;
  return fFiles[size_t(fCurrent) - 1].get();
}

MacResHandle VMacResourceMgr::Get1Resource(uLONG type, sWORD id) {
  std::lock_guard lock(fMutex);
  if (File* f = _Current())
    for (size_t t = 0; t < f->fTypes.size(); ++t)
      if (f->fTypes[t] == type)
        for (auto& r : f->fResources[t])
          if (r->fID == id) {
            _Set(kResErr_NoErr);
            return r.get();
          }
  _Set(kResErr_NotFound);
  return nullptr;
}

MacResHandle VMacResourceMgr::Get1NamedResource(uLONG type, const std::string& name) {
  std::lock_guard lock(fMutex);
  if (File* f = _Current())
    for (size_t t = 0; t < f->fTypes.size(); ++t)
      if (f->fTypes[t] == type)
        for (auto& r : f->fResources[t])
          if (r->fHasName && r->fName == name) {
            _Set(kResErr_NoErr);
            return r.get();
          }
  _Set(kResErr_NotFound);
  return nullptr;
}

MacResHandle VMacResourceMgr::Get1IndResource(uLONG type, sWORD index) {
  std::lock_guard lock(fMutex);
  if (File* f = _Current())
    for (size_t t = 0; t < f->fTypes.size(); ++t)
      if (f->fTypes[t] == type && index >= 1 && size_t(index) <= f->fResources[t].size()) {
        _Set(kResErr_NoErr);
        return f->fResources[t][size_t(index) - 1].get();
      }
  _Set(kResErr_NotFound);
  return nullptr;
}

sWORD VMacResourceMgr::Count1Resources(uLONG type) {
  std::lock_guard lock(fMutex);
  _Set(kResErr_NoErr);
  if (File* f = _Current())
    for (size_t t = 0; t < f->fTypes.size(); ++t)
      if (f->fTypes[t] == type) return sWORD(f->fResources[t].size());
  return 0;
}

sWORD VMacResourceMgr::Count1Types() {
  std::lock_guard lock(fMutex);
  _Set(kResErr_NoErr);
  File* f = _Current();
  return f ? sWORD(f->fTypes.size()) : 0;
}

void VMacResourceMgr::Get1IndType(uLONG* outType, sWORD index) {
  std::lock_guard lock(fMutex);
  File* f = _Current();
  const bool ok = f && index >= 1 && size_t(index) <= f->fTypes.size();
  *outType = ok ? f->fTypes[size_t(index) - 1] : 0;
  _Set(ok ? kResErr_NoErr : kResErr_NotFound);
}

void VMacResourceMgr::GetResInfo(MacResHandle handle, sWORD* outID, uLONG* outType, std::string* outName) {
  std::lock_guard lock(fMutex);
  if (!handle) {
    _Set(kResErr_NotFound);
    return;
  }
  if (outID) *outID = handle->fID;
  if (outType) *outType = handle->fType;
  if (outName) *outName = handle->fName;
  _Set(kResErr_NoErr);
}

sWORD VMacResourceMgr::GetResAttrs(MacResHandle handle) {
  std::lock_guard lock(fMutex);
  _Set(handle ? kResErr_NoErr : kResErr_NotFound);
  return handle ? handle->fAttributes : 0;
}

void VMacResourceMgr::RemoveResource(MacResHandle handle) {
  std::lock_guard lock(fMutex);
  _Set(handle ? kResErr_WritePermission : kResErr_NotFound);
}

}  // namespace q7
