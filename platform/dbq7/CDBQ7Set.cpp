#include "platform/dbq7/CDBQ7Set.h"

#include <bit>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/streams/VStream.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace vkit {

namespace {
constexpr sLONG kSetTag = sLONG(FourCC("Q7ST"));
}

sLONG CDBQ7Set::CountRecordsInSet() const {
  sLONG8 n = 0;
  for (uint64_t w : fBits) n += std::popcount(w);
  return sLONG(n);
}

VError CDBQ7Set::Set(sLONG n) {
  if (n < 0) return ThrowError(VE_DBQ7_INVALID_ARGUMENT);
  size_t w = size_t(n >> 6);
  if (w >= fBits.size()) fBits.resize(w + 1, 0);
  fBits[w] |= uint64_t(1) << (n & 63);
  return VE_OK;
}

void CDBQ7Set::Clear(sLONG n) {
  if (n >= 0 && size_t(n >> 6) < fBits.size()) fBits[size_t(n >> 6)] &= ~(uint64_t(1) << (n & 63));
}

sLONG CDBQ7Set::FindNextOne(sLONG n) const {
  if (n < 0) n = 0;
  size_t w = size_t(n >> 6);
  if (w >= fBits.size()) return -1;
  uint64_t cur = fBits[w] & (~uint64_t(0) << (n & 63));
  while (true) {
    if (cur) return sLONG(w * 64 + size_t(std::countr_zero(cur)));
    if (++w >= fBits.size()) return -1;
    cur = fBits[w];
  }
}

VError CDBQ7Set::And(const CDBQ7Set& o) {
  if (o.fTable != fTable) return ThrowError(VE_DBQ7_WRONG_TABLE);
  if (fBits.size() > o.fBits.size()) fBits.resize(o.fBits.size());
  for (size_t i = 0; i < fBits.size(); ++i) fBits[i] &= o.fBits[i];
  return VE_OK;
}

VError CDBQ7Set::Or(const CDBQ7Set& o) {
  if (o.fTable != fTable) return ThrowError(VE_DBQ7_WRONG_TABLE);
  if (fBits.size() < o.fBits.size()) fBits.resize(o.fBits.size(), 0);
  for (size_t i = 0; i < o.fBits.size(); ++i) fBits[i] |= o.fBits[i];
  return VE_OK;
}

VError CDBQ7Set::Minus(const CDBQ7Set& o) {
  if (o.fTable != fTable) return ThrowError(VE_DBQ7_WRONG_TABLE);
  size_t n = std::min(fBits.size(), o.fBits.size());
  for (size_t i = 0; i < n; ++i) fBits[i] &= ~o.fBits[i];
  return VE_OK;
}

void CDBQ7Set::Compact() {
  while (!fBits.empty() && fBits.back() == 0) fBits.pop_back();
}

void CDBQ7Set::Invert(sLONG maxBits) {
  if (maxBits < 0) maxBits = 0;
  size_t words = size_t((sLONG8(maxBits) + 63) / 64);
  fBits.resize(words, 0);
  for (auto& w : fBits) w = ~w;
  if (maxBits & 63) fBits.back() &= (uint64_t(1) << (maxBits & 63)) - 1;
  Compact();
}

CDBQ7Set* CDBQ7Set::Clone() const {
  auto* s = new CDBQ7Set(fTable);
  s->fBits = fBits;
  return s;
}

CDBQ7Selection* CDBQ7Set::ToSelection() const {
  auto* sel = new CDBQ7Selection(fTable);
  auto& recs = sel->RecordsForModify();
  recs.reserve(size_t(CountRecordsInSet()));
  for (size_t w = 0; w < fBits.size(); ++w) {
    uint64_t cur = fBits[w];
    while (cur) {
      recs.push_back(sLONG(w * 64 + size_t(std::countr_zero(cur))));
      cur &= cur - 1;
    }
  }
  return sel;
}

VError CDBQ7Set::WriteToStream(VStream* s) const {
  s->PutLong(kSetTag);
  s->PutLong(fTable);
  s->PutLong(sLONG(fBits.size()));
  for (uint64_t w : fBits) s->PutLong8(sLONG8(w));
  return s->GetLastError();
}

CDBQ7Set* CDBQ7Set::ReadFromStream(VStream* s, VError* outErr) {
  sLONG tag = s->GetLong(), table = s->GetLong(), words = s->GetLong();
  VError err = s->GetLastError();
  // The word count must fit in what the stream still holds.
  if (err == VE_OK && (tag != kSetTag || table < 0 || words < 0 || sLONG8(words) * 8 > s->GetBytesLeft()))
    err = ThrowError(VE_DBQ7_BAD_STREAM);
  CDBQ7Set* set = nullptr;
  if (err == VE_OK) {
    set = new CDBQ7Set(table);
    set->fBits.resize(size_t(words));
    for (auto& w : set->fBits) w = uint64_t(s->GetLong8());
    err = s->GetLastError();
    if (err != VE_OK) { set->Release(); set = nullptr; }
  }
  if (outErr) *outErr = err;
  return set;
}

VError CDBQ7Set::ReadContentFromStream(VStream* s) {
  VError err = VE_OK;
  VRefPtr<CDBQ7Set> read = AdoptRef(ReadFromStream(s, &err));
  if (!read) return err != VE_OK ? err : ThrowError(VE_DBQ7_BAD_STREAM);
  fBits = std::move(read->fBits);
  return VE_OK;
}

VError CDBQ7Set::LoadBits(const uint8_t* bytes, sLONG bitCount) {
  if (bitCount < 0 || (bitCount > 0 && !bytes)) return ThrowError(VE_DBQ7_INVALID_ARGUMENT);
  std::vector<uint64_t> bits(size_t((sLONG8(bitCount) + 63) / 64), 0);
  for (sLONG8 k = 0; k < bitCount; ++k)
    if ((bytes[k >> 3] >> (k & 7)) & 1) bits[size_t(k >> 6)] |= uint64_t(1) << (k & 63);
  fBits = std::move(bits);
  Compact();
  return VE_OK;
}

}  // namespace vkit
