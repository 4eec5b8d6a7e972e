#include "platform/markup/VBagXML.h"

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/files/VFolder.h"
#include "platform/bedrock/values/VBlob.h"
#include "platform/markup/VXMLBagHandler_UniqueElement.h"

namespace vkit {

namespace {

template <class ParseFn>
VError LoadWith(const VString& rootName, VValueBag& bag, const VString& dtdBaseURI, const VFolder* dtdFolder,
                ParseFn parse) {
  bag.Destroy();
  VRefPtr<VXMLBagHandler_UniqueElement> handler(new VXMLBagHandler_UniqueElement(&bag, rootName), true);
  if (dtdFolder && !dtdBaseURI.IsEmpty()) {
    VString folderPath;
    dtdFolder->GetPath(folderPath, FPS_POSIX);
    handler->SetEntitiesLocalFolder(dtdBaseURI, folderPath);
  }
  VError err = parse(handler.Get());
  if (err != VE_OK) bag.Destroy();
  return err;
}

// --- checks before writing

bool IsNameStart(UniChar c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
         (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c != 0x37E && !(c >= 0x2000 && c <= 0x206F) &&
          !(c >= 0xFFFE));
}

bool IsNameChar(UniChar c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040;
}

bool IsXMLName(const VString& name) {
  if (name.IsEmpty() || !IsNameStart(name[0])) return false;
  for (UniChar c : name.View())
    if (!IsNameChar(c)) return false;
  return true;
}

// The first character XML 1.0 cannot carry, or 0 when there is none.
uLONG FindBadChar(const VString& text) {
  auto view = text.View();
  for (size_t i = 0; i < view.size(); ++i) {
    UniChar c = view[i];
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return c == 0 ? 0x110000 : c;
    if (c == 0xFFFE || c == 0xFFFF) return c;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 < view.size() && view[i + 1] >= 0xDC00 && view[i + 1] <= 0xDFFF) {
        ++i;
        continue;
      }
      return c;
    }
    if (c >= 0xDC00 && c <= 0xDFFF) return c;
  }
  return 0;
}

VError CannotWrite(const VString& what, const VString& why) {
  return ThrowError(VE_XML_CANNOT_WRITE, what + VString(": ") + why);
}

VError CheckBag(const VValueBag& bag, const VString& elementName, int depth) {
  if (depth > 1000) return CannotWrite(elementName, VString("bags nested too deep"));
  if (!IsXMLName(elementName)) return CannotWrite(VString("element \"") + elementName + VString("\""),
                                                  VString("not an XML name"));
  VString name, text;
  for (VIndex i = 1; i <= bag.GetAttributesCount(); ++i) {
    const VValueSingle* value = bag.GetNthAttribute(i, &name);
    bool cdata = name.EqualToStringRaw(VValueBag::CDataAttributeName());
    if (!cdata && !IsXMLName(name))
      return CannotWrite(VString("attribute \"") + name + VString("\" of \"") + elementName + VString("\""),
                         VString("not an XML name"));
    if (!value || value->GetValueKind() == VK_BLOB) continue;  // written in base64
    value->GetString(text);
    if (uLONG bad = FindBadChar(text)) {
      VString code;
      code.FromHexLong(bad == 0x110000 ? 0 : bad, false);
      return CannotWrite(cdata ? VString("text of \"") + elementName + VString("\"")
                               : VString("attribute \"") + name + VString("\" of \"") + elementName + VString("\""),
                         VString("holds the character U+") + code + VString(", which XML cannot carry"));
    }
  }
  for (VIndex i = 1; i <= bag.GetElementNamesCount(); ++i) {
    const VBagArray* bags = bag.GetNthElementNames(i, &name);
    if (!bags) continue;
    for (auto& child : *bags)
      if (VError err = CheckBag(*child, name, depth + 1); err != VE_OK) return err;
  }
  return VE_OK;
}

}  // namespace

VError LoadBagFromXML(const VString& text, const VString& rootName, VValueBag& bag, uLONG options,
                      const VString& dtdBaseURI, const VFolder* localDTDFolder) {
  return LoadWith(rootName, bag, dtdBaseURI, localDTDFolder,
                  [&](IXMLHandler* h) { return VXMLParser::Parse(text, h, options); });
}

VError LoadBagFromXML(std::string_view bytes, const VString& rootName, VValueBag& bag, uLONG options,
                      const VString& dtdBaseURI, const VFolder* localDTDFolder) {
  return LoadWith(rootName, bag, dtdBaseURI, localDTDFolder,
                  [&](IXMLHandler* h) { return VXMLParser::Parse(bytes, h, options); });
}

VError LoadBagFromXML(const VFile& file, const VString& rootName, VValueBag& bag, uLONG options,
                      const VString& dtdBaseURI, const VFolder* localDTDFolder) {
  bag.Destroy();
  std::string bytes;
  if (VError err = file.GetContent(bytes); err != VE_OK) return err;
  return LoadBagFromXML(std::string_view(bytes), rootName, bag, options, dtdBaseURI, localDTDFolder);
}

VError WriteBagToXML(const VValueBag& bag, const VString& rootName, VString& out, bool pretty,
                     const VString& docTypeName) {
  out.Clear();
  if (VError err = CheckBag(bag, rootName, 0); err != VE_OK) return err;
  if (FindBadChar(docTypeName) || docTypeName.FindUniChar('"') > 0)
    return CannotWrite(VString("DOCTYPE \"") + docTypeName + VString("\""), VString("not a system identifier"));
  VString body;
  bag.DumpXML(body, rootName, pretty);
  out.AppendCString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  if (!docTypeName.IsEmpty()) {
    out.AppendCString("<!DOCTYPE ");
    out += rootName;
    out.AppendCString(" SYSTEM \"");
    out += docTypeName;
    out.AppendCString("\">\n");
  }
  out += body;
  if (!pretty) out.AppendUniChar('\n');
  return VE_OK;
}

}  // namespace vkit
