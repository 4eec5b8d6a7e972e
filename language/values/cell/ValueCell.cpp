#include "language/values/cell/ValueCell.h"

#include <algorithm>

#include "language/values/arrays/ArrayLayout.h"
#include "language/values/arrays/ArrayStorage.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/conversions/CCRecord.h"
#include "platform/bedrock/json/VJSONCloner.h"
#include "platform/pigment/VPicture.h"

namespace q7 {

using vkit::VInlineString;
using vkit::VPicture;

namespace {

// The number of elements the block really holds (at most n + 1), so that a damaged
// header never makes us walk past the end of the block.
sLONG _StoredElements(const champvar& cv) {
  char** block = cv.GetBlock();
  if (!block) return 0;
  sLONG n = cv.GetCount();
  if (n < 0) return 0;
  uint8_t kind = cv.fKind;
  if (!HasFixedSizeElements(kind)) return n + 1;
  sLONG size = ArrayElementSize(kind, block);
  if (size <= 0) return 0;
  sLONG room = (GetHandleSize(block) - ArrayHeaderSize(kind)) / size;
  return std::clamp<sLONG>(room, 0, n + 1);
}

void _ReleaseElements(const champvar& cv) {
  uint8_t kind = cv.fKind;
  char** block = cv.GetBlock();
  if (!block || !ArrayElementsOwn(kind)) return;
  sLONG size = ArrayElementSize(kind, block);
  for (sLONG i = _StoredElements(cv) - 1; i >= 0; --i) ReleaseArrayElement(kind, ArrayElementPtr(block, kind, size, i));
}

// After a failed copy: a valid empty array of the kind (element 0 only), or an array
// without block when even that cannot be made.
void _EmptyArrayAfterFailure(champvar& dest, uint8_t kind, sWORD length) {
  if (kind != kCV_Array2D && NewArray(dest, kind, length, 0) == kDS_OK) return;
  dest.fKind = kind;
  dest.SetCount(0);
  dest.SetBlock(nullptr);
  dest.SetCurrent(0);
}

void _CopyFixString(const champvar& source, champvar& dest) {
  sWORD declared = source.GetFixLength();
  dest.SetFixLength(declared);
  uint8_t len = std::min<uint8_t>(source.FixPString()[0], uint8_t(std::clamp<sWORD>(declared, 0, 255)));
  dest.FixPString()[0] = len;
  std::memcpy(dest.FixPString() + 1, source.FixPString() + 1, len);
}

// The start of an element-by-element array copy: dest takes the count and the current
// element, and a new block the size of the source's, whose elements the caller fills.
// outFrom is null when the source has no block (nothing to copy). False, with dest left a
// valid empty array, when the block cannot be made.
bool _StartArrayCopy(const champvar& source, champvar& dest, uint8_t kind, char**& outFrom, char**& outTo) {
  outFrom = source.GetBlock();
  outTo = nullptr;
  dest.SetCount(source.GetCount());
  dest.SetCurrent(source.GetCurrent());
  dest.SetBlock(nullptr);
  if (!outFrom) return true;
  outTo = nouvhandle(GetHandleSize(outFrom), 0);
  if (!outTo) {
    _EmptyArrayAfterFailure(dest, kind, 0);
    return false;
  }
  dest.SetBlock(outTo);
  return true;
}

// Deep copy of an array whose elements own storage (18, 19, 31, 34, 39, 41).
bool _CopyOwningArray(const champvar& source, champvar& dest) {
  uint8_t kind = source.fKind;
  char** from;
  char** to;
  if (!_StartArrayCopy(source, dest, kind, from, to)) return false;
  if (!from) return true;
  sLONG size = ArrayElementSize(kind, from);
  sLONG stored = _StoredElements(source);
  for (sLONG i = 0; i < stored; ++i) {
    const uint8_t* s = ArrayElementPtr(from, kind, size, i);
    uint8_t* d = ArrayElementPtr(to, kind, size, i);
    switch (kind) {
      case kCV_ArrayText: {
        ccrecord copy;
        if (!copy.Assign(LoadCCRecord(s))) {
          if (source.GetCount() >= 1) DeleteArrayElems(dest, 1, source.GetCount());
          return false;
        }
        StoreCCRecord(d, copy);
        break;
      }
      case kCV_ArrayBlob: {
        char** dup = nullptr;
        if (!handle3handle(LoadPacked<char**>(s + 4), &dup)) {
          if (source.GetCount() >= 1) DeleteArrayElems(dest, 1, source.GetCount());
          return false;
        }
        StorePacked<sLONG>(d, GetHandleSize(dup));
        StorePacked(d + 4, dup);
        break;
      }
      case kCV_ArrayPicture:
        if (auto* p = LoadPacked<VPicture*>(s)) StorePacked(d, new VPicture(*p));
        break;
      case kCV_ArrayUnicode: {
        auto str = LoadPacked<VInlineString>(s);
        str.RetainInPlace();
        StorePacked(d, str);
        break;
      }
      case kCV_ArrayObject:
        if (auto* o = LoadPacked<vkit::VJSONObject*>(s)) o->Retain();
        std::memcpy(d, s, 8);
        break;
      case kCV_ArrayPointer:
        if (auto* p = LoadPacked<const vkit::IRefCountable*>(s)) p->Retain();
        std::memcpy(d, s, 8);
        break;
      default: break;
    }
  }
  return true;
}

bool _Copy2DArray(const champvar& source, champvar& dest) {
  char** from;
  char** to;
  if (!_StartArrayCopy(source, dest, kCV_Array2D, from, to)) return false;
  if (!from) return true;
  sLONG stored = _StoredElements(source);
  for (sLONG i = 0; i < stored; ++i) {
    champvar srcRow, dstRow;
    LoadRow(*from + size_t(i) * kArrayRecordSize, srcRow);
    dstRow.fKind = kCV_Undefined;
    bool ok = copycv(srcRow, dstRow);
    StoreRow(*to + size_t(i) * kArrayRecordSize, dstRow);
    if (!ok) {
      // Free this row and every row copied before it, and leave an empty array.
      for (sLONG j = i; j >= 0; --j) {
        champvar row;
        LoadRow(*to + size_t(j) * kArrayRecordSize, row);
        effcv(row);
      }
      sethsize(to, 0);
      dest.SetCount(0);
      dest.SetCurrent(0);
      return false;
    }
  }
  return true;
}

bool _CopyFlatArray(const champvar& source, champvar& dest) {
  uint8_t kind = source.fKind;
  char** from = source.GetBlock();
  dest.SetCount(source.GetCount());
  dest.SetCurrent(source.GetCurrent());
  dest.SetBlock(nullptr);
  if (!from) return true;
  char** dup = nullptr;
  if (!handle3handle(from, &dup)) {
    sWORD len = kind == kCV_ArrayStrFix ? sWORD(ArrayElementSize(kind, from) - 1) : 0;
    _EmptyArrayAfterFailure(dest, kind, len);
    return false;
  }
  dest.SetBlock(dup);
  return true;
}

template <class T>
void _ShareReference(const champvar& source, champvar& dest) {
  T* s = source.template Get<T*>();
  T* d = dest.template Get<T*>();
  if (s == d) return;
  if (s) s->Retain();
  dest.Set(s);
  if (d) d->Release();
}

}  // namespace

uint8_t GetCVKind(const champvar& cv, sWORD* outLength) {
  if (outLength) {
    switch (cv.fKind) {
      case kCV_StrFix: *outLength = cv.GetFixLength(); break;
      case kCV_ArrayStrFix: *outLength = sWORD(std::max<sLONG>(ArrayElementSize(kCV_ArrayStrFix, cv.GetBlock()) - 1, 0)); break;
      case kCV_String: *outLength = 255; break;
      default: *outLength = 0; break;
    }
  }
  return cv.fKind;
}

bool SameCVKind(uint8_t kind1, sWORD length1, uint8_t kind2, sWORD length2) {
  if (kind1 != kind2) return false;
  if (kind1 == kCV_StrFix) return length1 == length2;
  if (kind1 == kCV_ArrayStrFix) return length1 / 2 == length2 / 2;
  return true;
}

bool SameCVKind(const champvar& a, const champvar& b) {
  if (a.fKind != b.fKind) return false;
  if (a.fKind == kCV_StrFix) return a.GetFixLength() == b.GetFixLength();
  if (a.fKind == kCV_ArrayStrFix)
    return ArrayElementSize(kCV_ArrayStrFix, a.GetBlock()) == ArrayElementSize(kCV_ArrayStrFix, b.GetBlock());
  return true;
}

bool IsNumericalKind(uint8_t k) {
  return k == kCV_Real || k == kCV_Short || k == kCV_Long || k == kCV_Long8 || k == kCV_Real35;
}
bool IsRealKind(uint8_t k) { return k == kCV_Real || k == kCV_Real35; }
bool IsAlphaKind(uint8_t k) { return k == kCV_String || k == kCV_Text || k == kCV_StrFix || k == kCV_Unicode; }

void BuildEmptyCV(uint8_t kind, sWORD length, champvar& cv) {
  cv.fKind = kind;
  switch (kind) {
    case kCV_String: cv.PString()[0] = 0; break;
    case kCV_Boolean: cv.SetBool(false); break;
    case kCV_Real:
    case kCV_LegacyPointer:
    case kCV_Long8:
    case kCV_Object:
    case kCV_Pointer:
    case kCV_Collection:
      cv.Set<sLONG8>(0);
      break;
    case kCV_Text: cv.SetText(ccrecord{}); break;
    case kCV_LegacyPicture:
    case kCV_Picture:
      cv.fKind = kCV_Picture;
      cv.SetPicture(nullptr);
      break;
    case kCV_Date: cv.SetDate(datum{0, 0, 0}); break;
    case kCV_Short: cv.SetShort(0); break;
    case kCV_Long:
    case kCV_Time:
      cv.SetLong(0);
      break;
    case kCV_StrFix:
      cv.SetFixLength(length);
      cv.FixPString()[0] = 0;
      break;
    case kCV_Blob: cv.SetBlob(0, nullptr); break;
    case kCV_Unicode: {
      VInlineString s;
      s.Init();
      cv.SetInline(s);
      break;
    }
    case kCV_Array2D:
      // An empty two-dimensional array without rows; New2DArray gives one with row 0.
      cv.SetCount(0);
      cv.SetBlock(nullptr);
      cv.SetCurrent(0);
      break;
    case kCV_Undefined:
    case kCV_Null:
      break;
    default:
      if (IsArrayKind(kind)) {
        NewArray(cv, kind, length, 0);
      } else {
        std::memset(&cv, 0, sizeof cv);
      }
      break;
  }
}

void GetNullPointer(void* record) {
  auto* r = static_cast<uint8_t*>(record);
  r[0] = 0;
  std::memset(r + 2, 0, 6);
}

void DisposeCV(champvar& cv) {
  uint8_t kind = cv.fKind;
  switch (kind) {
    case kCV_Text: effhandle(cv.GetText().fBlock); break;
    case kCV_Picture: delete cv.GetPicture(); break;
    case kCV_LegacyPointer: effhandle(cv.GetRecordBlock()); break;
    case kCV_Blob: effhandle(cv.GetBlobBlock()); break;
    case kCV_Unicode: {
      VInlineString s = cv.GetInline();
      s.ReleaseBuffer();
      break;
    }
    case kCV_Object:
      if (auto* o = cv.GetObject()) o->Release();
      break;
    case kCV_Pointer:
      if (auto* p = cv.GetPointer()) p->Release();
      break;
    case kCV_Collection:
      if (auto* a = cv.GetCollection()) a->Release();
      break;
    default:
      if (IsArrayKind(kind) && cv.GetBlock()) {
        _ReleaseElements(cv);
        effhandle(cv.GetBlock());
      }
      break;
  }
}

void effcv(champvar& cv) {
  DisposeCV(cv);
  uint8_t kind = cv.fKind;
  switch (kind) {
    case kCV_Text: cv.SetText(ccrecord{}); break;
    case kCV_Picture:
    case kCV_LegacyPointer:
    case kCV_Object:
    case kCV_Pointer:
    case kCV_Collection:
      cv.Set<void*>(nullptr);
      break;
    case kCV_Blob: cv.SetBlob(0, nullptr); break;
    case kCV_Unicode: {
      VInlineString s;
      s.Init();
      cv.SetInline(s);
      break;
    }
    default:
      if (IsArrayKind(kind)) {
        cv.SetCount(0);
        cv.SetBlock(nullptr);
      }
      break;
  }
  cv.fKind = kCV_Undefined;
}

void effcv_array(char**& cells, sLONG& count) {
  if (cells) {
    sLONG stored = std::min<sLONG>(count + 1, GetHandleSize(cells) / sLONG(sizeof(champvar)));
    for (sLONG i = 0; i < stored; ++i) {
      champvar cv;
      std::memcpy(&cv, *cells + size_t(i) * sizeof(champvar), sizeof cv);
      effcv(cv);
    }
    effhandle(cells);
  }
  cells = nullptr;
  count = -1;
}

void ClearCV(champvar& cv) {
  uint8_t kind = cv.fKind;
  switch (kind) {
    case kCV_String: cv.PString()[0] = 0; break;
    case kCV_Boolean: cv.SetBool(false); break;
    case kCV_Real: cv.SetReal(0); break;
    case kCV_Long8: cv.SetLong8(0); break;
    case kCV_Short: cv.SetShort(0); break;
    case kCV_Long:
    case kCV_Time:
      cv.SetLong(0);
      break;
    case kCV_Date: cv.SetDate(datum{0, 0, 0}); break;
    case kCV_StrFix: cv.FixPString()[0] = 0; break;
    case kCV_Text:
    case kCV_LegacyPointer:
    case kCV_Blob:
    case kCV_Picture:
    case kCV_Object:
    case kCV_Pointer:
    case kCV_Collection:
    case kCV_Unicode:
      effcv(cv);
      BuildEmptyCV(kind, 0, cv);
      break;
    case kCV_Array2D: {
      sLONG n = cv.GetCount();
      if (n < 1 || !cv.GetBlock()) break;
      DeleteArrayElems(cv, 1, n);
      if (GetHandleSize(cv.GetBlock()) >= kArrayRecordSize) {
        champvar row;
        LoadRow(*cv.GetBlock(), row);
        ClearCV(row);
        StoreRow(*cv.GetBlock(), row);
      }
      break;
    }
    default:
      if (IsArrayKind(kind)) {
        if (cv.GetCount() >= 1) DeleteArrayElems(cv, 1, cv.GetCount());
        char** block = cv.GetBlock();
        if (block && ArrayElementsOwn(kind) && _StoredElements(cv) >= 1) {
          uint8_t* e0 = ArrayElementPtr(block, kind, ArrayElementSize(kind, block), 0);
          ReleaseArrayElement(kind, e0);
          if (kind == kCV_ArrayUnicode) {
            VInlineString s;
            s.Init();
            StorePacked(e0, s);
          }
        }
      }
      break;
  }
}

void copy2cv(const champvar& source, champvar& dest) {
  uint8_t kind = source.fKind;
  dest.fKind = kind;
  switch (kind) {
    case kCV_String: std::memcpy(dest.PString(), source.PString(), size_t(source.PString()[0]) + 1); break;
    case kCV_Real:
    case kCV_Picture:
    case kCV_LegacyPointer:
    case kCV_Long8:
    case kCV_Object:
    case kCV_Pointer:
    case kCV_Collection:
      std::memcpy(dest.fPayload, source.fPayload, 8);
      break;
    case kCV_Text: std::memcpy(dest.fPayload, source.fPayload, kCCRecordSize); break;
    case kCV_Date: std::memcpy(dest.fPayload, source.fPayload, 6); break;
    case kCV_Boolean: dest.fPayload[0] = source.fPayload[0]; break;
    case kCV_Short: std::memcpy(dest.fPayload, source.fPayload, 2); break;
    case kCV_Long:
    case kCV_Time:
      std::memcpy(dest.fPayload, source.fPayload, 4);
      break;
    case kCV_StrFix: _CopyFixString(source, dest); break;
    case kCV_Blob: std::memcpy(dest.fPayload, source.fPayload, kBlobElemSize); break;
    case kCV_Unicode: std::memcpy(dest.fPayload, source.fPayload, sizeof(VInlineString)); break;
    default:
      if (IsArrayKind(kind)) std::memcpy(dest.fPayload, source.fPayload, kArrayRecordSize - 2);
      break;
  }
}

bool copycv(const champvar& source, champvar& dest) {
  if (source.fKind == dest.fKind) return copycv_update(source, dest);
  effcv(dest);
  uint8_t kind = source.fKind;
  dest.fKind = kind;
  switch (kind) {
    case kCV_String:
    case kCV_Real:
    case kCV_Date:
    case kCV_Boolean:
    case kCV_Short:
    case kCV_Long:
    case kCV_Time:
    case kCV_StrFix:
    case kCV_Long8:
      copy2cv(source, dest);
      return true;
    case kCV_Text: {
      ccrecord copy;
      bool ok = ccrecord_From_ccrecord(source.GetText(), copy);
      dest.SetText(copy);
      return ok;
    }
    case kCV_Picture: {
      VPicture* p = source.GetPicture();
      dest.SetPicture(p ? new VPicture(*p) : nullptr);
      return true;
    }
    case kCV_LegacyPointer: {
      char** dup = nullptr;
      bool ok = handle3handle(source.GetRecordBlock(), &dup);
      dest.SetRecordBlock(dup);
      return ok;
    }
    case kCV_Blob: {
      char** dup = nullptr;
      bool ok = handle3handle(source.GetBlobBlock(), &dup);
      dest.SetBlob(GetHandleSize(dup), dup);
      return ok;
    }
    case kCV_Unicode: {
      VInlineString s = source.GetInline();
      s.RetainInPlace();
      dest.SetInline(s);
      return true;
    }
    case kCV_Object:
    case kCV_Pointer:
    case kCV_Collection:
      std::memcpy(dest.fPayload, source.fPayload, 8);
      if (kind == kCV_Object && dest.GetObject()) dest.GetObject()->Retain();
      if (kind == kCV_Pointer && dest.GetPointer()) dest.GetPointer()->Retain();
      if (kind == kCV_Collection && dest.GetCollection()) dest.GetCollection()->Retain();
      return true;
    case kCV_Array2D: return _Copy2DArray(source, dest);
    case kCV_ArrayText:
    case kCV_ArrayPicture:
    case kCV_ArrayBlob:
    case kCV_ArrayUnicode:
    case kCV_ArrayObject:
    case kCV_ArrayPointer:
      return _CopyOwningArray(source, dest);
    default:
      if (IsArrayKind(kind)) return _CopyFlatArray(source, dest);
      return true;  // kinds without payload
  }
}

bool copycv_update(const champvar& source, champvar& dest) {
  uint8_t kind = source.fKind;
  if (kind != dest.fKind) return false;
  switch (kind) {
    case kCV_String:
    case kCV_Real:
    case kCV_Date:
    case kCV_Boolean:
    case kCV_Short:
    case kCV_Long:
    case kCV_Time:
    case kCV_Long8:
      copy2cv(source, dest);
      return true;
    case kCV_Undefined:
    case kCV_Null:
      return true;
    case kCV_Text: {
      ccrecord s = source.GetText(), d = dest.GetText();
      if (UpdateHandle(s.fBlock, &d.fBlock)) d.fLength = s.fLength;
      dest.SetText(d);
      return true;
    }
    case kCV_Picture: {
      VPicture* s = source.GetPicture();
      VPicture* d = dest.GetPicture();
      if (s == d) return true;
      if (s) {
        if (!d) d = new VPicture();
        d->FromVPicture_Retain(*s);
      } else {
        delete d;
        d = nullptr;
      }
      dest.SetPicture(d);
      return true;
    }
    case kCV_LegacyPointer: {
      char** d = dest.GetRecordBlock();
      bool ok = UpdateHandle(source.GetRecordBlock(), &d);
      dest.SetRecordBlock(d);
      return ok;
    }
    case kCV_Blob: {
      char** d = dest.GetBlobBlock();
      bool ok = UpdateHandle(source.GetBlobBlock(), &d);
      dest.SetBlob(ok ? source.GetBlobSize() : GetHandleSize(d), d);
      return ok;
    }
    case kCV_StrFix:
      if (source.GetFixLength() != dest.GetFixLength()) return false;
      _CopyFixString(source, dest);
      return true;
    case kCV_Unicode: {
      VInlineString s = source.GetInline(), d = dest.GetInline();
      if (s.fString == d.fString) return true;
      vkit::uLONG tag = d.fTag;
      d.ReleaseBuffer();
      d = s;
      d.RetainInPlace();
      d.fTag = tag;
      dest.SetInline(d);
      return true;
    }
    case kCV_Object: _ShareReference<vkit::VJSONObject>(source, dest); return true;
    case kCV_Collection: _ShareReference<vkit::VJSONArray>(source, dest); return true;
    case kCV_Pointer: _ShareReference<const vkit::IRefCountable>(source, dest); return true;
    default:
      if (!IsArrayKind(kind)) return false;
      if (kind == kCV_ArrayStrFix &&
          ArrayElementSize(kind, source.GetBlock()) != ArrayElementSize(kind, dest.GetBlock()))
        return false;
      if (source.GetBlock() == dest.GetBlock()) {
        dest.SetCount(source.GetCount());
        dest.SetCurrent(source.GetCurrent());
        return true;
      }
      effcv(dest);
      return copycv(source, dest);
  }
}

bool UpdateHandle(char** source, char*** dest) {
  if (source == *dest) return true;
  sLONG size = GetHandleSize(source);
  if (size == 0) {
    effhandle(dest);
    return true;
  }
  if (!*dest) {
    *dest = nouvhandle(size);
    if (!*dest) return false;
  } else if (sethsize(*dest, size) != 0) {
    return false;
  }
  std::memcpy(**dest, *source, size_t(size));
  return true;
}

bool CloneJSONObject(vkit::VJSONObject** object) {
  if (!*object) return true;
  vkit::VJSONCloner cloner;
  vkit::VJSONValue out;
  vkit::VError err = cloner.CloneObject(*object, out);
  (*object)->Release();
  *object = vkit::RetainRefCountable(out.GetObject());
  return err == vkit::VE_OK;
}

namespace {

bool _CloneObjectElements(char** block, sLONG count) {
  if (!block) return true;
  sLONG stored = std::min<sLONG>(count + 1, GetHandleSize(block) / 8);
  for (sLONG i = 0; i < stored; ++i) {
    char* e = *block + size_t(i) * 8;
    auto* o = LoadPacked<vkit::VJSONObject*>(e);
    bool ok = CloneJSONObject(&o);
    StorePacked(e, o);
    if (!ok) return false;
  }
  return true;
}

}  // namespace

bool copycv_clone(const champvar& source, champvar& dest) {
  effcv(dest);
  if (!copycv(source, dest)) return false;
  switch (dest.fKind) {
    case kCV_Object: {
      vkit::VJSONObject* o = dest.GetObject();
      bool ok = CloneJSONObject(&o);
      dest.SetObject(o);
      return ok;
    }
    case kCV_ArrayObject: return _CloneObjectElements(dest.GetBlock(), dest.GetCount());
    case kCV_Array2D: {
      char** rows = dest.GetBlock();
      if (!rows || GetHandleSize(rows) < kArrayRecordSize || uint8_t((*rows)[0]) != kCV_ArrayObject) return true;
      sLONG stored = std::min<sLONG>(dest.GetCount() + 1, GetHandleSize(rows) / kArrayRecordSize);
      for (sLONG i = 0; i < stored; ++i) {
        champvar row;
        LoadRow(*rows + size_t(i) * kArrayRecordSize, row);
        if (!_CloneObjectElements(row.GetBlock(), row.GetCount())) return false;
      }
      return true;
    }
    case kCV_Collection: {
      vkit::VJSONArray* a = dest.GetCollection();
      if (!a) return true;
      vkit::VJSONCloner cloner;
      vkit::VJSONValue out;
      vkit::VError err = a->Clone(out, &cloner);
      a->Release();
      dest.SetCollection(vkit::RetainRefCountable(out.GetArray()));
      return err == vkit::VE_OK;
    }
    default: return true;
  }
}

bool EqualCVReferences(const champvar& a, const champvar& b) {
  if (a.fKind != b.fKind) return false;
  switch (a.fKind) {
    case kCV_Text: return a.GetText().fBlock == b.GetText().fBlock;
    case kCV_Picture:
    case kCV_LegacyPointer:
    case kCV_Object:
    case kCV_Pointer:
    case kCV_Collection:
      return a.Get<void*>() == b.Get<void*>();
    case kCV_Blob: return a.GetBlobBlock() == b.GetBlobBlock();
    case kCV_Unicode: return a.GetInline().fTag == b.GetInline().fTag;
    default:
      if (IsArrayKind(a.fKind)) return a.GetBlock() == b.GetBlock();
      return false;
  }
}

}  // namespace q7
