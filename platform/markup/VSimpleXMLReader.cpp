#include "platform/markup/VSimpleXMLReader.h"

#include <string>
#include <vector>

#include "platform/markup/VXMLHandlerStack.h"

namespace vkit {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-'; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

VString Widen(std::string_view s) {
  std::u16string u(s.begin(), s.end());  // ASCII only
  return VString(std::move(u));
}

// One pass over a document whose line ends are already "\n"; with no stack it only checks.
class Scanner {
 public:
  Scanner(std::string_view text, VXMLHandlerStack* stack) : fText(text), fStack(stack) {}

  bool Run() {
    if (_Starts("<?xml") && fText.size() > 5 && (IsSpace(fText[5]) || fText[5] == '?') && !_Declaration())
      return false;
    if (!_Misc()) return false;
    if (_At() != '<' || !IsNameStart(_At(1))) return false;  // the root element
    if (!_Element()) return false;
    if (fStopped) return true;
    if (!_Misc()) return false;
    return fPos == fText.size();
  }

 private:
  char _At(size_t ahead = 0) const { return fPos + ahead < fText.size() ? fText[fPos + ahead] : '\0'; }
  bool _Starts(std::string_view s) const { return fText.substr(fPos, s.size()) == s; }
  void _Spaces() {
    while (fPos < fText.size() && IsSpace(fText[fPos])) ++fPos;
  }
  bool _Name(std::string_view& out) {
    size_t start = fPos;
    if (!IsNameStart(_At())) return false;
    while (fPos < fText.size() && IsNameChar(fText[fPos])) ++fPos;
    out = fText.substr(start, fPos - start);
    return true;
  }
  // Eq and a quoted value without '<' or '&'.
  bool _Value(std::string_view& out) {
    _Spaces();
    if (_At() != '=') return false;
    ++fPos;
    _Spaces();
    char quote = _At();
    if (quote != '"' && quote != '\'') return false;
    size_t start = ++fPos;
    while (fPos < fText.size() && fText[fPos] != quote) {
      if (fText[fPos] == '<' || fText[fPos] == '&') return false;
      ++fPos;
    }
    if (fPos >= fText.size()) return false;
    out = fText.substr(start, fPos - start);
    ++fPos;
    return true;
  }

  // <?xml version="1.0" [encoding="UTF-8"] ?>; anything else there (standalone, another
  // version or encoding) is the library's.
  bool _Declaration() {
    fPos = 5;
    std::string_view name, value;
    size_t before = fPos;
    _Spaces();
    if (fPos == before || !_Name(name) || name != "version" || !_Value(value) || value != "1.0") return false;
    before = fPos;
    _Spaces();
    if (fPos != before && _Name(name)) {
      if (name != "encoding" || !_Value(value) || !EqualNoCase(value, "UTF-8")) return false;
      _Spaces();
    }
    if (!_Starts("?>")) return false;
    fPos += 2;
    return true;
  }

  // <!-- ... -->, with no "--" inside.
  bool _Comment() {
    fPos += 4;
    size_t end = fText.find("--", fPos);
    if (end == std::string_view::npos || end + 2 >= fText.size() || fText[end + 2] != '>') return false;
    fPos = end + 3;
    return true;
  }

  // White space and comments around the root element.
  bool _Misc() {
    for (;;) {
      _Spaces();
      if (!_Starts("<!--")) return true;
      if (!_Comment()) return false;
    }
  }

  // The root element and everything in it, without recursion.
  bool _Element() {
    std::vector<std::string_view> open;
    do {
      if (_Starts("<!--")) {
        if (!_Comment()) return false;
      } else if (_Starts("</")) {
        fPos += 2;
        std::string_view name;
        if (!_Name(name) || open.empty() || name != open.back()) return false;
        _Spaces();
        if (_At() != '>') return false;
        ++fPos;
        open.pop_back();
        if (fStack) fStack->EndElement(Widen(name));
      } else if (_At() == '<') {
        ++fPos;
        bool empty = false;
        if (!_StartTag(empty)) return false;
        if (fStopped) return true;
        if (!empty) open.push_back(fLastName);
      } else {
        if (!_Text()) return false;
      }
    } while (!open.empty());
    return true;
  }

  // After "<": the name, the attributes, "/>" or ">".
  bool _StartTag(bool& empty) {
    std::string_view name;
    if (!_Name(name)) return false;
    fLastName = name;
    fAttributes.clear();
    for (;;) {
      size_t before = fPos;
      _Spaces();
      if (_Starts("/>")) {
        fPos += 2;
        empty = true;
        break;
      }
      if (_At() == '>') {
        ++fPos;
        break;
      }
      std::string_view attribute, value;
      if (fPos == before || !_Name(attribute) || !_Value(value)) return false;
      if (attribute.substr(0, 5) == "xmlns") return false;  // namespace declarations: the library's
      for (const auto& [other, v] : fAttributes)
        if (other == attribute) return false;
      fAttributes.emplace_back(attribute, value);
    }
    if (!fStack) return true;
    IXMLHandler* child = fStack->StartElement(Widen(name));
    if (child) {
      for (const auto& [attribute, value] : fAttributes) {
        // Attribute values are normalised: tabs and line ends read as spaces.
        std::u16string v(value.begin(), value.end());
        for (char16_t& c : v)
          if (c == u'\t' || c == u'\n') c = u' ';
        child->SetAttribute(Widen(attribute), VString(std::move(v)));
      }
    }
    if (!fStack->Accepts()) fStopped = true;
    if (fStopped) return true;
    if (empty) fStack->EndElement(Widen(name));
    return true;
  }

  // Character data up to the next '<'; no references, no "]]>".
  bool _Text() {
    size_t start = fPos;
    while (fPos < fText.size() && fText[fPos] != '<') {
      if (fText[fPos] == '&') return false;
      ++fPos;
    }
    if (fPos >= fText.size()) return false;  // the root is not closed
    std::string_view run = fText.substr(start, fPos - start);
    if (run.find("]]>") != std::string_view::npos) return false;
    if (fStack) {
      std::u16string u(run.begin(), run.end());
      fStack->Characters(u.data(), VIndex(u.size()));
    }
    return true;
  }

  std::string_view fText;
  VXMLHandlerStack* fStack;
  size_t fPos = 0;
  bool fStopped = false;
  std::string_view fLastName;
  std::vector<std::pair<std::string_view, std::string_view>> fAttributes;
};

// The document with its line ends read as "\n" (CR LF and a lone CR alike); false when it
// holds a byte outside printable ASCII, tab and line ends.
bool Normalize(std::string_view bytes, std::string& storage, std::string_view& out) {
  bool cr = false;
  for (char c : bytes) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x7F || (u < 0x20 && c != '\t' && c != '\n' && c != '\r')) return false;
    cr = cr || c == '\r';
  }
  if (!cr) {
    out = bytes;
    return true;
  }
  storage.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r') {
      storage.push_back(bytes[i]);
    } else {
      storage.push_back('\n');
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    }
  }
  out = storage;
  return true;
}

}  // namespace

bool VSimpleXMLReader::Handles(std::string_view bytes) {
  std::string storage;
  std::string_view text;
  return Normalize(bytes, storage, text) && Scanner(text, nullptr).Run();
}

void VSimpleXMLReader::Deliver(std::string_view bytes, VXMLHandlerStack& stack) {
  std::string storage;
  std::string_view text;
  if (Normalize(bytes, storage, text)) Scanner(text, &stack).Run();
}

}  // namespace vkit
