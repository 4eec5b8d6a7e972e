#include "database/resources/ResourceByteSwap.h"

#include <atomic>
#include <cstring>
#include <initializer_list>

#include "database/security/LegacyUsersBlock.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr uLONG T(const char (&c)[5]) { return FourCC(c); }

std::atomic<GeneralSwapProc> sGeneral{nullptr};
thread_local bool tSwapError = false;

// In-place access to the data being converted, never past its end.
class Swapper {
 public:
  Swapper(bool toNative, sLONG size, void* data) : fToNative(toNative), fSize(size < 0 ? 0 : size), fData(static_cast<uint8_t*>(data)) {}
  sLONG Size() const { return fSize; }
  bool Fits(sLONG at, sLONG n) const { return at >= 0 && n >= 0 && sLONG8(at) + n <= fSize; }
  // Converts the 16-bit word at; its value in this machine's order (0 when outside).
  sLONG Word(sLONG at) {
    if (!Fits(at, 2)) return 0;
    uint16_t v;
    memcpy(&v, fData + at, 2);
    uint16_t s = ByteSwap(v);
    memcpy(fData + at, &s, 2);
    return sWORD(fToNative ? s : v);
  }
  sLONG Long(sLONG at) {
    if (!Fits(at, 4)) return 0;
    uint32_t v;
    memcpy(&v, fData + at, 4);
    uint32_t s = ByteSwap(v);
    memcpy(fData + at, &s, 4);
    return sLONG(fToNative ? s : v);
  }
  void Double(sLONG at) {
    if (!Fits(at, 8)) return;
    uint64_t v;
    memcpy(&v, fData + at, 8);
    v = ByteSwap(v);
    memcpy(fData + at, &v, 8);
  }
  void Words(sLONG from, sLONG bytes) {
    for (sLONG at = from; at + 2 <= from + bytes && at + 2 <= fSize; at += 2) Word(at);
  }
  void Longs(sLONG from, sLONG bytes) {
    for (sLONG at = from; at + 4 <= from + bytes && at + 4 <= fSize; at += 4) Long(at);
  }
  uint8_t Byte(sLONG at) const { return Fits(at, 1) ? fData[at] : 0; }

 private:
  bool fToNative;
  sLONG fSize;
  uint8_t* fData;
};

bool In(uLONG type, std::initializer_list<uLONG> types) {
  for (uLONG t : types)
    if (t == type) return true;
  return false;
}

// A length-prefixed string padded to an even length: the offset after it.
sLONG AfterEvenPString(const Swapper& s, sLONG at) {
  sLONG n = 1 + s.Byte(at);
  return at + n + (n & 1);
}

void SwapBundle(Swapper& s) {
  sLONG count = s.Word(0);
  for (sLONG i = 0, at = 2; i < count && s.Fits(at, 8); ++i, at += 8) {
    s.Long(at);
    s.Word(at + 4);
    s.Word(at + 6);
  }
}

void SwapMITM(Swapper& s) {
  sLONG at = AfterEvenPString(s, 0);
  at = AfterEvenPString(s, at) + 8;
  s.Word(at);
  s.Word(at + 2);
  sLONG count = s.Word(at + 4);
  at += 6;
  if (count > 0 && s.Fits(at, count * 2)) s.Words(at, count * 2);
}

void SwapMMBR(Swapper& s) {
  s.Word(0);
  sLONG groups = s.Word(2);
  sLONG at = 4;
  for (sLONG g = 0; g < groups && s.Fits(at, 2); ++g) {
    s.Word(at);
    at = AfterEvenPString(s, at + 2);
    if (!s.Fits(at, 2)) return;
    sLONG count = s.Word(at);
    at += 2;
    if (count < 0 || !s.Fits(at, count * 2)) return;
    s.Words(at, count * 2);
    at += count * 2;
  }
}

constexpr uLONG kRegistered[] = {
    T("Micn"), T("Byte"), T("TEST"), T("LANG"), T("FOQ7"), T("CCQ7"), T("ICN*"), T("CODE"), T("CUST"), T("INTQ"),
    T("TRIC"), T("TRI2"), T("TRI#"), T("Q7TR"), T("TR2#"), T("UPdt"), T("INQ7"), T("COM#"), T("QRec"), T("Cach"),
    T("SYNT"), T("QSTK"), T("COL#"), T("FON#"), T("THM#"), T("ISO "), T("w2mT"), T("ExtW"), T("WEDD"), T("QBNX"),
    T("BBOX"), T("itl1"), T("Q7TY"), T("Q7Q7"), T("nCom"), T("RCTX"), T("Swap"), T("Look"), T("xxxx"), 0x8B5896BF,
    T("CALC"), T("CLAC"), T("Styl"), T("STyl"), T("Stl#"), T("Q7K#"), T("HEQ7"), T("ENQ7"), T("STIP"), T("WNDX"),
    T("StyS"), T("TAB#"), T("SCD#"), T("FGps"), T("FGls"), T("FGpp"), T("FGlp"), T("FGdl"), T("FGS#"), T("FGb#"),
    T("FGa#"), T("FSt#"), T("ccq7"), T("vers"), T("TFLT"), T("SPC#"), T("SP2#"), T("Q7TE"), T("Q7te"), T("Q7EX"),
    T("Q7PX"), T("QBND"), T("QBNX"), T("CFLT"), T("FLT2"), T("FLTR"), T("FLTX"), T("Oblk"), T("C_PR"), T("C_Pm"),
    T("C_mn"), T("@FNT"), T("APRM"), T("EPRM"), T("MMBR"), T("MITM"), T("xPRM"), T("WNDD"), T("PREF"), T("EMap"),
    T("#GRP"), T("#MOD"), T("#GMO"), T("moQ7"), T("Comm"), T("cdQ7"), T("NUM#"), T("Tmpl"), T("CHR#"), T("MSTL"),
    T("DPRF"), T("dLST"), T("xMAP"), T("EtiQ"), T("mem!"), T("offs"), T("tim!"), T("expl"), T("Html"), T("TBar"),
    T("TXT#"), T("WQCA"), T("WQTA"), T("uset"), T("char"), T("lowr"), T("uppr"), T("sort"), T("diac"), T("uprn"),
    T("lwrn"), T("upra"), T("lwra"), T("uwin"), T("winu"), T("umac"), T("macu"), T("xVER"), T("TIPS"), T("FPUT"),
    T("FGET"), T("FMAP"), T("XPRF"), T("BLFI"), T("XCAT"), T("XCOM"), T("XKEY"), T("DOCK"), T("XDOK"), T("XDVE"),
    T("XBAR"), T("XMBA"), T("XMBU"), T("XKLI"), T("XTXT"), T("XICO"), T("XCCH"), T("XBUT"), T("XEDT"), T("XDRP"),
    T("XDRE"), T("XEBT"), T("XEST"), T("XCHK"), T("XRAD"), T("XMBR"), T("XMNU"), T("QSAM"), T("XIC#"), T("XDLN"),
    T("XDLC"), T("XTH#"), T("XTHM"), T("XPRO"), T("bprf"), T("x001"), T("Q7T5"), T("PRLA"), T("fnum"), T("fsiz"),
    T("TOOL"), T("MBQ7"), T("MMQ7"), T("Q7SH"), T("VEQ7"), T("euro"), T("IXO*"), T("PDM*"), T("BROM"), T("RegR"),
    T("RegI"), T("RegS"), T("RegF"), T("RegA"), T("erka"), T("erko"), T("SCSS"), T("Stlx"), T("MeP#"), T("MENQ"),
    T("DOCH"), T("XTDE"), T("BLDA"), T("MEGA"), T("GRAM"), T("LPME"), T("MEPL"), T("OMPL"), T("LPOM"), T("OMWP"),
    T("PSQ7"), T("LiHe"), T("CERT"), T("PKEY"), T("KOpt"), T("WFSH"), T("PRPG"), T("ZRNT"), T("DICS"), T("SHDT"),
    T("KEYS"), T("DLKy"), T("Xsyn"), T("XTV#"), T("FOpt"), T("XDOM"), T("TPQ7"), T("PFPG"), T("EnCm"), T("ope#"),
    T("FSF#"), T("TBa2"), T("BKBK"), T("BKDP"), T("BKSP"), T("fnam"), T("RTXQ"), T("BKBP"), T("SmK#"), T("MASK"),
    T("Q7ID"), T("Q7SG"), T("SEFL"), T("StlN"), T("DPrt"), T("MEP#"), T("fDSM"), T("fDLV"), T("vhos"), T("DFOM"),
    T("QPCT"), T("qpct"), T("SEHI"), T("SEGQ"), T("SEOM"), T("RFUP"), T("DBSt"), 0};

}  // namespace

void SetGeneralResourceSwap(GeneralSwapProc proc) { sGeneral.store(proc); }
std::span<const uLONG> GetRegisteredResourceTypes() { return {kRegistered, std::size(kRegistered) - 1}; }
bool GetSwapError() { return tSwapError; }

int myAppByteSwapByResType(bool toNative, uLONG type, sWORD id, sLONG size, void* data) {
  tSwapError = false;
  if (!data || size <= 0) return 1;
  Swapper s(toNative, size, data);
  const sLONG n = s.Size();
  if (In(type, {T("Q7Q7"), T("Q7TY"), T("Cach"), T("DPrt"), T("RTXQ"), T("RegF"), T("RegI"), T("RegR"), T("SEFL"),
                T("SEGQ"), T("SEHI"), T("SEOM"), T("TBa2"), T("TBar"), T("XTV#"), T("Xsyn"), T("dlct"), T("mem!"),
                T("offs"), T("tim!")})) {
    s.Longs(0, n);
  } else if (In(type, {T("#GMO"), T("#GRP"), T("#MOD"), T("Q7SG"), T("Q7TR"), T("QRec"), T("@FNT"), T("APRM"),
                       T("COL#"), T("C_PR"), T("C_Pm"), T("DICS"), T("EMap"), T("EPRM"), T("EnCm"), T("INQ7"),
                       T("INTQ"), T("KEYS"), T("LANG"), T("MBQ7"), T("Micn"), T("SHDT"), T("TR2#"), T("TRI2"),
                       T("WNDD"), T("WNDX"), T("ZRNT"), T("expl"), T("nCom"), T("x001"), 0x8B5896BF, T("RegA")})) {
    s.Words(0, n);
  } else if (In(type, {T("Q7SH"), T("QSTK"), T("RFUP"), T("fDLV"), T("fDSM"), T("fnum"), T("fsiz"), T("shpr")})) {
    s.Long(0);
  } else if (In(type, {T("Q7K#"), T("CHR#"), T("PFPG"), T("THM#"), T("TXT#"), T("FLT2"), T("FLTR"), T("FLTX")})) {
    s.Word(0);
  } else if (type == T("Q7ID")) {
    s.Word(1 + s.Byte(0));
  } else if (In(type, {T("MMQ7"), T("STyl")})) {
    s.Word(32);
  } else if (type == T("Styl")) {
    s.Word(32);
    s.Word(34);
  } else if (type == T("EtiQ")) {
    s.Words(0, 16);
  } else if (In(type, {T("PREF"), T("vers")})) {
    s.Words(0, 6);
  } else if (type == T("VEQ7")) {
    s.Words(0, 4);
  } else if (type == T("MSTL")) {
    s.Words(0, 12);
  } else if (type == T("TOOL")) {
    s.Word(0);
    for (sLONG at = 2; at <= 22; at += 4) s.Long(at);
  } else if (type == T("cdQ7")) {
    s.Long(0);
    s.Long(4);
    s.Word(8);
    s.Long(10);
  } else if (type == T("CUST")) {
    s.Words(0, 40);
    s.Long(40);
    s.Long(44);
    s.Words(48, n - 48);
  } else if (type == T("WQCA")) {
    if (n > 288) s.Words(288, n - 288);
  } else if (type == T("WQTA")) {
    s.Word(354);
    s.Word(356);
    sLONG count = s.Word(358);
    for (sLONG r = 0, at = 392; r < count && s.Fits(at, 42); ++r, at += 42) s.Words(at, 8);
  } else if (type == T("RegS")) {
    s.Longs(0, 48);
    // The count is read in this machine's order: after the conversion when toNative,
    // and before it otherwise (the longs above are converted already).
    uint32_t v = 0;
    if (s.Fits(40, 4)) memcpy(&v, static_cast<uint8_t*>(data) + 40, 4);
    sLONG count = sLONG(toNative ? v : ByteSwap(v));
    for (sLONG r = 0, at = 48; r < count && at < n; ++r, at += 268) s.Longs(at, 12);
  } else if (type == T("ExtW")) {
    for (sLONG at = 0; at + 40 <= n; at += 40) s.Long(at);
  } else if (type == T("euro")) {
    for (sLONG at = 0; at + 8 <= n; at += 8) s.Double(at);
  } else if (In(type, {T("QBND"), T("QBNX")})) {
    SwapBundle(s);
  } else if (type == T("MITM")) {
    SwapMITM(s);
  } else if (type == T("MMBR")) {
    SwapMMBR(s);
  } else if (In(type, {T("CCQ7"), T("ccq7"), T("FOQ7"), T("Stl#"), T("Stlx"), T("CLAC"), T("ENQ7"),
                       T("FGS#"), T("FGa#"), T("FGb#"), T("FGdl"), T("FGlp"), T("FGls"), T("FGpp"), T("FGps"),
                       T("FOCU"), T("Item"), T("MENQ"), T("SCD#"), T("SYNT"), T("StyS"), T("TAB#"), T("MASK")})) {
    if (GeneralSwapProc general = sGeneral.load()) general(toNative, type, size, data);
  } else if (type == T("PAQ7")) {
    SwapPAQ7_60(toNative, size, data);
  } else if (type == T("TPQ7")) {
    // Project method catalogue: marker, reserved, count; per 76-byte record the three
    // longs at 32 and the REST table at 54.
    Swapper s(toNative, size, data);
    s.Word(0);
    s.Word(2);
    const sLONG count = s.Long(4);
    for (sLONG r = 0, at = 8; r < count && s.Fits(at, 76); ++r, at += 76) {
      s.Longs(at + 32, 12);
      s.Word(at + 54);
    }
  } else if (type == T("TFQ7")) {
    // Form catalogue: count and the two default positions; per 282-byte record the nine
    // longs at 32, the form type at 88, the break and header counts, the line array. The
    // print record at 92 is the printing layer's to convert.
    Swapper s(toNative, size, data);
    const sLONG count = s.Long(0);
    s.Long(4);
    s.Long(8);
    for (sLONG r = 0, at = 12; r < count && s.Fits(at, 282); ++r, at += 282) {
      s.Longs(at + 32, 36);
      s.Word(at + 88);
      s.Longs(at + 228, 8);
      s.Words(at + 236, 46);
    }
  }
  (void)id;
  return 1;
}

bool SwapResourceByType(bool toNative, uLONG type, sLONG size, void* data) {
  myAppByteSwapByResType(toNative, type, 0, size, data);
  return true;
}

void SwapPAQ7_60(bool toNative, sLONG size, void* data) {
  tSwapError = false;
  if (!data || size < 6) return;
  auto* bytes = static_cast<uint8_t*>(data);
  const bool keyed = LegacyBlockKeyLength() != 0;
  auto marker = [&] { return bytes[0] == 0xA0 && bytes[1] == 0xA0; };
  if (!marker() && keyed) ScrambleLegacyUsersBlock(bytes, size_t(size));
  Swapper s(toNative, size, data);
  sLONG at;
  sLONG users, groups, record;
  if (marker()) {
    users = s.Word(2);
    groups = s.Word(4);
    at = 6;
    record = kLegacyUserRecordSize;
  } else {
    users = s.Word(0);
    groups = s.Word(2);
    at = 4;
    record = kLegacyOldUserRecordSize;
  }
  for (sLONG u = 0; u < users && s.Fits(at, record); ++u, at += record) SwapLegacyUserRecord(bytes + at, record);
  for (sLONG g = 0; g < groups && s.Fits(at, 38); ++g) {
    sLONG slots = s.Word(at);
    sLONG slotsAgain;
    {
      uint16_t v;
      memcpy(&v, bytes + at + 34, 2);
      slotsAgain = sWORD(toNative ? ByteSwap(v) : v);
    }
    if (slots != slotsAgain || slots < 0 || !s.Fits(at, 38 + 2 * slots)) break;
    s.Word(at + 34);   // member count
    s.Word(at + 36);   // owner
    s.Words(at + 38, 2 * slots);
    at += 38 + 2 * slots;
  }
  if (at != size) tSwapError = true;
  if (keyed) ScrambleLegacyUsersBlock(bytes, size_t(size));
}

}  // namespace q7
