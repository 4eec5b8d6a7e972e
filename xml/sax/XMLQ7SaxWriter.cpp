#include "xml/sax/XMLQ7SaxWriter.h"

#include "platform/bedrock/text/VTextConverters.h"
#include "xml/prefs/XMLEncodings.h"

namespace q7 {

using vkit::VString;

namespace {

const char16_t* kIndentUnit = u"   ";

std::u16string Escape(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      case u'\'': out += u"&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

// Replaces what would end the construct early: "]]>" inside CDATA is split over two
// sections, "--" inside a comment and "?>" inside an instruction are broken by a space.
std::u16string Defuse(std::u16string_view text, std::u16string_view what, std::u16string_view with) {
  std::u16string out(text);
  for (size_t at = out.find(what); at != std::u16string::npos; at = out.find(what, at + with.size()))
    out.replace(at, what.size(), with);
  return out;
}

}  // namespace

XMLQ7SaxWriter::XMLQ7SaxWriter(const VXMLSettings& settings)
    : fSettings(settings), fCharSet(XMLCharSetOf(settings.fEncoding)) {
  fSetUp = fCharSet != vkit::VTC_UNKNOWN;
}

std::string XMLQ7SaxWriter::_Encode(std::u16string_view text) const {
  std::string out;
  if (vkit::VTextConverters::ConvertFromVString(VString(text), fCharSet, out) == vkit::VE_OK) return out;
  // Characters the encoding cannot carry become character references, one by one.
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    size_t n = (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size()) ? 2 : 1;
    std::string piece;
    if (vkit::VTextConverters::ConvertFromVString(VString(text.substr(i, n)), fCharSet, piece) != vkit::VE_OK) {
      char32_t code = n == 2 ? 0x10000 + ((char32_t(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00) : text[i];
      piece.clear();
      vkit::VTextConverters::ConvertFromVString(VString(("&#" + std::to_string(uint32_t(code)) + ";").c_str()), fCharSet,
                                                piece);
    }
    out += piece;
    i += n - 1;
  }
  return out;
}

void XMLQ7SaxWriter::_WriteBytes(const std::string& bytes) {
  if (!fFile || bytes.empty()) return;
  if (fFile->PutData(bytes.data(), vkit::VSize(bytes.size())) != vkit::VE_OK) fValid = false;
}

void XMLQ7SaxWriter::Write(const VString& text, bool escaped) {
  _WriteBytes(_Encode(escaped ? std::u16string_view(Escape(text.View())) : text.View()));
  fAtLineStart = false;
}

void XMLQ7SaxWriter::WritePrologue() {
  _WriteBytes(XMLByteOrderMark(fSettings.fEncoding));
  VString declaration = VString("<?xml version=\"1.0\" encoding=\"") + fSettings.fEncoding + VString("\"");
  if (fSettings.fStandalone) declaration.AppendCString(" standalone=\"yes\"");
  declaration.AppendCString("?>");
  Write(declaration);
  WriteEOL();
}

void XMLQ7SaxWriter::WriteEOL() {
  if (!fSettings.fIndent) return;
  Write(VString("\r\n"));
  fAtLineStart = true;
}

void XMLQ7SaxWriter::WriteIndent() {
  if (fDepth <= 0) return;
  std::u16string indent;
  for (vkit::sLONG i = 0; i < fDepth; ++i) indent += kIndentUnit;
  Write(VString(std::move(indent)));
}

void XMLQ7SaxWriter::CloseTag(bool withLineEnd) {
  if (!fStartTagOpen) return;
  fStartTagOpen = false;
  Write(VString(">"));
  if (withLineEnd) WriteEOL();
}

vkit::sWORD XMLQ7SaxWriter::CloseElement() {
  if (fNames.empty()) return -9916;
  const VString name = fNames.back();
  fNames.pop_back();
  if (fSettings.fIndent) --fDepth;
  if (fStartTagOpen) {
    Write(VString("/>"));
    fStartTagOpen = false;
  } else {
    if (fAtLineStart) WriteIndent();
    Write(VString("</") + name + VString(">"));
  }
  WriteEOL();
  return fValid ? 0 : -36;
}

void XMLQ7SaxWriter::OpenElement(const VString& name) {
  fStartTagOpen = true;
  fNames.push_back(name);
  WriteIndent();
  Write(VString("<") + name);
}

void XMLQ7SaxWriter::AddAttribute(const VString& name, const VString& value) {
  Write(VString(" ") + name + VString("=\""));
  Write(value, true);
  Write(VString("\""));
}

void XMLQ7SaxWriter::EndAttributes() {
  if (fSettings.fIndent) ++fDepth;
}

void XMLQ7SaxWriter::AddComment(const VString& text) {
  CloseTag(true);
  if (!fAtLineStart) WriteEOL();
  if (fSettings.fIndent) ++fDepth;
  WriteIndent();
  std::u16string body = Defuse(text.View(), u"--", u"- -");
  if (!body.empty() && body.back() == u'-') body += u' ';
  Write(VString("<!--") + VString(std::move(body)) + VString("-->"));
  WriteEOL();
  if (fSettings.fIndent) --fDepth;
}

void XMLQ7SaxWriter::AddCData(const VString& text) {
  CloseTag(false);
  Write(VString("<![CDATA[") + VString(Defuse(text.View(), u"]]>", u"]]]]><![CDATA[>")) + VString("]]>"));
}

void XMLQ7SaxWriter::AddDocType(const VString& text) {
  CloseTag(true);
  Write(VString("<!DOCTYPE ") + text + VString(">"));
  WriteEOL();
}

void XMLQ7SaxWriter::AddProcessingInstruction(const VString& text) {
  CloseTag(true);
  Write(VString("<?") + VString(Defuse(text.View(), u"?>", u"? >")) + VString("?>"));
  WriteEOL();
}

}  // namespace q7
