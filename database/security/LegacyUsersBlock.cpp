#include "database/security/LegacyUsersBlock.h"

#include <cstring>

#include "database/resources/MacText.h"

namespace q7 {

using namespace vkit;

namespace {

// Length-prefixed keys of our own.
constexpr uint8_t kBlockKey[] = {10, 0x3B, 0xA7, 0x5C, 0x19, 0xE2, 0x84, 0x6F, 0xD0, 0x2E, 0x91};
constexpr uint8_t kPasswordKey[] = {11, 0x47, 0xC3, 0x1A, 0x8E, 0x65, 0xF2, 0x0B, 0x9D, 0x36, 0xA8, 0x74};

template <typename T>
T Get(const uint8_t* p) {
  T v;
  memcpy(&v, p, sizeof v);
  return v;
}

template <typename T>
void Put(uint8_t* p, T v) {
  memcpy(p, &v, sizeof v);
}

template <typename T>
void SwapAt(uint8_t* p) {
  using U = std::conditional_t<sizeof(T) == 2, uint16_t, uint32_t>;
  Put<U>(p, ByteSwap(Get<U>(p)));
}

VString PString(const uint8_t* p, size_t max) { return MacRomanToVString(p + 1, std::min<size_t>(p[0], max)); }

void PutPString(uint8_t* p, const VString& text, size_t max) {
  std::string bytes = VStringToMacRoman(text, max);
  p[0] = uint8_t(bytes.size());
  memcpy(p + 1, bytes.data(), bytes.size());
}

}  // namespace

size_t LegacyBlockKeyLength() { return kBlockKey[0]; }

void ScrambleLegacyUsersBlock(uint8_t* data, size_t size) {
  const size_t length = kBlockKey[0];
  if (length == 0) return;
  for (size_t i = 0; i < size; ++i) data[i] ^= kBlockKey[1 + i % length];
}

void ScrambleLegacyPassword(uint8_t* chars, size_t count) {
  const size_t length = kPasswordKey[0];
  if (length == 0) return;
  for (size_t j = 0; j < count; ++j) chars[j] ^= kPasswordKey[1 + j % length];
}

void SwapLegacyUserRecord(uint8_t* r, sLONG size) {
  SwapAt<sLONG>(r);
  if (size >= kLegacyUserRecordSize) {
    for (sLONG at = 100; at <= 106; at += 2) SwapAt<sWORD>(r + at);
    SwapAt<sLONG>(r + 108);
  } else {
    for (sLONG at = 84; at <= 90; at += 2) SwapAt<sWORD>(r + at);
    SwapAt<sLONG>(r + 92);
  }
}

bool ParseLegacyUsersBlock(const uint8_t* data, size_t size, LegacyUsersBlock& out) {
  out = LegacyUsersBlock();
  if (!data || size < 4) return false;
  std::vector<uint8_t> b(data, data + size);
  ScrambleLegacyUsersBlock(b.data(), b.size());
  LegacyUsersBlock block;
  sLONG head = Get<sWORD>(&b[0]);
  size_t at;
  sLONG users, groups = 0, record;
  if (head < 0) {
    if (size < 6) return false;
    block.fNewerLayout = true;
    users = Get<sWORD>(&b[2]);
    groups = Get<sWORD>(&b[4]);
    at = 6;
    record = kLegacyUserRecordSize;
  } else {
    users = head;
    at = 4;
    record = kLegacyOldUserRecordSize;
  }
  if (users < 0 || groups < 0 || (size - at) / size_t(record) < size_t(users)) return false;
  for (sLONG s = 0; s < users; ++s, at += size_t(record)) {
    uint8_t r[kLegacyUserRecordSize] = {};
    const uint8_t* src = &b[at];
    if (record == kLegacyUserRecordSize) {
      memcpy(r, src, kLegacyUserRecordSize);
    } else {
      // The older record: the same first 68 bytes; its last 28 bytes go to 84.
      memcpy(r, src, 68);
      memcpy(r + 84, src + 68, 28);
    }
    LegacyUser u;
    u.fDeleted = Get<sLONG>(r) == kLegacyDeletedUser;
    u.fName = PString(r + 4, 31);
    size_t passwordLength = std::min<size_t>(r[36], 15);
    ScrambleLegacyPassword(r + 37, passwordLength);
    u.fPassword.assign(reinterpret_cast<const char*>(r + 37), passwordLength);
    u.fStartupMethod = PString(r + 52, 31);
    u.fUseCount = Get<sWORD>(r + 100);
    u.fDay = Get<sWORD>(r + 102);
    u.fMonth = Get<sWORD>(r + 104);
    u.fYear = Get<sWORD>(r + 106);
    u.fDefaultOwner = Get<sLONG>(r + 108);
    block.fUsers.push_back(std::move(u));
  }
  if (block.fNewerLayout) {
    for (sLONG g = 0; g < groups; ++g) {
      if (size - at < size_t(kLegacyGroupHeaderSize)) return false;
      const uint8_t* r = &b[at];
      sLONG slots = Get<sWORD>(r), members = Get<sWORD>(r + 34);
      if (slots < 0 || members < 0 || members > slots) return false;
      if ((size - at - kLegacyGroupHeaderSize) / 2 < size_t(slots)) return false;
      LegacyGroup group;
      group.fName = PString(r + 2, 31);
      group.fOwner = Get<sWORD>(r + 36);
      for (sLONG m = 0; m < members; ++m) group.fMembers.push_back(Get<sWORD>(r + kLegacyGroupHeaderSize + 2 * m));
      block.fGroups.push_back(std::move(group));
      at += size_t(kLegacyGroupHeaderSize) + 2 * size_t(slots);
    }
  }
  out = std::move(block);
  return true;
}

std::vector<uint8_t> BuildLegacyUsersBlock(const LegacyUsersBlock& block) {
  std::vector<uint8_t> b(6);
  Put<uint16_t>(&b[0], 0xA0A0);
  Put<sWORD>(&b[2], sWORD(block.fUsers.size()));
  Put<sWORD>(&b[4], sWORD(block.fGroups.size()));
  for (const LegacyUser& u : block.fUsers) {
    uint8_t r[kLegacyUserRecordSize] = {};
    Put<sLONG>(r, u.fDeleted ? kLegacyDeletedUser : 0);
    PutPString(r + 4, u.fName, 31);
    size_t length = std::min<size_t>(u.fPassword.size(), 15);
    r[36] = uint8_t(length);
    memcpy(r + 37, u.fPassword.data(), length);
    ScrambleLegacyPassword(r + 37, length);
    PutPString(r + 52, u.fStartupMethod, 31);
    Put<sWORD>(r + 100, u.fUseCount);
    Put<sWORD>(r + 102, u.fDay);
    Put<sWORD>(r + 104, u.fMonth);
    Put<sWORD>(r + 106, u.fYear);
    Put<sLONG>(r + 108, u.fDefaultOwner);
    b.insert(b.end(), r, r + sizeof r);
  }
  for (const LegacyGroup& g : block.fGroups) {
    std::vector<uint8_t> r(size_t(kLegacyGroupHeaderSize) + 2 * g.fMembers.size());
    Put<sWORD>(&r[0], sWORD(g.fMembers.size()));
    PutPString(&r[2], g.fName, 31);
    Put<sWORD>(&r[34], sWORD(g.fMembers.size()));
    Put<sWORD>(&r[36], g.fOwner);
    for (size_t m = 0; m < g.fMembers.size(); ++m) Put<sWORD>(&r[38 + 2 * m], sWORD(g.fMembers[m]));
    b.insert(b.end(), r.begin(), r.end());
  }
  ScrambleLegacyUsersBlock(b.data(), b.size());
  return b;
}

}  // namespace q7
