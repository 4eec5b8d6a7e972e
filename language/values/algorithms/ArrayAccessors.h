// The element families the array searches know: how to read an element, turn the key
// cell into the same form, test equality and (for ordered families) order two of them.
#pragma once

#include <cmath>

#include "language/values/cell/ChampVar.h"
#include "language/values/dates/Datum.h"
#include "language/values/pointers/ILanguageContext.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "platform/bedrock/text/VCollator.h"

namespace q7 {

// Context handed to every accessor.
struct ArrayAccessorEnv {
  ILanguageContext* fContext = nullptr;
  const vkit::VCollator* fCollator = nullptr;
};

struct VRealArrayAccessor {
  using Elem = Real;
  static constexpr sLONG kSize = 8;
  static constexpr bool kOrdered = true;
  static Elem Read(const uint8_t* e) { return LoadPacked<Real>(e); }
  static Elem Key(const champvar& k) { return k.GetReal(); }
  static bool Equal(const ArrayAccessorEnv&, Elem a, Elem b) { return std::fabs(a - b) <= 1e-6; }
  static bool Less(const ArrayAccessorEnv&, Elem a, Elem b) { return b - a > 1e-6; }
};

struct VIntegerArrayAccessor {
  using Elem = sWORD;
  static constexpr sLONG kSize = 2;
  static constexpr bool kOrdered = true;
  static Elem Read(const uint8_t* e) { return LoadPacked<sWORD>(e); }
  static Elem Key(const champvar& k) { return sWORD(uint16_t(uint32_t(k.GetLong()))); }
  static bool Equal(const ArrayAccessorEnv&, Elem a, Elem b) { return a == b; }
  static bool Less(const ArrayAccessorEnv&, Elem a, Elem b) { return a < b; }
};

struct VLongArrayAccessor {
  using Elem = sLONG;
  static constexpr sLONG kSize = 4;
  static constexpr bool kOrdered = true;
  static Elem Read(const uint8_t* e) { return LoadPacked<sLONG>(e); }
  static Elem Key(const champvar& k) { return k.GetLong(); }
  static bool Equal(const ArrayAccessorEnv&, Elem a, Elem b) { return a == b; }
  static bool Less(const ArrayAccessorEnv&, Elem a, Elem b) { return a < b; }
};

struct VTimeArrayAccessor : VLongArrayAccessor {};

struct VDateArrayAccessor {
  using Elem = datum;
  static constexpr sLONG kSize = 6;
  static constexpr bool kOrdered = true;
  static Elem Read(const uint8_t* e) { return LoadPacked<datum>(e); }
  static Elem Key(const champvar& k) { return k.GetDate(); }
  static bool Equal(const ArrayAccessorEnv&, Elem a, Elem b) { return egald(&a, &b); }
  static bool Less(const ArrayAccessorEnv&, Elem a, Elem b) { return Order(a) < Order(b); }
  static sLONG Order(const datum& d) { return sLONG(d.year) * 10000 + sLONG(d.month) * 100 + d.day; }
};

struct VStringArrayAccessor {
  using Elem = vkit::VInlineString;
  static constexpr sLONG kSize = sLONG(sizeof(vkit::VInlineString));
  static constexpr bool kOrdered = true;
  static Elem Read(const uint8_t* e) { return LoadPacked<vkit::VInlineString>(e); }
  static Elem Key(const champvar& k) { return k.GetInline(); }
  static const vkit::UniChar* Units(const Elem& s) {
    static const vkit::UniChar kEmpty = 0;
    return s.fString ? s.fString : &kEmpty;
  }
  static bool Equal(const ArrayAccessorEnv& env, const Elem& a, const Elem& key) {
    return env.fCollator && env.fCollator->EqualString_Like(Units(a), a.fLength, Units(key), key.fLength, false);
  }
  static bool Less(const ArrayAccessorEnv& env, const Elem& a, const Elem& b) {
    return env.fCollator && env.fCollator->CompareString_Like(Units(a), a.fLength, Units(b), b.fLength, false) < 0;
  }
};

struct VPointerArrayAccessor {
  using Elem = const uint8_t*;  // the 42-byte record
  static constexpr sLONG kSize = kLegacyPointerRecordSize;
  static constexpr bool kOrdered = false;
  static Elem Read(const uint8_t* e) { return e; }
  static Elem Key(const champvar& k) {
    char** h = k.GetRecordBlock();
    return h ? reinterpret_cast<const uint8_t*>(*h) : nullptr;
  }
  static bool Equal(const ArrayAccessorEnv& env, Elem a, Elem b) {
    vkit::VRefPtr<VQ7Pointer> pa(a ? VQ7Pointer::CreateFromLegacy(a) : nullptr, false);
    vkit::VRefPtr<VQ7Pointer> pb(b ? VQ7Pointer::CreateFromLegacy(b) : nullptr, false);
    return VQ7Pointer::Equal(env.fContext, pa.Get(), pb.Get());
  }
  static bool Less(const ArrayAccessorEnv&, Elem, Elem) { return false; }
};

struct VQ7PointerArrayAccessor {
  using Elem = const VQ7Pointer*;
  static constexpr sLONG kSize = 8;
  static constexpr bool kOrdered = false;
  static Elem Read(const uint8_t* e) {
    return dynamic_cast<const VQ7Pointer*>(LoadPacked<const vkit::IRefCountable*>(e));
  }
  static Elem Key(const champvar& k) { return VQ7Pointer::FromCell(k); }
  static bool Equal(const ArrayAccessorEnv& env, Elem a, Elem b) { return VQ7Pointer::Equal(env.fContext, a, b); }
  static bool Less(const ArrayAccessorEnv&, Elem, Elem) { return false; }
};

}  // namespace q7
