#include "language/values/swap/ResourceSwap.h"

namespace q7 {

namespace {

// The application's resource types, in registration order, ended by 0.
constexpr uint32_t kAppResourceTypes[] = {
    FourCC("Micn"), FourCC("Byte"), FourCC("TEST"), FourCC("LANG"), FourCC("FOQ7"), FourCC("CCQ7"),
    FourCC("ICN*"), FourCC("CODE"), FourCC("CUST"), FourCC("INTQ"), FourCC("TRIC"), FourCC("TRI2"),
    FourCC("TRI#"), FourCC("Q7TR"), FourCC("TR2#"), FourCC("UPdt"), FourCC("INQ7"), FourCC("COM#"),
    FourCC("QRec"), FourCC("Cach"), FourCC("SYNT"), FourCC("QSTK"), FourCC("COL#"), FourCC("FON#"),
    FourCC("THM#"), FourCC("ISO "), FourCC("w2mT"), FourCC("ExtW"), FourCC("WEDD"), FourCC("QBNX"),
    FourCC("BBOX"), FourCC("itl1"), FourCC("Q7TY"), FourCC("Q7Q7"), FourCC("nCom"), FourCC("RCTX"),
    FourCC("Swap"), FourCC("Look"), FourCC("xxxx"), 0x8B5896BFu, FourCC("CALC"), FourCC("CLAC"),
    FourCC("Styl"), FourCC("STyl"), FourCC("Stl#"), FourCC("Q7K#"), FourCC("HEQ7"), FourCC("ENQ7"),
    FourCC("STIP"), FourCC("WNDX"), FourCC("StyS"), FourCC("TAB#"), FourCC("SCD#"), FourCC("FGps"),
    FourCC("FGls"), FourCC("FGpp"), FourCC("FGlp"), FourCC("FGdl"), FourCC("FGS#"), FourCC("FGb#"),
    FourCC("FGa#"), FourCC("FSt#"), FourCC("ccq7"), FourCC("vers"), FourCC("TFLT"), FourCC("SPC#"),
    FourCC("SP2#"), FourCC("Q7TE"), FourCC("Q7te"), FourCC("Q7EX"), FourCC("Q7PX"), FourCC("QBND"),
    FourCC("CFLT"), FourCC("FLT2"), FourCC("FLTR"), FourCC("FLTX"), FourCC("Oblk"), FourCC("C_PR"),
    FourCC("C_Pm"), FourCC("C_mn"), FourCC("@FNT"), FourCC("APRM"), FourCC("EPRM"), FourCC("MMBR"),
    FourCC("MITM"), FourCC("xPRM"), FourCC("WNDD"), FourCC("PREF"), FourCC("EMap"), FourCC("#GRP"),
    FourCC("#MOD"), FourCC("#GMO"), FourCC("moQ7"), FourCC("Comm"), FourCC("cdQ7"), FourCC("NUM#"),
    FourCC("Tmpl"), FourCC("CHR#"), FourCC("MSTL"), FourCC("DPRF"), FourCC("dLST"), FourCC("xMAP"),
    FourCC("EtiQ"), FourCC("mem!"), FourCC("offs"), FourCC("tim!"), FourCC("expl"), FourCC("Html"),
    FourCC("TBar"), FourCC("TXT#"), FourCC("WQCA"), FourCC("WQTA"), FourCC("uset"), FourCC("char"),
    FourCC("lowr"), FourCC("uppr"), FourCC("sort"), FourCC("diac"), FourCC("uprn"), FourCC("lwrn"),
    FourCC("upra"), FourCC("lwra"), FourCC("uwin"), FourCC("winu"), FourCC("umac"), FourCC("macu"),
    FourCC("xVER"), FourCC("TIPS"), FourCC("FPUT"), FourCC("FGET"), FourCC("FMAP"), FourCC("XPRF"),
    FourCC("BLFI"), FourCC("XCAT"), FourCC("XCOM"), FourCC("XKEY"), FourCC("DOCK"), FourCC("XDOK"),
    FourCC("XDVE"), FourCC("XBAR"), FourCC("XMBA"), FourCC("XMBU"), FourCC("XKLI"), FourCC("XTXT"),
    FourCC("XICO"), FourCC("XCCH"), FourCC("XBUT"), FourCC("XEDT"), FourCC("XDRP"), FourCC("XDRE"),
    FourCC("XEBT"), FourCC("XEST"), FourCC("XCHK"), FourCC("XRAD"), FourCC("XMBR"), FourCC("XMNU"),
    FourCC("QSAM"), FourCC("XIC#"), FourCC("XDLN"), FourCC("XDLC"), FourCC("XTH#"), FourCC("XTHM"),
    FourCC("XPRO"), FourCC("bprf"), FourCC("x001"), FourCC("Q7T5"), FourCC("PRLA"), FourCC("fnum"),
    FourCC("fsiz"), FourCC("TOOL"), FourCC("MBQ7"), FourCC("MMQ7"), FourCC("Q7SH"), FourCC("VEQ7"),
    FourCC("euro"), FourCC("IXO*"), FourCC("PDM*"), FourCC("BROM"), FourCC("RegR"), FourCC("RegI"),
    FourCC("RegS"), FourCC("RegF"), FourCC("RegA"), FourCC("SCSS"), FourCC("Stlx"), FourCC("MeP#"),
    FourCC("MENQ"), FourCC("DOCH"), FourCC("XTDE"), FourCC("BLDA"), FourCC("MEGA"), FourCC("GRAM"),
    FourCC("LPME"), FourCC("MEPL"), FourCC("OMPL"), FourCC("LPOM"), FourCC("OMWP"), FourCC("PSQ7"),
    FourCC("LiHe"), FourCC("CERT"), FourCC("PKEY"), FourCC("KOpt"), FourCC("WFSH"), FourCC("PRPG"),
    FourCC("ZRNT"), FourCC("DICS"), FourCC("SHDT"), FourCC("KEYS"), FourCC("DLKy"), FourCC("Xsyn"),
    FourCC("XTV#"), FourCC("FOpt"), FourCC("XDOM"), FourCC("TPQ7"), FourCC("PFPG"), FourCC("EnCm"),
    FourCC("ope#"), FourCC("FSF#"), FourCC("TBa2"), FourCC("BKBK"), FourCC("BKDP"), FourCC("BKSP"),
    FourCC("fnam"), FourCC("RTXQ"), FourCC("BKBP"), FourCC("SmK#"), FourCC("MASK"), FourCC("Q7ID"),
    FourCC("Q7SG"), FourCC("SEFL"), FourCC("StlN"), FourCC("DPrt"), FourCC("MEP#"), FourCC("fDSM"),
    FourCC("fDLV"), FourCC("vhos"), FourCC("DFOM"), FourCC("QPCT"), FourCC("qpct"), FourCC("SEHI"),
    FourCC("SEGQ"), FourCC("SEOM"), FourCC("RFUP"), FourCC("DBSt"), 0
};

}  // namespace

std::span<const uint32_t> GetAppResourceTypeList() { return kAppResourceTypes; }

}  // namespace q7
