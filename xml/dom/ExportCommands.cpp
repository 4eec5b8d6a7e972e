// Commands that write DOM documents out (to a file, 862; to a variable, 863), set a
// document's declaration options (859) and read its last parse error (732).
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/FileArguments.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/context/VDBLanguageRoot.h"
#include "language/values/cell/ValueCell.h"
#include "platform/bedrock/text/VTextConverters.h"
#include "platform/markup/VXercesDomAccess.h"
#include "xml/dom/DOMCommands.h"
#include "xml/dom/NodeReference.h"

namespace q7 {

using vkit::VString;

namespace {

bool IsSupportedEncoding(const VString& name) {
  return !name.IsEmpty() && vkit::VTextConverters::GetCharSetFromName(name) != vkit::VTC_UNKNOWN;
}

}  // namespace

void do_ExportToFile(runtimeq7Link* link) {
  XNode node = nullptr;
  StUseXMLQ7Doc use(link, &node, 1, true);
  if (!node) {
    SetOKVariable(link, false);
    return;
  }
  vkit::VFile* file = nullptr;
  RetainVFileParam_WithPutDialog(link, 2, VString("public.xml"), false, &file);
  vkit::VRefPtr<vkit::VFile> held = vkit::AdoptRef(file);
  if (!file) {
    SetOKVariable(link, false);
    return;
  }
  SetDocumentVariable(link, file);
  XMLQ7Doc* doc = use.GetDoc();
  VXmlPrefs& tree = doc->GetTree();
  tree.SerializeInXml(doc->GetSettings().fIndent, node, nullptr, &doc->GetSettings().fEncoding);
  const std::vector<uint8_t>& bytes = tree.GetSerializedBytes();
  if (bytes.empty()) {
    SetOKVariable(link, false);
    return;
  }
  if (file->SetContent(bytes.data(), vkit::VSize(bytes.size())) != vkit::VE_OK) {
    VString path;
    file->GetPath(path, vkit::FPS_POSIX);
    VXMLMgr::XMLQ7Error(link, 2, -45, path);
    SetOKVariable(link, false);
    return;
  }
  SetOKVariable(link, true);
}

void do_ExportToVar(runtimeq7Link* link) {
  XNode node = nullptr;
  StUseXMLQ7Doc use(link, &node, 1, true);
  if (!node) {
    SetOKVariable(link, false);
    return;
  }
  XMLQ7Doc* doc = use.GetDoc();
  VXMLSettings& settings = doc->GetSettings();
  VXmlPrefs& tree = doc->GetTree();
  if (GetParamKind(link, 2) == kCV_Blob) {
    tree.SerializeInXml(settings.fIndent, node, nullptr, &settings.fEncoding);
    const std::vector<uint8_t>& bytes = tree.GetSerializedBytes();
    SetBlobParam(link, 2, bytes.data(), vkit::sLONG(bytes.size()));
  } else {
    VString declared = settings.fEncoding;
    if (declared.IsEmpty()) {
      VDBLanguageContext* context = GetLinkContext(link);
      declared = VString(context && context->GetRoot()->IsUnicode() ? "UTF-16" : "UTF-8");
    }
    VString text;
    const VString utf16("UTF-16");
    tree.SerializeInXml(settings.fIndent, node, &text, &utf16);
    // The declaration announces the document's encoding, not the text's.
    if (!declared.EqualToString(utf16) && text.BeginsWithRaw(VString("<?xml")))
      text.Exchange(VString("\"UTF-16\""), VString("\"") + declared + VString("\""), 1, 1);
    if (IsSupportedEncoding(declared)) settings.fEncoding = declared;
    SetStringParam(link, 2, text);
  }
  SetOKVariable(link, true);
}

void do_SetXMLOptions(runtimeq7Link* link) {
  StUseXMLQ7Doc use(link, false);
  XMLQ7Doc* doc = use.GetDoc();
  if (!doc) {
    SetOKVariable(link, false);
    return;
  }
  VString encoding;
  GetStringParam(link, 2, encoding);
  if (IsSupportedEncoding(encoding)) doc->GetSettings().fEncoding = encoding;
  if (HasArgument(link, 3)) {
    doc->GetSettings().fStandalone = GetBoolParam(link, 3);
    vkit::GetXercesDom()->fSetDeclaration(doc->GetDocument(), nullptr, doc->GetSettings().fStandalone);
  }
  if (HasArgument(link, 4)) doc->GetSettings().fIndent = GetBoolParam(link, 4);
  SetOKVariable(link, true);
}

void do_GetXMLError(runtimeq7Link* link) {
  StUseXMLQ7Doc use(link, false);
  XMLQ7Doc* doc = use.GetDoc();
  if (!doc) {
    VXMLMgr::XMLQ7Error(link, 2, kXMLErrNotAReference);
    SetOKVariable(link, false);
    return;
  }
  const XMLParseReport* report = doc->GetReport();
  bool ok = true;
  if (HasArgument(link, 2)) {
    SetStringParam(link, 2, report ? report->fMessage : VString());
    ok = IsAlphaKind(GetParamKind(link, 2));
  }
  if (ok && HasArgument(link, 3)) {
    SetLongParam(link, 3, report ? report->fLine : 0);
    ok = IsNumericalKind(GetParamKind(link, 3));
  }
  if (ok && HasArgument(link, 4)) {
    SetLongParam(link, 4, report ? report->fColumn : 0);
    ok = IsNumericalKind(GetParamKind(link, 4));
  }
  SetOKVariable(link, ok);
}

}  // namespace q7
