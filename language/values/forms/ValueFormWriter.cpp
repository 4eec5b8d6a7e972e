// Writing values in the binary forms (see ValueCarrier.h).
#include <vector>

#include "data/VDBQ7TableProxy.h"
#include "language/values/arrays/ArrayLayout.h"
#include "language/values/forms/ByteOrder.h"
#include "language/values/forms/Extended80.h"
#include "language/values/forms/ValueCarrier.h"
#include "language/values/forms/VJSONWriterQ7.h"
#include "language/values/pointers/ILanguageContext.h"
#include "language/values/pointers/PointerRecord.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/json/VJSONBinaryWriter.h"
#include "platform/pigment/VPicture.h"

namespace q7 {

namespace {

constexpr sLONG kMaxFlatName = 512;

class Writer {
 public:
  Writer(ValueCarrier& c, ILanguageContext* context) : fC(c), fContext(context) {}

  ECodecStatus Value(const champvar& cv);
  ECodecStatus JSON(const vkit::VJSONValue& value);

 private:
  bool Bytes(const void* p, sLONG n) { return n <= 0 || fC.Put(p, n); }
  template <class T>
  bool Int(T v) {
    if (fC.NeedSwap()) v = ReverseBytes(v);
    return fC.Put(&v, sizeof v);
  }
  bool Byte(uint8_t v) { return fC.Put(&v, 1); }
  ECodecStatus Done(bool ok) { return ok ? ECodecStatus::kOK : ECodecStatus::kCarrierFailed; }

  bool Real10(Real v) {
    uint8_t x[kExtended80Size];
    Convert8To10(v, x);
    return Bytes(x, kExtended80Size);
  }
  bool LegacyText(const ccrecord& r) {
    sLONG n = r.GetByteCount();
    bool ok = n <= 32767 ? Int(sWORD(n)) : (Int(sWORD(-1)) && Int(n));
    return ok && Bytes(r.GetBytes(), n);
  }
  bool Picture(const vkit::VPicture* p) {
    if (!p || p->IsEmpty()) return Int(sLONG(0));
    std::vector<uint8_t> blob;
    p->SaveToBlob(blob);
    return Int(sLONG(blob.size())) && Bytes(blob.data(), sLONG(blob.size()));
  }
  bool Blob(sLONG size, char** block) {
    if (!block) size = 0;
    return Int(size) && Bytes(block ? *block : nullptr, size);
  }
  bool Unicode(const vkit::VInlineString& s) {
    vkit::VString text = s.ToString();
    sLONG n = sLONG(text.GetLength());
    if (!Int(n)) return false;
    if (!fC.NeedSwap()) return Bytes(text.GetCPointer(), n * 2);
    std::u16string units(text.View());
    ReverseUnits16(units.data(), units.size());
    return Bytes(units.data(), n * 2);
  }
  ECodecStatus Object(vkit::VJSONObject* o) { return JSON(o ? vkit::VJSONValue(o) : vkit::VJSONValue(vkit::JSON_null)); }
  ECodecStatus LegacyPointer(char** record);
  ECodecStatus Pointer(const VQ7Pointer* p);
  ECodecStatus Array(const champvar& cv);

  ValueCarrier& fC;
  ILanguageContext* fContext;
};

ECodecStatus Writer::JSON(const vkit::VJSONValue& value) {
  if (value.IsNull()) return Done(Int(sLONG(0)));
  vkit::VString text;
  vkit::VError err;
  {
    vkit::StErrorContextInstaller quiet(vkit::VE_JSON_NO_TEXT);  // a value without text is no error here
    VJSONWriterQ7 writer(fContext, 257);
    err = writer.StringifyValue(value, text);
  }
  if (err == vkit::VE_OK) {
    std::string utf8 = text.ToUTF8();
    return Done(Int(sLONG(utf8.size())) && Bytes(utf8.data(), sLONG(utf8.size())));
  }
  if (err != vkit::VE_JSON_NO_TEXT) {
    fC.fJSONError = err;
    return ECodecStatus::kJSONFailed;
  }
  static const char kBin[] = "\"bin\"";
  std::vector<uint8_t> binary;
  if (vkit::VJSONBinaryWriter(vkit::kJSONBinaryLittleEndian).WriteToBuffer(value, binary) != vkit::VE_OK) binary.clear();
  return Done(Int(sLONG(5)) && Bytes(kBin, 5) && Int(sLONG8(binary.size())) &&
              Bytes(binary.data(), sLONG(binary.size())));
}

ECodecStatus Writer::LegacyPointer(char** record) {
  if (record) {
    PointerRecordView r{reinterpret_cast<uint8_t*>(*record)};
    if (r.IsVariable() && r.GetName()[0] > 0) {
      uint8_t name[32];
      name[0] = std::min<uint8_t>(r.GetName()[0], kLegacyPointerNameMax);
      std::memcpy(name + 1, r.GetName() + 1, name[0]);
      return Done(Byte(1) && Byte(r.GetScope()) && Int(r.GetIndex()) && Bytes(name, name[0] + 1));
    }
    if (!r.IsVariable() && (r.GetTable() != 0 || r.GetField() != 0))
      return Done(Byte(0) && Int(r.GetTable()) && Int(r.GetField()));
  }
  return Done(Byte(0) && Int(sWORD(0)) && Int(sWORD(0)));
}

ECodecStatus Writer::Pointer(const VQ7Pointer* p) {
  auto nil = [this] { return Byte(0) && Int(sWORD(0)) && Int(sWORD(0)); };
  if (!p) return Done(nil());
  uint8_t scope, name[256];
  sLONG i1, i2;
  if (p->ResolveVariablePointer(&scope, name, sizeof name, &i1, &i2, nullptr)) {
    uint8_t flat[kMaxFlatName];
    sLONG length = 0;
    if (fContext && fContext->FlattenVariableName(scope, name, fC.NeedSwap(), flat, kMaxFlatName, &length) &&
        length >= 0 && length < kMaxFlatName)
      return Done(Byte(1) && Int(i1) && Int(i2) && Int(length) && Bytes(flat, length));
    if (fContext || fC.GetForm() == EValueForm::kBuffer) {
      if (!nil()) return ECodecStatus::kCarrierFailed;
      return ECodecStatus::kVariablePointerFailed;
    }
  }
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  if (p->ResolveFieldPointer(&table, &field))
    return Done(Byte(0) && Int(table->GetTableNo()) && Int(field));
  if (!nil()) return ECodecStatus::kCarrierFailed;
  return ECodecStatus::kFieldPointerFailed;
}

ECodecStatus Writer::Array(const champvar& cv) {
  uint8_t kind = cv.GetKind();
  sLONG n = cv.GetCount();
  char** block = cv.GetBlock();
  if (n < 0 || !block) return ECodecStatus::kNoForm;
  if (!Int(n) || !Int(sLONG(cv.GetCurrent()))) return ECodecStatus::kCarrierFailed;
  sLONG size = ArrayElementSize(kind, block);
  const uint8_t* base = reinterpret_cast<const uint8_t*>(*block);
  auto element = [&](sLONG i) { return ArrayElementPtr(block, kind, size, i); };
  bool ok = true;
  switch (kind) {
    case kCV_Array2D:
      for (sLONG i = 0; i <= n; ++i) {
        champvar row;
        LoadRow(element(i), row);
        if (ECodecStatus s = Value(row); s != ECodecStatus::kOK) return s;
      }
      return ECodecStatus::kOK;
    case kCV_ArrayReal:
      for (sLONG i = 0; i <= n; ++i) ok = Real10(LoadPacked<Real>(element(i))) && ok;
      break;
    case kCV_ArrayShort:
    case kCV_ArrayLong:
    case kCV_ArrayTime: {
      size_t bytes = size_t(n + 1) * size_t(size);
      if (!fC.NeedSwap()) return Done(Bytes(base, sLONG(bytes)));
      std::vector<uint8_t> copy(base, base + bytes);  // the cell's own elements stay as they are
      for (size_t at = 0; at < bytes; at += size_t(size)) {
        if (size == 2) StorePacked(&copy[at], ReverseBytes(LoadPacked<uint16_t>(&copy[at])));
        else StorePacked(&copy[at], ReverseBytes(LoadPacked<uint32_t>(&copy[at])));
      }
      return Done(Bytes(copy.data(), sLONG(bytes)));
    }
    case kCV_ArrayDate:
      for (sLONG i = 0; i <= n; ++i) {
        datum d = LoadPacked<datum>(element(i));
        ok = Int(d.day) && Int(d.month) && Int(d.year) && ok;
      }
      break;
    case kCV_ArrayText:
      for (sLONG i = 0; i <= n; ++i) ok = LegacyText(LoadCCRecord(element(i))) && ok;
      break;
    case kCV_ArrayPicture:
      for (sLONG i = 0; i <= n; ++i) ok = Picture(LoadPacked<vkit::VPicture*>(element(i))) && ok;
      break;
    case kCV_ArrayStrFix:
      return Done(Int(sWORD(size)) && Bytes(base + 2, (n + 1) * size));
    case kCV_ArrayBoolean: return Done(Bytes(base, (n + 8) / 8));
    case kCV_ArrayBlob:
      for (sLONG i = 0; i <= n; ++i)
        if (!Blob(LoadPacked<sLONG>(element(i)), LoadPacked<char**>(element(i) + 4))) return ECodecStatus::kCarrierFailed;
      return ECodecStatus::kOK;
    case kCV_ArrayUnicode:
      for (sLONG i = 0; i <= n; ++i) ok = Unicode(LoadPacked<vkit::VInlineString>(element(i))) && ok;
      break;
    case kCV_ArrayObject:
      for (sLONG i = 0; i <= n; ++i)
        if (ECodecStatus s = Object(LoadPacked<vkit::VJSONObject*>(element(i))); s != ECodecStatus::kOK) return s;
      return ECodecStatus::kOK;
    default: return ECodecStatus::kNoForm;
  }
  return Done(ok);
}

ECodecStatus Writer::Value(const champvar& cv) {
  uint8_t kind = cv.GetKind();
  if (!Byte(kind)) return ECodecStatus::kCarrierFailed;
  switch (kind) {
    case kCV_Real: return Done(Real10(cv.GetReal()));
    case kCV_Text: return Done(LegacyText(cv.GetText()));
    case kCV_LegacyPicture:
    case kCV_Picture: return Done(Picture(cv.GetPicture()));
    case kCV_Date: {
      datum d = cv.GetDate();
      return Done(Int(d.day) && Int(d.month) && Int(d.year));
    }
    case kCV_Undefined: return ECodecStatus::kOK;
    case kCV_Null: return fC.GetForm() == EValueForm::kBuffer ? ECodecStatus::kOK : ECodecStatus::kNoForm;
    case kCV_Boolean: return Done(Byte(cv.fPayload[0]));
    case kCV_Short: return Done(Int(cv.GetShort()));
    case kCV_Long:
    case kCV_Time: return Done(Int(cv.GetLong()));
    case kCV_LegacyPointer: return LegacyPointer(cv.GetRecordBlock());
    case kCV_StrFix: return Done(Int(cv.GetFixLength()) && Bytes(cv.FixPString(), cv.FixPString()[0] + 1));
    case kCV_Long8: return Done(Int(cv.GetLong8()));
    case kCV_Blob: return Done(Blob(cv.GetBlobSize(), cv.GetBlobBlock()));
    case kCV_Unicode: return Done(Unicode(cv.GetInline()));
    case kCV_Object: return Object(cv.GetObject());
    case kCV_Collection: {
      vkit::VJSONArray* a = cv.GetCollection();
      return JSON(a ? vkit::VJSONValue(a) : vkit::VJSONValue(vkit::JSON_null));
    }
    case kCV_Pointer: return Pointer(VQ7Pointer::FromCell(cv));
    default: return HasArrayBinaryForm(kind) ? Array(cv) : ECodecStatus::kNoForm;
  }
}

}  // namespace

ECodecStatus WriteValue(ValueCarrier& carrier, const champvar& cv, ILanguageContext* context) {
  return Writer(carrier, context).Value(cv);
}

ECodecStatus WriteJSONValue(ValueCarrier& carrier, const vkit::VJSONValue& value, ILanguageContext* context) {
  return Writer(carrier, context).JSON(value);
}

}  // namespace q7
