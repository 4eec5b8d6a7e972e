#include "xml/state/VXMLMgr.h"

#include "commands/DocumentTable.h"
#include "database/VQ7LocalizationManager.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "platform/bedrock/files/VURL.h"
#include "platform/markup/VXercesDomAccess.h"

namespace q7 {

using vkit::VString;

VXMLMgr::~VXMLMgr() = default;

VXMLMgr* VXMLMgr::Get(runtimeq7Link* link) {
  VDBLanguageContext* context = link ? GetLinkContext(link) : nullptr;
  return context ? static_cast<VXMLMgr*>(context->GetXMLManager()) : nullptr;
}

VXMLSettings* VXMLMgr::GetProcessSettings(runtimeq7Link* link) {
  VDBLanguageContext* context = link ? GetLinkContext(link) : nullptr;
  return context ? static_cast<VXMLSettings*>(context->GetSlot(ESlot::XMLSettings, true)) : nullptr;
}

XMLQ7Doc* VXMLMgr::RegisterDOM(XDoc document, XNode root, std::unique_ptr<XMLParseReport> report) {
  auto doc = std::make_unique<XMLQ7Doc>(document, root, std::move(report));
  XMLQ7Doc* registered = doc.get();
  fDocuments.emplace(doc->GetID(), std::move(doc));
  if (root) registered->RegisterNode(root);
  return registered;
}

void VXMLMgr::UnRegisterDOM(XMLQ7Doc* doc) {
  if (auto it = doc ? fDocuments.find(doc->GetID()) : fDocuments.end(); it != fDocuments.end() && it->second.get() == doc)
    fDocuments.erase(it);
}

XMLQ7Doc* VXMLMgr::FindDOM(uint64_t identity) const {
  auto it = fDocuments.find(identity);
  return it == fDocuments.end() ? nullptr : it->second.get();
}

XMLQ7SaxWriter* VXMLMgr::FindSaxWriter(vkit::sLONG reference) const {
  auto it = fWriters.find(reference);
  return it == fWriters.end() ? nullptr : it->second.get();
}

XMLQ7SaxWriter* VXMLMgr::CreateSaxWriter(runtimeq7Link* link, vkit::sLONG reference, const VXMLSettings& settings,
                                         vkit::sWORD& outError) {
  VQ7FileManager* table = VQ7FileManager::Get(link);
  vkit::VFileDesc* file = table ? table->GetFileByID(reference) : nullptr;
  outError = !file ? kXMLErrNoDocument : file->GetPos() != 0 ? kXMLErrDocumentHasContent : 0;
  if (outError) return nullptr;
  auto writer = std::make_unique<XMLQ7SaxWriter>(settings);
  if (!writer->IsSetUp()) {
    outError = kXMLErrBadOption;
    return nullptr;
  }
  XMLQ7SaxWriter* registered = writer.get();
  fWriters[reference] = std::move(writer);
  return registered;
}

void VXMLMgr::UnRegisterSaxWriter(vkit::sLONG reference) { fWriters.erase(reference); }

XMLQ7SaxReader* VXMLMgr::GetSaxReader(vkit::sLONG reference) const {
  auto it = fReaders.find(reference);
  return it == fReaders.end() ? nullptr : it->second.get();
}

XMLQ7SaxReader* VXMLMgr::RegisterSaxReader(runtimeq7Link* link, vkit::sLONG reference) {
  VQ7FileManager* table = VQ7FileManager::Get(link);
  vkit::VFileDesc* file = table ? table->GetFileByID(reference) : nullptr;
  if (!file) return nullptr;
  const VString systemId = vkit::VURL(file->GetPath()).GetAbsoluteURL(false);
  auto reader = std::make_unique<XMLQ7SaxReader>(systemId, fEntities);
  if (!reader->IsSetUp()) return nullptr;
  XMLQ7SaxReader* registered = reader.get();
  fReaders[reference] = std::move(reader);
  return registered;
}

void VXMLMgr::UnRegisterSaxReader(vkit::sLONG reference) { fReaders.erase(reference); }

void VXMLMgr::XMLQ7Error(runtimeq7Link* link, vkit::sWORD kind, vkit::sWORD number, const VString& text) {
  if (VDBLanguageContext* context = link ? GetLinkContext(link) : nullptr) procerrXML(context, kind, number, text);
}

namespace {

VString Localized(vkit::sLONG list, vkit::sLONG item, const char* fallback) {
  VString text;
  LocalizeQ7String(list, item, text);
  return text.IsEmpty() || text.BeginsWithRaw(VString("STR# ")) ? VString(fallback) : text;
}

}  // namespace

VString VXMLMgr::ParseErrorText(const VString& message, vkit::sLONG line, vkit::sLONG column) {
  VString text = message;
  text.AppendCString(" : ").AppendString(Localized(440, 9, "line")).AppendChar(' ').AppendLong(line);
  text.AppendChar(',').AppendString(Localized(440, 14, "column")).AppendChar(' ').AppendLong(column).AppendChar('.');
  return text;
}

bool VXMLMgr::IsValidElementName(const VString& name) {
  const vkit::VXercesDom* dom = vkit::GetXercesDom();
  return dom && dom->fIsValidName(name.GetCPointer(), size_t(name.GetLength()));
}

bool VXMLMgr::IsValidPath(const VString& path, bool* outIsPath) {
  const bool isPath = path.FindUniChar(u'/') > 0 || path.FindUniChar(u'[') > 0;
  if (outIsPath) *outIsPath = isPath;
  if (!isPath) return true;
  std::u16string_view rest = path.View();
  if (!rest.empty() && rest.front() == u'/') rest.remove_prefix(1);
  while (!rest.empty()) {
    const size_t slash = rest.find(u'/');
    std::u16string_view step = rest.substr(0, slash);
    rest = slash == std::u16string_view::npos ? std::u16string_view() : rest.substr(slash + 1);
    if (const size_t open = step.find(u'['); open != std::u16string_view::npos) {
      const size_t close = step.find(u']', open);
      if (close == std::u16string_view::npos) return false;
      if (VString(step.substr(open + 1, close - open - 1)).GetLong() <= 0) return false;
      step = step.substr(0, open);
    }
    if (!IsValidElementName(VString(step))) return false;
  }
  return true;
}

}  // namespace q7
