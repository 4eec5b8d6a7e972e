#include "language/values/swap/ResourceSwap.h"

#include <algorithm>
#include <initializer_list>

#include "language/values/swap/IResourceSwapHooks.h"
#include "language/values/swap/StSwapCursor.h"
#include "platform/pigment/VPicture.h"

namespace q7 {

namespace {

IResourceSwapHooks* sHooks = nullptr;

bool In(uint32_t type, std::initializer_list<const char*> types) {
  for (const char* t : types)
    if (FourCC(*reinterpret_cast<const char(*)[5]>(t)) == type) return true;
  return false;
}
char Char(uint32_t type, int i) { return char(type >> (24 - 8 * i)); }

void AllWords(StSwapCursor& c) { c.Words(0, c.Length() & ~1); }
void AllLongs(StSwapCursor& c) { c.Longs(0, c.Length() & ~3); }

// The form editor's preference records of that version: 'f' types of 24 bytes.
bool IsV11FormEditorPrefResource(uint32_t type, sLONG length) { return Char(type, 0) == 'f' && length == 24; }

// The syntax table: N, N 32-bit values, then N entries of a count k and one more word
// followed by k records of 12 bytes (words at 2, 8 and 10).
void SwapSyntaxTable(StSwapCursor& c) {
  sLONG n = 0;
  if (!c.Long(0, &n)) return;
  if (n < 0 || n > (c.Length() - 4) / 4) {
    c.Fail();
    return;
  }
  sLONG pos = 4;
  for (sLONG i = 0; i < n; ++i, pos += 4)
    if (!c.Long(pos)) return;
  for (sLONG i = 0; i < n; ++i) {
    sLONG k = 0;
    if (!c.Word(pos, &k) || !c.Word(pos + 2)) return;
    pos += 4;
    if (sLONG8(k) * 12 > c.Length() - pos) {
      c.Fail();
      return;
    }
    for (sLONG r = 0; r < k; ++r, pos += 12)
      if (!c.Word(pos + 2) || !c.Word(pos + 8) || !c.Word(pos + 10)) return;
  }
}

// Fixed-size records, each walked with a description in the native direction.
void SwapRecords(StSwapCursor& c, sWORD structure, sLONG size) {
  for (sLONG pos = 0; pos + size <= c.Length(); pos += size)
    if (!c.Structure(structure, pos, size, true)) return;
}

// 'FON#': n entries of a word and a Pascal string, each padded to even.
void SwapFontList(StSwapCursor& c) {
  sLONG n = 0, pos = 2;
  if (!c.Word(0, &n)) return;
  for (sLONG i = 0; i < n; ++i) {
    if (!c.Word(pos) || !c.Has(pos + 2, 1)) {
      c.Fail();
      return;
    }
    pos += 2 + ((c.Data()[pos + 2] + 2) & ~1);
  }
}

// 'NAM#': groups of a value, a count m and m entries of 34 bytes (first word reversed).
void SwapNameList(StSwapCursor& c) {
  sLONG groups = 0, pos = 4;
  if (!c.Long(0, &groups)) return;
  for (sLONG g = 0; g < groups; ++g) {
    sLONG m = 0;
    if (!c.Long(pos) || !c.Long(pos + 4, &m)) return;
    pos += 8;
    if (m < 0 || sLONG8(m) * 34 > c.Length() - pos) {
      c.Fail();
      return;
    }
    for (sLONG i = 0; i < m; ++i, pos += 34) c.Word(pos);
  }
}

void SwapColorTable(StSwapCursor& c) {
  sLONG count = 0;
  if (!c.Long(0) || !c.Word(4) || !c.Word(6, &count)) return;
  if (sLONG8(count + 1) * 8 > c.Length() - 8) {
    c.Fail();
    return;
  }
  c.Words(8, (count + 1) * 8);
}

bool HookOr(bool (IResourceSwapHooks::*hook)(bool, sLONG, void*), bool toNative, sLONG length, void* data) {
  return sHooks && (sHooks->*hook)(toNative, length, data);
}

struct NumberedType {
  const char* fType;
  sWORD fStructure;
};
constexpr NumberedType kLegacyStructures[] = {
    {"FIQ7", 13}, {"TFQ7", 15},  {"LEQ7", 19},  {"ENQ7", 21},  {"WLQ7", 23},  {"MENQ", 35},  {"BAQ7", 37},
    {"STQ7", 43}, {"FGdl", 129}, {"FGa#", 137}, {"StyS", 116}, {"SCD#", 118}, {"TAB#", 120}, {"FGps", 123},
    {"FGS#", 125}, {"FGls", 126}, {"FGpp", 127}, {"FGlp", 128}, {"FGb#", 134},
};
constexpr NumberedType kStructTypes[] = {
    {"ENQ7", 21},  {"MENQ", 35},  {"QBNX", 53},  {"Item", 110}, {"FOCU", 111}, {"CLAC", 112},
    {"StyS", 116}, {"SCD#", 118}, {"TAB#", 120}, {"FGps", 123}, {"FGS#", 125}, {"FGls", 126},
    {"FGpp", 127}, {"FGlp", 128}, {"FGdl", 129}, {"FGb#", 134}, {"FGa#", 137},
};

template <size_t N>
sWORD StructureOf(const NumberedType (&table)[N], uint32_t type) {
  for (const auto& e : table)
    if (FourCC(*reinterpret_cast<const char(*)[5]>(e.fType)) == type) return e.fStructure;
  return 0;
}

}  // namespace

void SetResourceSwapHooks(IResourceSwapHooks* hooks) { sHooks = hooks; }
IResourceSwapHooks* GetResourceSwapHooks() { return sHooks; }

bool SwapResource_60(bool toNative, uint32_t type, sLONG length, void* data) {
  StSwapCursor c(toNative, length, data);
  if (In(type, {"****", "ALDN", "BKBK", "BKBP", "BKDP", "BKSP", "BLDA", "BXPP", "CERT", "CMN#", "DFOM", "DOCH",
                "FOQU", "HEQ7", "HTad", "IOth", "IPPC", "IX86", "KOpt", "LBKP", "LCKM", "LPME", "LPOM", "List",
                "Look", "M68K", "MAPQ", "MEGA", "MEPL", "MNFG", "MOQX", "MPPC", "MUTt", "MX86", "MovR", "OLGV",
                "OMPL", "PBNM", "PKEY", "PRPG", "PrTo", "QATZ", "SENM", "SGAN", "SGGA", "SHCW", "SOna", "SOpr",
                "SOse", "STR ", "StlN", "UUID", "VART", "VLFG", "WEDD", "WFSH", "WNQ7", "Webf", "XTDE", "XXQ7",
                "atbl", "brkl", "brkp", "comp", "dbpr", "dbws", "fnam", "form", "hmpg", "moQ7", "path", "sqac",
                "sqcs", "sqon", "sqss", "tmpf", "umod", "vhos", "webl", "wlbk", "wlto"}))
    return true;
  if (In(type, {"#GMO", "#GRP", "#MOD", "Q7TR", "CRCM", "DBPR", "DICS", "DTPT", "DTSW", "FGdf", "FOR#", "INQ7",
                "KEYS", "LAYc", "LIBA", "OMWP", "POSW", "PRO#", "SHDT", "TRI2", "VEQ7", "ZRNT", "enu ", "expl",
                "exru", "fbo_", "pass", "proc", "rex1", "schd", "sqpt", "stru", "x001", "xfon"})) {
    AllWords(c);
    return true;
  }
  if (In(type, {"Q7Q7", "DPrt", "RegI", "RegR", "RegS", "TBa2", "TBar", "XCXC", "grac", "mem!", "offs", "tim!"})) {
    AllLongs(c);
    return true;
  }
  if (In(type, {"Q7Co", "AUre", "CPEL", "CrSh", "FEc3", "FEsu", "HTpo", "HTpr", "MUTs", "NwPR", "PUBL", "RTOL",
                "RWDB", "RtoL", "SEpo", "SOOK", "TMSW", "TRHE", "afgn", "cmps", "cook", "creg", "cset", "dusr",
                "eSSL", "fDLV", "fDSM", "fnum", "fsiz", "keAl", "keMR", "keTI", "pver", "rmax", "shpr", "sqip",
                "sslP", "tmpm", "wBMd", "wasw", "wcgi", "wcon", "wcpt", "wePR", "wgen", "wjsc", "wlog", "wpas",
                "wpgc", "wpgo", "wprs", "wsla", "wvar", "xchr"})) {
    c.Long(0);
    return true;
  }
  if (sWORD s = StructureOf(kLegacyStructures, type)) {
    c.Structure(s, 0, 0);
    return true;
  }
  if (type == FourCC("PRQ7")) {
    if (length >= 10) c.Structure(11, 0, 0);
    return true;
  }
  if (type == FourCC("TPQ7")) {
    SwapRecords(c, 16, 44);
    return true;
  }
  if (type == FourCC("LiHe")) {
    SwapRecords(c, 17, 18);
    return true;
  }
  if (type == FourCC("FOQ7")) {
    SwapFormat(toNative, length, data);
    return true;
  }
  if (In(type, {"Q7HE", "BAHE", "CCHE", "FIHE", "FOHE", "GRHE", "IHHE", "MEHE"})) {
    SwapDoc(toNative, length, data);
    return true;
  }
  if (In(type, {"CCQ7", "ccq7"})) {
    SwapProcQ7(toNative, length, data);
    return true;
  }
  if (type == FourCC("PIC#")) {
    SwapPictList(toNative, length, data);
    return true;
  }
  if (type == FourCC("SYNT")) {
    StructByteSwap(toNative, type, length, data);
    return true;
  }
  if (In(type, {"Stlx", "Styl"})) return HookOr(&IResourceSwapHooks::SwapStyleSheets, toNative, length, data);
  if (type == FourCC("PAQ7")) return HookOr(&IResourceSwapHooks::SwapUsersAndGroups, toNative, length, data);
  if (type == FourCC("PSQ7")) {
    if (length < 66) return true;
    return HookOr(&IResourceSwapHooks::SwapPrintSettings, toNative, length, data);
  }
  if (In(type, {"MEPI", "PICT"})) {
    if (!(data && length > 0 && vkit::VPicture::IsVPictureData(data, vkit::VSize(length)))) c.Words(0, 10);
    return true;
  }
  if (type == FourCC("FON#")) return SwapFontList(c), true;
  if (type == FourCC("NAM#")) return SwapNameList(c), true;
  if (type == FourCC("PIWZ")) {
    c.Long(0) && c.Long(4) && c.Word(8) && c.Word(10) && c.Word(12) && c.Word(14);
    return true;
  }
  if (type == FourCC("plpr")) {
    c.Long(0) && c.Word(4) && c.Word(6) && c.Long(8) && c.Long(12);
    return true;
  }
  if (type == FourCC("cdQ7")) {
    c.Long(0) && c.Long(4) && c.Word(8) && c.Long(10);
    return true;
  }
  if (type == FourCC("clut")) return SwapColorTable(c), true;

  const char c0 = Char(type, 0), c1 = Char(type, 1);
  if (c0 == 'Q' && c1 == 'T') {
    for (sLONG o : {0, 4, 8, 12, 16})
      if (!c.Long(o)) return true;
    if (c.Word(20))
      for (sLONG o : {22, 26, 30, 34})
        if (!c.Long(o)) break;
    return true;
  }
  if (c0 == 'F' && c1 == 'i') return true;
  if (c0 == 'H' && c1 == 'E') return true;
  if (c0 == 'f' && length == 48) return c.Structure(33, 0, 0), true;
  if (((c0 == 'x' || c0 == 'm') && length == 8) || (c0 == 'l' && length == 14)) return AllWords(c), true;
  return false;
}

bool SwapResource(bool toNative, uint32_t type, sLONG length, void* data) {
  errSwap = false;
  StSwapCursor c(toNative, length, data);
  if (In(type, {"QPCT", "qpct", "BAQ7", "CPEL", "CRCM", "LEQ7", "List", "MENQ", "PAQ7", "PIC#", "STQ7"})) return true;
  if (In(type, {"DBPR", "FOV5", "LIBA"})) return AllLongs(c), true;
  if (In(type, {"PCTS", "RFUP", "SEFL", "SEGQ", "SEHI", "SEOM"})) return c.Long(0), true;
  if (In(type, {"Q7HE", "BAHE", "CCHE", "FIHE", "FLHE", "FOHE", "GRHE", "IHHE", "MEHE"})) {
    if (c.Long(0) && c.Long(4) && c.Long(8)) c.Words(12, (c.Length() - 12) & ~1);
    return true;
  }
  if (type == FourCC("PRQ7")) {
    if (length >= 10) c.Structure(146, 0, 0);
    return true;
  }
  if (type == FourCC("TFQ7")) {
    if (sHooks) return sHooks->SwapFormList(toNative, length, data);
    return SwapResource_60(toNative, type, length, data);
  }
  if (type == FourCC("TPQ7")) {
    if (length >= 2 && c.Data() && LoadPacked<uint16_t>(c.Data()) == 0xFFFF)
      return HookOr(&IResourceSwapHooks::SwapMethodList, toNative, length, data);
    return SwapResource_60(toNative, type, length, data);
  }
  if (type == FourCC("#GRP")) {
    if (length < 8 || length % 4 != 0) return false;
    c.Word(0) && c.Word(2);
    c.Longs(4, length - 4);
    return true;
  }
  if (type == FourCC("WLQ7")) {
    if (length < 4) return true;
    c.Long(0);
    for (sLONG pos = 4; pos + 6 <= c.Length(); pos += 6) c.Long(pos + 2);
    return true;
  }
  const char c0 = Char(type, 0);
  if (c0 == 'l' && length == 8) return AllWords(c), true;
  if (IsV11FormEditorPrefResource(type, length)) return c.Words(0, 8), true;
  if ((c0 == 'l' && length == 14) || (c0 == 'f' && length == 52) || (c0 == 'm' && length == 8)) return true;
  return SwapResource_60(toNative, type, length, data);
}

void StructByteSwap(bool toNative, uint32_t type, sLONG length, void* data) {
  StSwapCursor c(toNative, length, data);
  if (sWORD s = StructureOf(kStructTypes, type)) {
    // No limit but the resource's own length: the walk never passes it.
    c.Structure(s, 0, 0);
  } else if (type == FourCC("CUST")) {
    c.Structure(51, 0, 0, true);
  } else if (type == FourCC("SYNT")) {
    SwapSyntaxTable(c);
  }
}

void SwapStyleSheets(bool toNative, sLONG length, void* data) {
  HookOr(&IResourceSwapHooks::SwapStyleSheets, toNative, length, data);
}

int MyCoreEndianFlipProc(uint32_t, uint32_t type, sWORD id, void* data, sLONG length, bool currentlyNative) {
  if (sHooks) sHooks->SwapByResType(!currentlyNative, type, id, length, data);
  return 0;
}

int MyCoreEndianFlipProcInit() {
  // No resource flipper exists on this platform: registering each type succeeds and does
  // nothing; the conversion rules still serve every caller that converts resources itself.
  for (uint32_t type : GetAppResourceTypeList()) {
    if (type == 0) break;
  }
  return 0;
}

}  // namespace q7
