// The debug XML text of a value bag (the full XML reader and writer live in Markup).
#include <openssl/evp.h>

#include <vector>

#include "platform/bedrock/values/VBlob.h"
#include "platform/bedrock/values/VValueBag.h"
#include "platform/bedrock/values/XMLEscape.h"

namespace vkit {

void AppendXMLEscaped(VString& out, const VString& text, bool inAttribute) {
  for (UniChar c : text.View()) {
    switch (c) {
      case '&': out.AppendCString("&amp;"); break;
      case '<': out.AppendCString("&lt;"); break;
      case '>': out.AppendCString("&gt;"); break;
      case '"':
        if (inAttribute) out.AppendCString("&quot;");
        else out.AppendUniChar(c);
        break;
      case '\n': case '\r': case '\t':
        // Kept as references inside attributes, where a parser would turn them into spaces,
        // and a carriage return also in texts, where a parser would turn it into a line feed.
        if (inAttribute || c == '\r') {
          out.AppendCString("&#");
          out.AppendLong(sLONG(c));
          out.AppendUniChar(';');
        } else {
          out.AppendUniChar(c);
        }
        break;
      default:
        out.AppendUniChar(c);
    }
  }
}

namespace {

void AppendEscaped(VString& out, const VString& text, bool inAttribute) { AppendXMLEscaped(out, text, inAttribute); }

void ValueText(const VValueSingle& value, VString& out) {
  if (value.GetValueKind() != VK_BLOB) {
    value.GetString(out);
    return;
  }
  const auto& blob = static_cast<const VBlob&>(value);
  std::vector<uint8_t> bytes(blob.GetSize());
  blob.GetData(bytes.data(), bytes.size());
  std::vector<unsigned char> text(4 * ((bytes.size() + 2) / 3) + 1);
  int n = EVP_EncodeBlock(text.data(), bytes.data(), int(bytes.size()));
  out.FromASCII(std::string_view(reinterpret_cast<const char*>(text.data()), size_t(n < 0 ? 0 : n)));
}

void Indent(VString& out, bool indented, int level) {
  if (indented)
    for (int i = 0; i < level; ++i) out.AppendUniChar('\t');
}

}  // namespace

void VValueBag::DumpXML(VString& outXML, const VString& rootName, bool indented) const {
  outXML.Clear();
  _DumpXML(outXML, rootName, indented, 0);
}

void VValueBag::_DumpXML(VString& out, const VString& name, bool indented, int level) const {
  Indent(out, indented, level);
  out.AppendUniChar('<');
  out.AppendString(name);
  const VValueSingle* cdata = nullptr;
  VString text;
  for (auto& [attrName, value] : fAttributes) {
    if (attrName.EqualToStringRaw(CDataAttributeName())) {
      cdata = value.get();
      continue;
    }
    out.AppendUniChar(' ');
    out.AppendString(attrName);
    out.AppendCString("=\"");
    ValueText(*value, text);
    AppendEscaped(out, text, true);
    out.AppendUniChar('"');
  }
  if (!cdata && fElements.empty()) {
    out.AppendCString("/>");
    if (indented) out.AppendUniChar('\n');
    return;
  }
  out.AppendUniChar('>');
  if (cdata) {
    ValueText(*cdata, text);
    AppendEscaped(out, text, false);
  }
  if (!fElements.empty()) {
    // Text beside child elements is written without indentation: the white space would
    // otherwise become part of the text when the document is read back.
    bool indentChildren = indented && !cdata;
    if (indentChildren) out.AppendUniChar('\n');
    for (auto& [childName, bags] : fElements)
      for (auto& child : bags) child->_DumpXML(out, childName, indentChildren, level + 1);
    Indent(out, indentChildren, level);
  }
  out.AppendCString("</");
  out.AppendString(name);
  out.AppendUniChar('>');
  if (indented) out.AppendUniChar('\n');
}

}  // namespace vkit
