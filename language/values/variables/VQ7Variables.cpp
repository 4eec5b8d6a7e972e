#include "language/values/variables/VQ7Variables.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/pointers/UnicodePolicy.h"
#include "language/values/text/PascalStrings.h"
#include "language/values/variables/ConstStringHash.h"
#include "language/values/variables/TokenNames.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/text/VCollator.h"

namespace q7 {

namespace {

constexpr size_t kNoOffset = ~size_t(0);

bool IsTemporaryName(const uint8_t* name) { return name[0] > 0 && name[1] == '$'; }

// The language error of a variable that could not be made or stored.
void ThrowMemoryError(sWORD number) {
  vkit::ThrowError(vkit::MAKE_VERROR(vkit::FourCC("Q7RT"), sLONG(number)));
}

bool NeedsSeparateRecord(uint8_t kind) { return kind == kCV_String || kind == kCV_StrFix; }

}  // namespace

VQ7Variable::~VQ7Variable() { DisposeCV(GetRecord().fValue); }

const uint8_t* VQ7Variable::GetTokenString() const {
  const auto& buffer = fOwner->GetTokenBuffer();
  if (fTokenOffset == kNoOffset || fTokenOffset >= buffer.size()) throw std::out_of_range("token name");
  return buffer.data() + fTokenOffset;
}

bool VQ7Variable::ReplaceValue(const champvar* value, bool force, const bool* dimmed, const uint32_t* stamp) {
  AttributedValue* record = &GetRecord();
  bool dimmedChanged = dimmed && *dimmed != ((record->fAttributes & kAttrDimmed) != 0);
  if (value) {
    if (NeedsSeparateRecord(value->GetKind()) && value->GetKind() != record->fValue.GetKind() && !fSeparate) {
      try {
        fSeparate = std::make_unique<AttributedValue>(*record);
        fOwner->_Reshape();
      } catch (const std::bad_alloc&) {
        ThrowMemoryError(-108);
        return false;
      }
      record = fSeparate.get();
    }
    if (stamp) record->fStamp = *stamp;
    else if (force || dimmedChanged || VQ7Variables::IsDifferentCV(record->fValue, *value)) ++record->fStamp;
    copy2cv(*value, record->fValue);
  } else if (stamp) {
    record->fStamp = *stamp;
  } else if (force || dimmedChanged) {
    ++record->fStamp;
  }
  if (dimmedChanged) record->fAttributes = uint16_t(*dimmed ? record->fAttributes | kAttrDimmed : record->fAttributes & ~kAttrDimmed);
  return true;
}

uint64_t VQ7Variables::NextShape() {
  static std::atomic<uint64_t> sNext{1};
  return sNext.fetch_add(1, std::memory_order_relaxed);
}

VQ7Variables::~VQ7Variables() {
  for (auto* v : fSorted) delete v;
  if (fCollator) fCollator->Release();
}

size_t VQ7Variables::KeyHash::operator()(const Key& k) const { return size_t(ComputeConstStringPtrHash(k.Bytes())); }

bool VQ7Variables::KeyEqual::operator()(const Key& a, const Key& b) const { return SameTokenName(a.Bytes(), b.Bytes()); }

bool VQ7Variables::IsDifferentCV(const champvar& current, const champvar& value) {
  if (current.GetKind() != value.GetKind()) return true;
  switch (current.GetKind()) {
    case kCV_String: return pstrcmp(current.PString(), value.PString()) != 0;
    case kCV_StrFix: return pstrcmp(current.FixPString(), value.FixPString()) != 0;
    case kCV_Real: return current.GetReal() != value.GetReal();
    case kCV_Date: return !(current.GetDate() == value.GetDate());
    case kCV_Boolean: return current.fPayload[0] != value.fPayload[0];
    case kCV_Long:
    case kCV_Time: return current.GetLong() != value.GetLong();
    case kCV_Long8: return current.GetLong8() != value.GetLong8();
    default: return true;
  }
}

bool VQ7Variables::CollatorLess::operator()(const VQ7Variable* a, const VQ7Variable* b) const {
  return fOwner->fCollator->CompareString(a->GetName(), b->GetName(), false) < 0;
}
bool VQ7Variables::CollatorLess::operator()(const VQ7Variable* a, const vkit::VString& b) const {
  return fOwner->fCollator->CompareString(a->GetName(), b, false) < 0;
}
bool VQ7Variables::CollatorLess::operator()(const vkit::VString& a, const VQ7Variable* b) const {
  return fOwner->fCollator->CompareString(a, b->GetName(), false) < 0;
}

VQ7Variable* VQ7Variables::_Find(const vkit::VCollator& collator, const uint8_t* name, Sorted::iterator* outPlace) {
  if (outPlace) *outPlace = fSorted.end();
  if (auto it = fIndex.find(Key{nullptr, name}); it != fIndex.end()) return it->second;
  if (!fCollator) {
    fCollator = &collator;
    fCollator->Retain();
  }
  if (fSorted.empty()) return nullptr;
  vkit::VString text;
  TokenNameToVString(name, text);
  auto it = fSorted.lower_bound(text);
  if (outPlace) *outPlace = it;
  if (it != fSorted.end() && fCollator->EqualString((*it)->GetName(), text, false)) return *it;
  return nullptr;
}

VQ7Variable* VQ7Variables::_AddVariable(const uint8_t* name, Sorted::iterator place, const champvar* value,
                                        const bool* dimmed, const uint32_t* stamp, bool frozen) {
  vkit::VString text;
  TokenNameToVString(name, text);
  bool indexed = !IsTemporaryName(name);
  size_t offset = kNoOffset;
  size_t bufferSize = fTokenNames.size();
  VQ7Variable* v = nullptr;
  Sorted::iterator entry = fSorted.end();
  try {
    if (indexed) {
      offset = fTokenNames.size();
      fTokenNames.insert(fTokenNames.end(), name, name + name[0] + 1);
    }
    _Reshape();
    v = new VQ7Variable(this, text, offset);
    if (value && NeedsSeparateRecord(value->GetKind())) v->fSeparate = std::make_unique<AttributedValue>();
    AttributedValue& r = v->GetRecord();
    r.fAttributes = uint16_t((dimmed && *dimmed ? kAttrDimmed : 0) | (frozen ? kAttrFrozen : 0));
    r.fStamp = stamp ? *stamp : 1;
    BuildEmptyCV(kCV_Undefined, 0, r.fValue);
    entry = fSorted.insert(place, v);  // the place found: constant time
    if (indexed) fIndex.emplace(Key{v, nullptr}, v);
    if (value) copy2cv(*value, r.fValue);
  } catch (const std::bad_alloc&) {
    if (v) {
      if (entry != fSorted.end()) fSorted.erase(entry);
      BuildEmptyCV(kCV_Undefined, 0, v->GetRecord().fValue);
      delete v;
    }
    fTokenNames.resize(bufferSize);
    ThrowMemoryError(53);
    return nullptr;
  }
  return v;
}

bool VQ7Variables::GetValue(const vkit::VCollator& collator, const uint8_t* name, champvar* outValue,
                            bool* outFrozen, bool* outDimmed, uint32_t* outStamp) {
  VQ7Variable* v = _Find(collator, name, nullptr);
  const AttributedValue* r = v ? &v->GetRecord() : nullptr;
  if (outValue) {
    if (r) {
      copy2cv(r->fValue, *outValue);
      outValue->fFlag = 0;
    } else {
      BuildEmptyCV(kCV_Undefined, 0, *outValue);
    }
  }
  if (outFrozen) *outFrozen = r && (r->fAttributes & kAttrFrozen);
  if (outDimmed) *outDimmed = r && (r->fAttributes & kAttrDimmed);
  if (outStamp) *outStamp = r ? r->fStamp : 0;
  return v != nullptr;
}

AttributedValue* VQ7Variables::GetVariableAttributedValue(const vkit::VCollator& collator, const uint8_t* name) {
  VQ7Variable* v = _Find(collator, name, nullptr);
  return v ? &v->GetRecord() : nullptr;
}

int VQ7Variables::SetValue(const vkit::VCollator& collator, const uint8_t* name, champvar* value, unsigned flags,
                           const bool* dimmed, const uint32_t* stamp) {
  Sorted::iterator position;
  VQ7Variable* v = _Find(collator, name, &position);
  bool force = flags & 1;
  if (!value) {
    if (!v) return -1;
    return v->ReplaceValue(nullptr, force, dimmed, stamp) ? 0 : -3;
  }
  if (v) {
    champvar a;
    copy2cv(v->GetRecord().fValue, a);
    int err;
    if (v->GetRecord().fAttributes & kAttrFrozen) {
      err = DataSourceSetValue(a, *value, false, flags);
    } else {
      champvar b;
      copy2cv(*value, b);
      if (ConformToUnicodePolicy(b, fUnicode, (flags & 2) != 0)) flags |= 2;
      err = DataSourceSetValue(a, b, true, flags);
      if (err != 0 && (flags & 2) && !(b.GetKind() == value->GetKind() && std::memcmp(&b, value, sizeof b) == 0))
        effcv(b);  // the conversion made here is not the caller's to free
    }
    if (err != 0) return err;
    return v->ReplaceValue(&a, force, dimmed, stamp) ? 0 : -3;
  }
  champvar a;
  copy2cv(*value, a);
  bool converted = ConformToUnicodePolicy(a, fUnicode, (flags & 2) != 0);
  if (!(flags & 2) && !converted) {
    BuildEmptyCV(kCV_Undefined, 0, a);
    if (!copycv(*value, a)) return -3;
  }
  if (!_AddVariable(name, position, &a, dimmed, stamp, false)) {
    effcv(a);
    return -3;
  }
  return 0;
}

int VQ7Variables::ReplaceValue(const vkit::VCollator& collator, const uint8_t* name, champvar* value,
                               const bool* dimmed, const uint32_t* stamp) {
  champvar a;
  if (value) {
    copy2cv(*value, a);
    ConformToUnicodePolicy(a, fUnicode, true);
  }
  Sorted::iterator position;
  if (VQ7Variable* v = _Find(collator, name, &position)) return v->ReplaceValue(value ? &a : nullptr, true, dimmed, stamp) ? 0 : -3;
  return _AddVariable(name, position, value ? &a : nullptr, dimmed, stamp, false) ? 0 : -3;
}

int VQ7Variables::DefineVariable(const vkit::VCollator& collator, const uint8_t* name, uint8_t kind,
                                 sWORD fixedLength) {
  if (IsArrayKind(kind)) return -5;
  if (fUnicode ? (kind == kCV_String || kind == kCV_Text || kind == kCV_StrFix) : kind == kCV_Unicode) return -5;
  Sorted::iterator position;
  if (VQ7Variable* v = _Find(collator, name, &position)) {
    AttributedValue& r = v->GetRecord();
    r.fAttributes |= kAttrFrozen;
    if (r.fValue.GetKind() == kind && (kind != kCV_StrFix || r.fValue.GetFixLength() == fixedLength)) return 0;
    champvar old, converted;
    copy2cv(r.fValue, old);
    if (!copycv_adjustetype_uninitialized(old, converted, kind, fixedLength, 0)) BuildEmptyCV(kind, fixedLength, converted);
    if (!v->ReplaceValue(&converted, true, nullptr, nullptr)) {
      effcv(converted);
      return -3;
    }
    DisposeCV(old);
    return 0;
  }
  champvar empty;
  BuildEmptyCV(kind, fixedLength, empty);
  uint32_t one = 1;
  return _AddVariable(name, position, &empty, nullptr, &one, true) ? 0 : -3;
}

void VQ7Variables::GetVariableNames(std::vector<vkit::VString>& outNames) const {
  for (auto* v : fSorted) outNames.push_back(v->GetName());
}

void VQ7Variables::RemoveVariablesWithPrefix(const vkit::VCollator& collator, const vkit::VString& prefix) {
  _Reshape();
  for (auto it = fSorted.begin(); it != fSorted.end();) {
    VQ7Variable* v = *it;
    if (collator.BeginsWithString(v->GetName().GetCPointer(), v->GetName().GetLength(), prefix.GetCPointer(),
                                  prefix.GetLength(), false)) {
      if (v->fTokenOffset != kNoOffset) fIndex.erase(Key{v, nullptr});  // no index entry may outlive it
      it = fSorted.erase(it);
      delete v;
    } else {
      ++it;
    }
  }
}

}  // namespace q7
