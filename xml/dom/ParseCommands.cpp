// Commands that open and close DOM documents: parse a file or URL (719), parse a BLOB or
// a text (720), the information of the declarations (721), close (722).
#include "xml/dom/DOMCommands.h"

#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/arguments/FileArguments.h"
#include "language/values/runtime/MacHandles.h"
#include "platform/bedrock/files/VURL.h"
#include "platform/markup/VXercesDomAccess.h"
#include "platform/wirenet/VHTTPClient.h"
#include "xml/dom/DOMParse.h"
#include "xml/dom/NodeReference.h"

namespace q7 {

using vkit::VString;

namespace {

bool IsFetchedURL(const VString& text) {
  VString head = text;
  head.ToLowerCase();
  return text.Find(VString("://")) > 0 && (head.BeginsWithRaw(VString("http://")) ||
                                           head.BeginsWithRaw(VString("https://")) ||
                                           head.BeginsWithRaw(VString("ftp://")));
}

// Registers a parsed document and answers its document element's reference, or answers
// the null reference with OK 0.
void FinishParse(runtimeq7Link* link, XDoc doc, std::unique_ptr<XMLParseReport> report) {
  VXMLMgr* state = VXMLMgr::Get(link);
  if (!doc || !state) {
    if (doc) vkit::GetXercesDom()->fReleaseDocument(doc);
    SetOKVariable(link, false);
    ReturnNodeRef(link, nullptr, nullptr);
    return;
  }
  XNode root = vkit::GetXercesDom()->fDocumentElement(doc);
  XMLQ7Doc* registered = state->RegisterDOM(doc, root, std::move(report));
  SetOKVariable(link, true);
  ReturnNodeRef(link, registered, root);
}

}  // namespace

void do_ParseXMLDocument(runtimeq7Link* link) {
  VString source;
  GetStringParam(link, 1, source);
  DOMParseInput input;
  input.fFromFile = true;
  std::vector<uint8_t> fetched;
  if (IsFetchedURL(source)) {
    // Fetched by the program's own client, then parsed from memory under its URL, so that
    // what it names is found beside it.
    input.fSystemId = vkit::VURL(source, false).GetAbsoluteURL(true);
    vkit::VHTTPClient client(input.fSystemId);
    if (client.Get() == vkit::VE_OK && client.GetStatusCode() == 200) fetched = client.GetBody();
    input.fBytes = fetched.data();
    input.fSize = fetched.size();
    input.fURI = input.fSystemId;
    static const uint8_t kNothing = 0;
    if (!input.fBytes) input.fBytes = &kNothing;
  } else if (source.BeginsWithRaw(VString("/"))) {
    input.fURI = source;
  } else {
    vkit::VFile* file = nullptr;
    RetainVFileParam_WithGetDialog(link, 1, VString("com.public.xml"), true, &file, false, false);
    if (file && file->Exists()) file->GetPath(input.fURI, vkit::FPS_POSIX);
    if (file) file->Release();
  }
  if (input.fURI.IsEmpty()) {
    SetOKVariable(link, false);
    ReturnNodeRef(link, nullptr, nullptr);
    return;
  }
  input.fMode = GetValidationMode(link, true, input.fExplicitResource);
  auto report = std::make_unique<XMLParseReport>();
  XDoc doc = ParseDOMForCommand(link, input, *report);
  FinishParse(link, doc, std::move(report));
}

void do_ParseXMLBlob(runtimeq7Link* link) {
  DOMParseInput input;
  std::vector<uint8_t> bytes;
  VString text;
  if (GetParamKind(link, 1) == kCV_Blob) {
    GetBlobParam(link, 1, bytes);
    input.fBytes = bytes.data();
    input.fSize = bytes.size();
  } else {
    // A text is parsed from its own UTF-16 units, whatever its declaration says.
    GetStringParam(link, 1, text);
    input.fBytes = text.GetCPointer();
    input.fSize = size_t(text.GetLength()) * 2;
    input.fEncoding = u"UTF-16";
  }
  static const uint8_t kNothing = 0;
  if (!input.fBytes) input.fBytes = &kNothing;
  input.fMode = GetValidationMode(link, false, input.fExplicitResource);
  auto report = std::make_unique<XMLParseReport>();
  XDoc doc = ParseDOMForCommand(link, input, *report);
  FinishParse(link, doc, std::move(report));
}

void do_GetXMLInformation(runtimeq7Link* link) {
  StUseXMLQ7Doc use(link, true);
  VString text;
  if (XMLQ7Doc* doc = use.GetDoc()) {
    switch (GetLongParam(link, 2)) {
      case 1: text = doc->GetDocTypePublicId(); break;
      case 2: text = doc->GetDocTypeSystemId(); break;
      case 3: text = doc->GetDocTypeName(); break;
      case 4: text = doc->GetSettings().fEncoding; break;
      case 5: text = doc->GetVersion(); break;
      case 6: text = doc->GetURI(); break;
      default: break;
    }
  }
  returnString(link, text);
}

void do_CloseXML(runtimeq7Link* link) {
  VXMLMgr* state = VXMLMgr::Get(link);
  VString reference;
  GetStringParam(link, 1, reference);
  XMLQ7Doc* doc = nullptr;
  XNode node = nullptr;
  if (ExtractNodeInfoFromReference(reference, state, true, &doc, &node) && node == doc->GetRootNode()) {
    state->UnRegisterDOM(doc);
    SetOKVariable(link, true);
    return;
  }
  VXMLMgr::XMLQ7Error(link, 2, kXMLErrBadReference);
  SetOKVariable(link, false);
}

}  // namespace q7
