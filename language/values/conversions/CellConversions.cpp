#include "language/values/conversions/CellConversions.h"

#include <algorithm>

#include "language/values/arrays/ArrayLayout.h"
#include "language/values/arrays/ArrayStorage.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CCRecord.h"
#include "language/values/conversions/NumberRules.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "language/values/runtime/MacHandles.h"
#include "language/values/text/LegacyText.h"
#include "platform/bedrock/time/VTime.h"
#include "platform/pigment/VPicture.h"

namespace q7 {

using vkit::VInlineString;
using vkit::VString;

sLONG cv2long(const champvar& cv) {
  switch (cv.fKind) {
    case kCV_Real: return RoundRealToLong(cv.GetReal());
    case kCV_Long: return cv.GetLong();
    case kCV_Long8: return NarrowToLong(cv.GetLong8());
    default: return 0;
  }
}

bool CVToLong(const champvar& cv, sLONG* out, bool b) {
  sLONG v = 0;
  bool ok = true;
  switch (cv.fKind) {
    case kCV_Real:
      v = RoundRealToLong(cv.GetReal());
      ok = std::isfinite(cv.GetReal());
      break;
    case kCV_Boolean: ok = b; v = b && cv.GetBool() ? 1 : 0; break;
    case kCV_Short: v = cv.GetShort(); break;
    case kCV_Long:
    case kCV_Time: v = cv.GetLong(); break;
    case kCV_Long8: v = NarrowToLong(cv.GetLong8()); break;
    default: ok = false; break;
  }
  if (out) *out = v;
  return ok;
}

bool CVToWord(const champvar& cv, sWORD* out, bool b) {
  sWORD v = 0;
  bool ok = true;
  switch (cv.fKind) {
    case kCV_Real:
      v = RoundRealToShort(cv.GetReal());
      ok = std::isfinite(cv.GetReal());
      break;
    case kCV_Boolean: ok = b; v = b && cv.GetBool() ? 1 : 0; break;
    case kCV_Short: v = cv.GetShort(); break;
    case kCV_Long: v = NarrowToShort(cv.GetLong()); break;
    case kCV_Long8: v = NarrowToShort(cv.GetLong8()); break;
    default: ok = false; break;
  }
  if (out) *out = v;
  return ok;
}

bool CVToReal(const champvar& cv, Real* out, bool b) {
  Real v = 0;
  bool ok = true;
  switch (cv.fKind) {
    case kCV_Real: v = cv.GetReal(); break;
    case kCV_Date: v = ConvertDateToDays(cv.GetDate()); break;
    case kCV_Boolean: ok = b; v = b && cv.GetBool() ? 1 : 0; break;
    case kCV_Short: v = cv.GetShort(); break;
    case kCV_Long:
    case kCV_Time: v = cv.GetLong(); break;
    case kCV_Long8: v = Real(cv.GetLong8()); break;
    default: ok = false; break;
  }
  if (out) *out = v;
  return ok;
}

bool CVToLong8(const champvar& cv, sLONG8* out, bool b) {
  sLONG8 v = 0;
  bool ok = true;
  switch (cv.fKind) {
    case kCV_Real: v = TruncRealToLong8(cv.GetReal()); break;
    case kCV_Boolean: ok = b; v = b && cv.GetBool() ? 1 : 0; break;
    case kCV_Short: v = cv.GetShort(); break;
    case kCV_Long: v = cv.GetLong(); break;
    case kCV_Long8: v = cv.GetLong8(); break;
    default: ok = false; break;
  }
  if (out) *out = v;
  return ok;
}

bool CVToBool(const champvar& cv, bool* out, bool numbers) {
  bool v = false, ok = true;
  switch (cv.fKind) {
    case kCV_Boolean: v = cv.GetBool(); break;
    case kCV_Real: ok = numbers; v = numbers && RealRoundsToNonZero(cv.GetReal()); break;
    case kCV_Short: ok = numbers; v = numbers && cv.GetShort() != 0; break;
    case kCV_Long: ok = numbers; v = numbers && cv.GetLong() != 0; break;
    case kCV_Long8: ok = numbers; v = numbers && cv.GetLong8() != 0; break;
    default: ok = false; break;
  }
  if (out) *out = v;
  return ok;
}

namespace {

// The bytes of a string, fixed-length string or legacy text (none for other kinds).
bool _LegacyBytes(const champvar& cv, const uint8_t*& bytes, sLONG& count) {
  switch (cv.fKind) {
    case kCV_String: bytes = cv.PString() + 1; count = cv.PString()[0]; return true;
    case kCV_StrFix: bytes = cv.FixPString() + 1; count = cv.FixPString()[0]; return true;
    case kCV_Text: {
      ccrecord r = cv.GetText();
      bytes = reinterpret_cast<const uint8_t*>(r.GetBytes());
      count = r.GetByteCount();
      return true;
    }
    default: return false;
  }
}

// At most max bytes of a Pascal string, cut to a whole character.
void _FitPString(const uint8_t* bytes, sLONG count, sLONG max, uint8_t* p) {
  sLONG n = count > max ? WholeCharsLength(bytes, count, max) : count;
  p[0] = uint8_t(n);
  if (n > 0) std::memmove(p + 1, bytes, size_t(n));
}

bool _ToInline(const champvar& source, VInlineString& out) {
  out.Init();
  if (source.fKind == kCV_Unicode) {
    out.FromInlineString(source.GetInline());
    return true;
  }
  const uint8_t* bytes = nullptr;
  sLONG count = 0;
  if (!_LegacyBytes(source, bytes, count)) return false;
  VString s;
  if (!MacStringToVString(bytes, count, s)) return false;
  return out.FromString(s);
}

bool _IsTextArray(uint8_t k) { return k == kCV_ArrayText || k == kCV_ArrayStrFix || k == kCV_ArrayUnicode; }
bool _IsPointerArray(uint8_t k) { return k == kCV_ArrayLegacyPointer || k == kCV_ArrayPointer; }

}  // namespace

bool CVToMacPString(const champvar& cv, uint8_t* p, sLONG size, bool cut) {
  size = std::clamp<sLONG>(size, 1, 256);
  if (cv.fKind == kCV_Unicode) {
    bool cutDone = false;
    VStringToMacPString(cv.GetInline(), p, size, &cutDone);
    return !cutDone || cut;
  }
  const uint8_t* bytes = nullptr;
  sLONG count = 0;
  if (!_LegacyBytes(cv, bytes, count)) {
    p[0] = 0;
    return false;
  }
  if (count < size) {
    p[0] = uint8_t(count);
    if (count) std::memmove(p + 1, bytes, size_t(count));
    return true;
  }
  if (!cut) return false;
  _FitPString(bytes, count, size - 1, p);
  return true;
}

bool CVToMacTextHandle(const champvar& cv, char*** outBlock) {
  *outBlock = nullptr;
  if (cv.fKind == kCV_Unicode) {
    VStringToQ7TextHandle(cv.GetInline(), outBlock);
    return *outBlock != nullptr;
  }
  const uint8_t* bytes = nullptr;
  sLONG count = 0;
  if (!_LegacyBytes(cv, bytes, count)) return false;
  char** h = nouvhandle(count);
  if (!h) return false;
  if (count) std::memcpy(*h, bytes, size_t(count));
  *outBlock = h;
  return true;
}

bool CVToString(const champvar& cv, VString& out) {
  out.Clear();
  if (cv.fKind == kCV_Unicode) {
    cv.GetInline().GetString(out);
    return true;
  }
  const uint8_t* bytes = nullptr;
  sLONG count = 0;
  if (!_LegacyBytes(cv, bytes, count)) return false;
  return MacStringToVString(bytes, count, out);
}

bool CVToPointer(const champvar& cv, vkit::VRefPtr<VQ7Pointer>& out) {
  if (cv.fKind == kCV_Pointer) {
    out = vkit::VRefPtr<VQ7Pointer>(const_cast<VQ7Pointer*>(VQ7Pointer::FromCell(cv)));
    return true;
  }
  if (cv.fKind == kCV_LegacyPointer) {
    char** record = cv.GetRecordBlock();
    bool whole = record && GetHandleSize(record) >= kLegacyPointerRecordSize;
    out = vkit::AdoptRef(whole ? VQ7Pointer::CreateFromLegacy(*record) : nullptr);
    return true;
  }
  out = vkit::VRefPtr<VQ7Pointer>();
  return false;
}

void SetPointerOfCell(champvar& cv, const VQ7Pointer* pointer) {
  if (pointer) pointer->Retain();
  if (auto* old = cv.GetPointer()) old->Release();
  cv.SetPointer(pointer);
}

int VStringToCV(const VString& text, champvar& cv) {
  VInlineString s;
  s.Init();
  s.FromString(text);
  cv.fKind = kCV_Unicode;
  cv.SetInline(s);
  return 0;
}

void transhandle(const uint8_t* p, champvar& cv) {
  ccrecord r;
  ccrecord_FromConcat(p + 1, nullptr, p[0], 0, r);
  cv.fKind = kCV_Text;
  cv.SetText(r);
}

int _CopyAndAdjustTypeArrayElements(const champvar& source, champvar& dest) {
  sLONG n = dest.GetCount();
  if (n >= 1) {
    int err = DeleteArrayElems(dest, 1, n);
    if (err != kDS_OK) return err;
  }
  dest.SetCurrent(source.GetCurrent());
  int err = InsertArrayElems(dest, 1, source.GetCount());
  if (err != kDS_OK) return err;
  for (sLONG i = 0; i <= source.GetCount(); ++i) {
    champvar cell;
    bool owned = false;
    err = GetArrayCVElem(source, i, -1, cell, owned, false);
    if (err == kDS_OK) err = SetArrayCVElem(dest, i, -1, cell, kSetConvert | (owned ? kSetHandOver : 0));
    if (err != kDS_OK) return err;
  }
  return kDS_OK;
}

bool copycv_adjustetype(const champvar& s, champvar& d, bool b, bool c) {
  uint8_t sk = s.fKind;
  switch (d.fKind) {
    case kCV_String: return CVToMacPString(s, d.PString(), 256, c);
    case kCV_StrFix: {
      uint8_t p[256];
      sLONG room = std::clamp<sLONG>(d.GetFixLength(), 0, 255) + 1;
      if (!CVToMacPString(s, p, room, c)) return false;
      std::memcpy(d.FixPString(), p, size_t(p[0]) + 1);
      return true;
    }
    case kCV_Real:
      switch (sk) {
        case kCV_Real: d.SetReal(s.GetReal()); return true;
        case kCV_Short: d.SetReal(s.GetShort()); return true;
        case kCV_Long:
        case kCV_Time: d.SetReal(s.GetLong()); return true;
        case kCV_Long8: d.SetReal(Real(s.GetLong8())); return true;
        case kCV_Boolean: if (b) { d.SetReal(s.GetBool() ? 1 : 0); return true; } return false;
        default: return false;
      }
    case kCV_Short:
    case kCV_Long:
    case kCV_Time:
    case kCV_Long8: {
      sLONG8 v;
      switch (sk) {
        case kCV_Real:
          v = d.fKind == kCV_Long8 ? TruncRealToLong8(s.GetReal()) : sLONG8(RoundRealToLong(s.GetReal()));
          break;
        case kCV_Short: v = s.GetShort(); break;
        case kCV_Long:
        case kCV_Time: v = s.GetLong(); break;
        case kCV_Long8: v = s.GetLong8(); break;
        case kCV_Boolean: if (!b) return false; v = s.GetBool() ? 1 : 0; break;
        default: return false;
      }
      if (d.fKind == kCV_Short) d.SetShort(NarrowToShort(v));
      else if (d.fKind == kCV_Long8) d.SetLong8(v);
      else d.SetLong(NarrowToLong(v));
      return true;
    }
    case kCV_Boolean: {
      bool v;
      if (sk == kCV_Boolean) v = s.GetBool();
      else if (!b) return false;
      else if (sk == kCV_Real) v = RealRoundsToNonZero(s.GetReal());
      else if (sk == kCV_Short) v = s.GetShort() != 0;
      else if (sk == kCV_Long || sk == kCV_Time) v = s.GetLong() != 0;
      else if (sk == kCV_Long8) v = s.GetLong8() != 0;
      else return false;
      d.SetBool(v);
      return true;
    }
    case kCV_Text:
      if (sk == kCV_String || sk == kCV_StrFix) {
        effcv(d);
        transhandle(sk == kCV_String ? s.PString() : s.FixPString(), d);
        return true;
      }
      if (sk == kCV_Unicode) {
        ccrecord r = d.GetText();
        effhandle(r.fBlock);
        r = ccrecord{};
        VInlineString str = s.GetInline();
        char** block = nullptr;
        if (str.fString) VStringToQ7TextHandle(str, &block);
        ccrecord_FromHandle(block, r);
        d.SetText(r);
        return true;  // an empty text when the conversion failed, as callers expect
      }
      return sk == kCV_Text && copycv(s, d);
    case kCV_Unicode: {
      if (sk == kCV_Unicode) return copycv_update(s, d);
      VString text;
      if (!CVToString(s, text)) return false;
      VInlineString str = d.GetInline();
      bool ok = str.FromString(text);
      d.SetInline(str);
      return ok;
    }
    case kCV_Picture:
      if (sk == kCV_Null) {
        effcv(d);
        BuildEmptyCV(kCV_Picture, 0, d);
        return true;
      }
      return sk == kCV_Picture && copycv(s, d);
    case kCV_Object:
    case kCV_Collection:
      if (sk == kCV_Null) {
        uint8_t k = d.fKind;
        effcv(d);
        BuildEmptyCV(k, 0, d);
        return true;
      }
      return sk == d.fKind && copycv(s, d);
    case kCV_Pointer:
      if (sk == kCV_Null || sk == kCV_Pointer || sk == kCV_LegacyPointer) {
        vkit::VRefPtr<VQ7Pointer> pointer;
        CVToPointer(s, pointer);
        SetPointerOfCell(d, pointer.Get());
        return true;
      }
      return false;
    case kCV_LegacyPointer: {
      if (sk == kCV_LegacyPointer) return copycv(s, d);
      if (sk != kCV_Null && sk != kCV_Pointer) return false;
      // A pointer is written into the record block (a new one when there is none); the
      // nil pointer and null free it.
      const VQ7Pointer* pointer = sk == kCV_Pointer ? VQ7Pointer::FromCell(s) : nullptr;
      char** record = d.GetRecordBlock();
      if (!pointer || !record || GetHandleSize(record) < kLegacyPointerRecordSize) {
        effhandle(record);
        record = pointer ? nouvhandle(kLegacyPointerRecordSize, 0) : nullptr;
      }
      if (record) pointer->GetLegacyPointer(*record);
      d.SetRecordBlock(record);
      return true;
    }
    case kCV_ArrayText:
    case kCV_ArrayStrFix:
    case kCV_ArrayUnicode:
      if (sk == d.fKind) return copycv(s, d);
      return _IsTextArray(sk) && _CopyAndAdjustTypeArrayElements(s, d) == kDS_OK;
    case kCV_ArrayLegacyPointer:
    case kCV_ArrayPointer:
      if (sk == d.fKind) return copycv(s, d);
      return _IsPointerArray(sk) && _CopyAndAdjustTypeArrayElements(s, d) == kDS_OK;
    default:
      if (sk == d.fKind || d.fKind == kCV_Untyped || d.fKind == kCV_Undefined) return copycv(s, d);
      return false;
  }
}

bool copycv_adjustetype_uninitialized(const champvar& s, champvar& d, uint8_t kind, sWORD length, unsigned flags) {
  uint8_t sk = s.fKind;
  bool b = flags & kAdjustBoolNumbers;
  bool ok = false;
  d.fKind = kind;
  const uint8_t* bytes = nullptr;
  sLONG count = 0;
  switch (kind) {
    case kCV_String:
    case kCV_StrFix: {
      sLONG max = 255;
      uint8_t* p = d.PString();
      if (kind == kCV_StrFix) {
        max = std::clamp<sLONG>(length < 256 ? length : 255, 0, 255);
        d.SetFixLength(sWORD(max));
        p = d.FixPString();
      }
      if (sk == kCV_Unicode) {
        // The conversion stops before a character that does not fit whole.
        VStringToMacPString(s.GetInline(), p, max + 1);
        ok = true;
      } else if (_LegacyBytes(s, bytes, count)) {
        _FitPString(bytes, count, max, p);
        ok = true;
      }
      break;
    }
    case kCV_Text: {
      ccrecord r;
      if (sk == kCV_String || sk == kCV_StrFix) {
        _LegacyBytes(s, bytes, count);
        ok = ccrecord_FromConcat(bytes, nullptr, count, 0, r);
      } else if (sk == kCV_Text) {
        ok = ccrecord_From_ccrecord(s.GetText(), r);
      } else if (sk == kCV_Unicode) {
        char** h = nullptr;
        ok = VStringToQ7TextHandle(s.GetInline(), &h) == 0;
        ccrecord_FromHandle(h, r);
      }
      d.SetText(r);
      break;
    }
    case kCV_Unicode: {
      VInlineString str;
      ok = _ToInline(s, str);
      d.SetInline(str);
      if (!ok) str.ReleaseBuffer();
      break;
    }
    case kCV_Real:
    case kCV_Short:
    case kCV_Long:
    case kCV_Long8:
    case kCV_Boolean:
      if (sk == kCV_Real || sk == kCV_Short || sk == kCV_Long || sk == kCV_Time || sk == kCV_Long8 ||
          (sk == kCV_Boolean && (b || kind == kCV_Boolean))) {
        d.Set<sLONG8>(0);
        ok = copycv_adjustetype(s, d, b, true);
        if (kind == kCV_Boolean && sk == kCV_Time) ok = false;  // a time is never a Boolean
      }
      break;
    case kCV_Time:
      if (sk == kCV_Real || sk == kCV_Short || sk == kCV_Long || sk == kCV_Time || sk == kCV_Long8) {
        d.SetLong(0);
        ok = copycv_adjustetype(s, d, false, true);
      }
      break;
    case kCV_Date:
      if (sk == kCV_Date) {
        d.SetDate(s.GetDate());
        ok = true;
      } else if (sk == kCV_Unicode && (flags & (kAdjustTextToLocalDate | kAdjustTextToUTCDate))) {
        vkit::VTime t;
        if (t.FromJSONString(s.GetInline().ToString()) && !t.IsNull()) {
          sWORD y, m, dd;
          if (flags & kAdjustTextToLocalDate) t.GetLocalDate(y, m, dd);
          else t.GetUTCDate(y, m, dd);
          d.SetDate(datum{dd, m, y});
          ok = true;
        }
      }
      break;
    case kCV_Picture:
      if (sk == kCV_Picture) {
        d.SetPicture(nullptr);
        ok = copycv(s, d);
      } else if (sk == kCV_Blob && (flags & kAdjustBlobToPicture)) {
        d.SetPicture(nullptr);
        char** h = s.GetBlobBlock();
        if (h && GetHandleSize(h) > 0) {
          auto* pict = new vkit::VPicture();
          pict->EncapsulateBlob(*h, vkit::VSize(GetHandleSize(h)));
          d.SetPicture(pict);
        }
        ok = true;
      }
      break;
    case kCV_ArrayText:
    case kCV_ArrayStrFix:
    case kCV_ArrayUnicode:
    case kCV_ArrayLegacyPointer:
    case kCV_ArrayPointer: {
      bool sameFamily = _IsTextArray(kind) ? _IsTextArray(sk) : _IsPointerArray(sk);
      if (sk == kind) {
        d.fKind = kCV_Undefined;
        ok = copycv(s, d);
      } else if (sameFamily && NewArray(d, kind, length, 0) == kDS_OK) {
        _CopyAndAdjustTypeArrayElements(s, d);
        ok = true;
      }
      break;
    }
    case kCV_Object:
    case kCV_Collection:
      if (sk == kind) {
        d.Set<void*>(nullptr);
        ok = copycv(s, d);
      }
      break;
    case kCV_Pointer:
      d.Set<void*>(nullptr);
      if (sk == kCV_Pointer || sk == kCV_LegacyPointer) ok = copycv_adjustetype(s, d, false, true);
      break;
    case kCV_LegacyPointer:
      d.SetRecordBlock(nullptr);
      if (sk == kCV_Null || sk == kCV_Pointer || sk == kCV_LegacyPointer) ok = copycv_adjustetype(s, d, false, true);
      break;
    case kCV_Null:
      ok = sk == kCV_Null;
      break;
    default:
      if (sk == kind) {
        d.fKind = kCV_Undefined;
        ok = copycv(s, d);
      }
      break;
  }
  // Every failing branch above leaves nothing owned in dest.
  if (!ok) d.fKind = kCV_Undefined;
  return ok;
}

int DataSourceSetValue(champvar& d, champvar& s, bool kindChange, unsigned flags) {
  bool handOver = flags & kAssignHandOver;
  if (SameCVKind(s, d)) {
    if (!handOver) return copycv_update(s, d) ? kDS_OK : kDS_MemoryFull;
    if (!EqualCVReferences(d, s)) effcv(d);
    copy2cv(s, d);
    return kDS_OK;
  }
  bool converted = false;
  int err = kDS_WrongKind;
  if (flags & kAssignConvert) {
    converted = copycv_adjustetype(s, d, flags & kAssignBoolNumbers, !kindChange);
    err = converted ? kDS_OK : kDS_WrongKind;
  }
  bool handed = false;
  if (!converted && kindChange) {
    if (handOver) {
      effcv(d);
      copy2cv(s, d);
      handed = true;
      err = kDS_OK;
    } else {
      err = copycv(s, d) ? kDS_OK : kDS_MemoryFull;
    }
  }
  if (handOver && !handed) {
    champvar consumed;
    copy2cv(s, consumed);
    effcv(consumed);
  }
  return err;
}

}  // namespace q7
