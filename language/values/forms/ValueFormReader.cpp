// Reading values in the binary forms (see ValueCarrier.h). Every count and length comes
// from outside (a server, another process, an import file): each is checked against the
// bytes that are left before anything is allocated, so that damaged data fails cleanly.
#include <vector>

#include "data/TableProxies.h"
#include "language/values/arrays/ArrayLayout.h"
#include "language/values/arrays/ArrayStorage.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CCRecord.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/forms/ByteOrder.h"
#include "language/values/forms/Extended80.h"
#include "language/values/forms/ValueCarrier.h"
#include "language/values/pointers/ILanguageContext.h"
#include "language/values/pointers/PointerRecord.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "language/values/runtime/MacHandles.h"
#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONBinaryImporter.h"
#include "platform/bedrock/json/VJSONImporter.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/pigment/VPicture.h"

namespace q7 {

namespace {

constexpr sLONG kMaxFlatName = 512;
using S = ECodecStatus;

// The smallest form of one element of each array kind, to bound counts by the bytes left.
sLONG MinElementBytes(uint8_t kind) {
  switch (kind) {
    case kCV_Array2D: return 9;
    case kCV_ArrayReal: return kExtended80Size;
    case kCV_ArrayShort:
    case kCV_ArrayText: return 2;
    case kCV_ArrayDate: return 6;
    default: return 4;
  }
}

class Reader {
 public:
  Reader(ValueCarrier& c, ILanguageContext* context) : fC(c), fContext(context) {}

  S Value(champvar& cv, bool row);
  S JSON(vkit::VJSONValue& value);

 private:
  bool Bytes(void* p, sLONG n) { return n <= 0 || fC.Get(p, n); }
  template <class T>
  bool Int(T& v) {
    if (!fC.Get(&v, sizeof v)) return false;
    if (fC.NeedSwap()) v = ReverseBytes(v);
    return true;
  }
  bool Byte(uint8_t& v) { return fC.Get(&v, 1); }
  // A length from outside: not negative and not beyond the bytes left.
  S Check(sLONG8 n) {
    if (n < 0) return S::kBadData;
    return n > fC.Remaining() ? S::kCarrierFailed : S::kOK;
  }
  S Fail(bool ok) { return ok ? S::kOK : S::kCarrierFailed; }

  S Real10(Real& v) {
    uint8_t x[kExtended80Size];
    if (!Bytes(x, kExtended80Size)) return S::kCarrierFailed;
    v = Convert10To8(x);
    return S::kOK;
  }
  S Block(sLONG n, char**& out);
  S LegacyText(ccrecord& r);
  S Picture(vkit::VPicture*& out, bool element);
  S Blob(sLONG& size, char**& block);
  S Unicode(vkit::VInlineString& s);
  S Object(vkit::VJSONObject*& o);
  S LegacyPointer(champvar& cv);
  S Pointer(champvar& cv);
  S Array(champvar& cv, uint8_t kind);

  ValueCarrier& fC;
  ILanguageContext* fContext;
};

S Reader::Block(sLONG n, char**& out) {
  out = nullptr;
  if (S s = Check(n); s != S::kOK) return s;
  if (n == 0) return S::kOK;
  if (!(out = nouvhandle(n))) return S::kNoMemory;
  if (!Bytes(*out, n)) {
    effhandle(&out);
    return S::kCarrierFailed;
  }
  return S::kOK;
}

S Reader::LegacyText(ccrecord& r) {
  r = ccrecord{};
  sWORD short16;
  if (!Int(short16)) return S::kCarrierFailed;
  sLONG n = short16;
  if (n < 0 && !Int(n)) return S::kCarrierFailed;
  char** h;
  if (S s = Block(n, h); s != S::kOK) return s;
  ccrecord_FromHandle(h, r);
  return S::kOK;
}

S Reader::Picture(vkit::VPicture*& out, bool element) {
  out = nullptr;
  sLONG n;
  if (!Int(n)) return S::kCarrierFailed;
  if (n <= 0) return n < 0 && fC.GetForm() == EValueForm::kBuffer ? S::kBadData : S::kOK;
  if (S s = Check(n); s != S::kOK) return s;
  std::vector<uint8_t> bytes;
  try {
    bytes.resize(size_t(n));
  } catch (const std::bad_alloc&) {
    return S::kNoMemory;
  }
  if (!Bytes(bytes.data(), n)) return S::kCarrierFailed;
  auto* picture = new vkit::VPicture;
  if (vkit::VPicture::IsVPictureData(bytes.data(), bytes.size())) {
    if (picture->LoadFromBlob(bytes.data(), bytes.size()) != vkit::VE_OK) {
      delete picture;
      return S::kBadData;
    }
  } else {
    // Legacy picture data: its leading words arrive reversed in these cases.
    size_t words = 5;
    bool reverse = !fC.NeedSwap();
    if (element && fC.GetForm() == EValueForm::kBuffer) {
      words = 1;
      reverse = fC.NeedSwap();
    }
    if (reverse) ReverseUnits16(bytes.data(), std::min(words, bytes.size() / 2));
    picture->FromPtr(bytes.data(), bytes.size());
  }
  out = picture;
  return S::kOK;
}

S Reader::Blob(sLONG& size, char**& block) {
  size = 0;
  block = nullptr;
  if (!Int(size)) return S::kCarrierFailed;
  S s = Block(size, block);
  if (s != S::kOK) size = 0;
  return s;
}

S Reader::Unicode(vkit::VInlineString& text) {
  text.Init();
  sLONG n;
  if (!Int(n)) return S::kCarrierFailed;
  if (n <= 0) return S::kOK;
  if (S s = Check(sLONG8(n) * 2); s != S::kOK) return s;
  std::u16string units;
  try {
    units.resize(size_t(n));
  } catch (const std::bad_alloc&) {
    return S::kNoMemory;
  }
  if (!Bytes(units.data(), n * 2)) return S::kCarrierFailed;
  if (fC.NeedSwap()) ReverseUnits16(units.data(), units.size());
  vkit::VString check(reinterpret_cast<const vkit::UniChar*>(units.data()), n);
  if (fC.GetForm() == EValueForm::kStream && !check.Validate()) return S::kOK;  // not a text: left empty
  if (!text.FromUniChars(reinterpret_cast<const vkit::UniChar*>(units.data()), n)) return S::kNoMemory;
  return S::kOK;
}

S Reader::Object(vkit::VJSONObject*& o) {
  o = nullptr;
  vkit::VJSONValue v;
  if (S s = JSON(v); s != S::kOK) return s;
  if ((o = v.GetObject())) o->Retain();
  return S::kOK;
}

S Reader::LegacyPointer(champvar& cv) {
  uint8_t tag;
  if (!Byte(tag)) return S::kCarrierFailed;
  if (tag == 1) {
    uint8_t scope, name[256];
    sLONG index;
    if (!Byte(scope) || !Int(index) || !Byte(name[0]) || !Bytes(name + 1, name[0])) return S::kCarrierFailed;
    if (name[0] < 1 || name[0] > kLegacyPointerNameMax) return S::kOK;  // no record, no error
    char** h = nouvhandle(kLegacyPointerRecordSize, 0);
    if (!h) return S::kOK;
    PointerRecordView{reinterpret_cast<uint8_t*>(*h)}.SetVariable(scope, name, index, 0);
    cv.SetRecordBlock(h);
    return S::kOK;
  }
  if (tag != 0) return S::kBadData;
  sWORD table, field;
  if (!Int(table) || !Int(field)) return S::kCarrierFailed;
  char** h = nouvhandle(kLegacyPointerRecordSize, 0);
  if (!h) return S::kOK;
  PointerRecordView{reinterpret_cast<uint8_t*>(*h)}.SetField(table, field);
  cv.SetRecordBlock(h);
  return S::kOK;
}

S Reader::Pointer(champvar& cv) {
  uint8_t tag;
  if (!Byte(tag)) return S::kCarrierFailed;
  VQ7Pointer* p = nullptr;
  if (tag == 1) {
    sLONG i1, i2, length;
    if (!Int(i1) || !Int(i2) || !Int(length)) return S::kCarrierFailed;
    if (length >= kMaxFlatName) return S::kNameTooLong;
    if (S s = Check(length); s != S::kOK) return s;
    uint8_t flat[kMaxFlatName];
    if (!Bytes(flat, length)) return S::kCarrierFailed;
    uint8_t scope = kScopeProcess, name[256] = {};
    sLONG consumed = 0;
    if (fContext) {
      if (fContext->UnflattenVariableName(flat, length, &consumed, &scope, name, sizeof name, false))
        p = VQ7Pointer::CreateVariablePointer(scope, name, i1, i2, fContext);
    } else if (fC.GetForm() == EValueForm::kBuffer && length >= 3 && flat[1] <= length - 2) {
      scope = flat[0];
      std::memcpy(name, flat + 1, size_t(flat[1]) + 1);
      p = VQ7Pointer::CreateVariablePointer(scope, name, i1, i2, nullptr);
    }
  } else if (tag == 0) {
    sWORD table, field;
    if (!Int(table) || !Int(field)) return S::kCarrierFailed;
    if (table != 0) p = VQ7Pointer::CreateFieldPointer(GetCritHandle(table), field);
  } else {
    return S::kBadData;
  }
  cv.SetPointer(p);
  return S::kOK;
}

S Reader::Array(champvar& cv, uint8_t kind) {
  sLONG n, current;
  if (!Int(n) || !Int(current)) return S::kCarrierFailed;
  if (n < 0 || n == 0x7FFFFFFF) return S::kBadData;
  sWORD fixedLength = 0;
  sLONG stride = 0;
  if (kind == kCV_ArrayStrFix) {
    sWORD s;
    if (!Int(s)) return S::kCarrierFailed;
    if (s < 2 || s > 256 || (s & 1)) return S::kBadData;
    stride = s;
    fixedLength = sWORD(s - 1);
    if (S st = Check(sLONG8(n + 1) * stride); st != S::kOK) return st;
  } else if (kind == kCV_ArrayBoolean) {
    if (S st = Check((sLONG8(n) + 8) / 8); st != S::kOK) return st;
  } else if (S st = Check(sLONG8(n + 1) * MinElementBytes(kind)); st != S::kOK) {
    return st;
  }
  int err = kind == kCV_Array2D ? New2DArray(cv, kCV_ArrayLong, 0) : NewArray(cv, kind, fixedLength, n);
  if (err == kDS_OK && kind == kCV_Array2D && n > 0) err = InsertArrayElems(cv, 1, n);
  if (err != kDS_OK) return err == kDS_MemoryFull ? S::kNoMemory : S::kBadData;
  cv.SetCurrent(sWORD(current));
  char** block = cv.GetBlock();
  sLONG size = ArrayElementSize(kind, block);
  if (kind == kCV_ArrayStrFix && size != stride) return S::kBadData;
  auto element = [&](sLONG i) { return ArrayElementPtr(block, kind, size, i); };
  switch (kind) {
    case kCV_Array2D:
      for (sLONG i = 0; i <= n; ++i) {
        champvar row;
        BuildEmptyCV(kCV_Undefined, 0, row);
        if (S s = Value(row, true); s != S::kOK) {
          effcv(row);  // a row not yet stored in the array is freed here
          return s;
        }
        uint8_t* at = element(i);
        champvar old;
        LoadRow(at, old);
        effcv(old);  // the empty row the array was made with
        StoreRow(at, row);
      }
      return S::kOK;
    case kCV_ArrayReal:
      for (sLONG i = 0; i <= n; ++i) {
        Real v = 0;
        if (S s = Real10(v); s != S::kOK) return s;
        StorePacked(element(i), v);
      }
      return S::kOK;
    case kCV_ArrayShort:
    case kCV_ArrayLong:
    case kCV_ArrayTime: {
      uint8_t* base = element(0);
      if (!Bytes(base, (n + 1) * size)) return S::kCarrierFailed;
      if (fC.NeedSwap())
        for (sLONG i = 0; i <= n; ++i) {
          if (size == 2) StorePacked(element(i), ReverseBytes(LoadPacked<uint16_t>(element(i))));
          else StorePacked(element(i), ReverseBytes(LoadPacked<uint32_t>(element(i))));
        }
      return S::kOK;
    }
    case kCV_ArrayDate:
      for (sLONG i = 0; i <= n; ++i) {
        datum d;
        if (!Int(d.day) || !Int(d.month) || !Int(d.year)) return S::kCarrierFailed;
        StorePacked(element(i), d);
      }
      return S::kOK;
    case kCV_ArrayText:
      for (sLONG i = 0; i <= n; ++i) {
        ccrecord r;
        if (S s = LegacyText(r); s != S::kOK) return s;
        StoreCCRecord(element(i), r);
      }
      return S::kOK;
    case kCV_ArrayPicture:
      for (sLONG i = 0; i <= n; ++i) {
        vkit::VPicture* p;
        if (S s = Picture(p, true); s != S::kOK) return s;
        StorePacked(element(i), p);
      }
      return S::kOK;
    case kCV_ArrayStrFix: {
      if (!Bytes(element(0), (n + 1) * stride)) return S::kCarrierFailed;
      for (sLONG i = 0; i <= n; ++i)
        if (element(i)[0] > stride - 1) return S::kBadData;  // a string longer than its element
      return S::kOK;
    }
    case kCV_ArrayBoolean: return Fail(Bytes(*block, (n + 8) / 8));
    case kCV_ArrayBlob:
      for (sLONG i = 0; i <= n; ++i) {
        sLONG bsize;
        char** h;
        if (S s = Blob(bsize, h); s != S::kOK) return s;
        StorePacked(element(i), bsize);
        StorePacked(element(i) + 4, h);
      }
      return S::kOK;
    case kCV_ArrayUnicode:
      for (sLONG i = 0; i <= n; ++i) {
        vkit::VInlineString s;
        S st = Unicode(s);
        StorePacked(element(i), s);
        if (st != S::kOK) return st;
      }
      return S::kOK;
    case kCV_ArrayObject:
      for (sLONG i = 0; i <= n; ++i) {
        vkit::VJSONObject* o;
        if (S s = Object(o); s != S::kOK) return s;
        StorePacked(element(i), o);
      }
      return S::kOK;
    default: return S::kBadData;
  }
}

S Reader::Value(champvar& cv, bool row) {
  uint8_t kind;
  if (!Byte(kind)) return S::kCarrierFailed;
  if (row && !IsRowKind(kind)) return S::kBadData;  // rows are one-dimensional arrays
  if (kind == kCV_LegacyPicture) kind = kCV_Picture;  // a picture read under kind 3 is a picture
  switch (kind) {
    case kCV_Real: {
      BuildEmptyCV(kind, 0, cv);
      Real v = 0;
      S s = Real10(v);
      cv.SetReal(v);
      return s;
    }
    case kCV_Text: {
      BuildEmptyCV(kind, 0, cv);
      ccrecord r;
      S s = LegacyText(r);
      cv.SetText(r);
      return s;
    }
    case kCV_Picture: {
      BuildEmptyCV(kind, 0, cv);
      vkit::VPicture* p;
      S s = Picture(p, false);
      cv.SetPicture(p);
      return s;
    }
    case kCV_Date: {
      BuildEmptyCV(kind, 0, cv);
      datum d;
      if (!Int(d.day) || !Int(d.month) || !Int(d.year)) return S::kCarrierFailed;
      cv.SetDate(d);
      return S::kOK;
    }
    case kCV_Undefined:
    case kCV_Null: BuildEmptyCV(kind, 0, cv); return S::kOK;
    case kCV_Boolean:
      BuildEmptyCV(kind, 0, cv);
      return Fail(Byte(cv.fPayload[0]));
    case kCV_Short: {
      BuildEmptyCV(kind, 0, cv);
      sWORD v;
      if (!Int(v)) return S::kCarrierFailed;
      cv.SetShort(v);
      return S::kOK;
    }
    case kCV_Long:
    case kCV_Time: {
      BuildEmptyCV(kind, 0, cv);
      sLONG v;
      if (!Int(v)) return S::kCarrierFailed;
      cv.SetLong(v);
      return S::kOK;
    }
    case kCV_Long8: {
      BuildEmptyCV(kind, 0, cv);
      sLONG8 v;
      if (!Int(v)) return S::kCarrierFailed;
      cv.SetLong8(v);
      return S::kOK;
    }
    case kCV_LegacyPointer: BuildEmptyCV(kind, 0, cv); return LegacyPointer(cv);
    case kCV_StrFix: {
      sWORD length;
      uint8_t text[256];
      if (!Int(length) || !Byte(text[0])) return S::kCarrierFailed;
      if (length < 1 || length > 255 || text[0] > length) return S::kBadData;
      if (!Bytes(text + 1, text[0])) return S::kCarrierFailed;
      BuildEmptyCV(kind, length, cv);
      std::memcpy(cv.FixPString(), text, size_t(text[0]) + 1);
      return S::kOK;
    }
    case kCV_Blob: {
      BuildEmptyCV(kind, 0, cv);
      sLONG size;
      char** h;
      S s = Blob(size, h);
      cv.SetBlob(size, h);
      return s;
    }
    case kCV_Unicode: {
      BuildEmptyCV(kCV_Unicode, 0, cv);
      vkit::VInlineString s;
      S st = Unicode(s);
      cv.SetInline(s);
      return st;
    }
    case kCV_Object: {
      BuildEmptyCV(kind, 0, cv);
      vkit::VJSONObject* o;
      S s = Object(o);
      cv.SetObject(o);
      return s;
    }
    case kCV_Collection: {
      BuildEmptyCV(kind, 0, cv);
      vkit::VJSONValue v;
      S s = JSON(v);
      vkit::VJSONArray* a = v.GetArray();
      if (a) a->Retain();
      cv.SetCollection(a);
      return s;
    }
    case kCV_Pointer: BuildEmptyCV(kind, 0, cv); return Pointer(cv);
    default:
      BuildEmptyCV(kCV_Undefined, 0, cv);
      if (HasArrayBinaryForm(kind)) return Array(cv, kind);
      return S::kOK;  // no binary form: undefined, no error
  }
}

S Reader::JSON(vkit::VJSONValue& value) {
  value.SetNull();
  sLONG n;
  if (!Int(n)) return S::kCarrierFailed;
  if (n <= 0) return S::kOK;
  if (S s = Check(n); s != S::kOK) return s;
  std::string text;
  try {
    text.resize(size_t(n));
  } catch (const std::bad_alloc&) {
    return S::kNoMemory;
  }
  if (!Bytes(text.data(), n)) return S::kCarrierFailed;
  vkit::VError err = vkit::VJSONImporter::ParseUTF8(text.data(), text.size(), value, 3);
  if (err != vkit::VE_OK) {
    value.SetNull();
    fC.fJSONError = err;
    return S::kJSONFailed;
  }
  if (value.IsString() && value.GetString().EqualToUSASCIICString("bin")) {
    value.SetNull();
    sLONG8 count;
    if (!Int(count) || count < 0 || count > fC.Remaining() || count > 0x7FFFFFFF) return S::kNoMemory;
    if (count == 0) return S::kOK;  // the writer had no binary form either
    std::vector<uint8_t> binary;
    try {
      binary.resize(size_t(count));
    } catch (const std::bad_alloc&) {
      return S::kNoMemory;
    }
    if (!Bytes(binary.data(), sLONG(count))) return S::kCarrierFailed;
    if ((err = vkit::VJSONBinaryImporter::ReadFromBuffer(binary.data(), binary.size(), value)) != vkit::VE_OK) {
      value.SetNull();
      fC.fJSONError = err;
      return S::kJSONFailed;
    }
  }
  return S::kOK;
}

}  // namespace

ECodecStatus ReadValue(ValueCarrier& carrier, champvar& cv, ILanguageContext* context) {
  BuildEmptyCV(kCV_Undefined, 0, cv);
  ECodecStatus s = Reader(carrier, context).Value(cv, false);
  if (s != ECodecStatus::kOK) effcv(cv);
  return s;
}

ECodecStatus ReadJSONValue(ValueCarrier& carrier, vkit::VJSONValue& value) { return Reader(carrier, nullptr).JSON(value); }

}  // namespace q7
