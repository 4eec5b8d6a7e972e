#include "database/resources/ResourceExportIndex.h"

#include <charconv>
#include <cstdio>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/values/XMLEscape.h"
#include "platform/markup/VXMLParser.h"

namespace q7 {

using namespace vkit;

namespace {

bool IsFolderChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '!' || c == '#';
}

void Attribute(std::string& out, const char* name, const VString& value) {
  VString escaped;
  AppendXMLEscaped(escaped, value, true);
  out += name;
  out += "=\"";
  out += escaped.ToUTF8();
  out += "\" ";
}

void Attribute(std::string& out, const char* name, const std::string& ascii) { Attribute(out, name, VString(ascii.c_str())); }

template <typename T>
bool ParseInteger(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Collects the attributes of one "ressource" element and hands the entry over at its end.
class IndexHandler : public IXMLHandler {
 public:
  IndexHandler(const std::function<void(const ResourceIndexEntry&)>& onResource, sLONG& skipped)
      : fOnResource(onResource), fSkipped(skipped) {}
  IXMLHandler* StartElement(const VString& name) override {
    if (name == VString("ressource")) {
      fEntry = ResourceIndexEntry();
      fEntry.fName.SetNull(true);
      fEntry.fAttributes.SetNull(true);
      fEntry.fTime.SetNull(true);
      fHaveType = fHaveID = false;
      fBad = false;
      fIn = true;
    }
    Retain();
    return this;
  }
  void SetAttribute(const VString& name, const VString& value) override {
    if (!fIn) return;
    std::string n = name.ToUTF8(), v = value.ToUTF8();
    if (n == "type") fHaveType = ParseResourceTypeFolderName(v, fEntry.fType);
    else if (n == "id") fHaveID = ParseInteger(v, fEntry.fID);
    else if (n == "stamp") fBad |= !ParseInteger(v, fEntry.fStamp);
    else if (n == "options") fBad |= !ParseInteger(v, fEntry.fOptions);
    else if (n == "name") fEntry.fName = value;
    else if (n == "attributes") fEntry.fAttributes = value;
    else if (n == "little_endian") fEntry.fLittleEndian = v == "true";
    else if (n == "modification_time") {
      if (!v.empty()) fEntry.fTime.FromXMLString(value);
    }
  }
  void EndElement(const VString& name) override {
    if (!fIn || name != VString("ressource")) return;
    fIn = false;
    if (fHaveType && fHaveID && !fBad) fOnResource(fEntry);
    else ++fSkipped;
  }

 private:
  const std::function<void(const ResourceIndexEntry&)>& fOnResource;
  sLONG& fSkipped;
  ResourceIndexEntry fEntry;
  bool fIn = false, fHaveType = false, fHaveID = false, fBad = false;
};

}  // namespace

std::string ResourceTypeFolderName(uLONG type) {
  char hex[16];
  snprintf(hex, sizeof hex, "0x%08x", unsigned(ByteSwap(uint32_t(type))));
  char chars[4] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type)};
  for (char c : chars)
    if (!IsFolderChar(c)) return hex;
  return std::string(chars, 4) + "_" + hex;
}

bool ParseResourceTypeFolderName(std::string_view name, uLONG& outType) {
  if (name.size() == 15) name = name.substr(5);  // "List_0x7473694c": the hexadecimal form
  if (name.size() != 10 || name.substr(0, 2) != "0x") return false;
  uint32_t value = 0;
  auto [end, ec] = std::from_chars(name.data() + 2, name.data() + name.size(), value, 16);
  if (ec != std::errc() || end != name.data() + name.size()) return false;
  outType = ByteSwap(value);
  return true;
}

std::string ResourceIndexHeader() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\r\n<database>\r\n";
}

std::string ResourceIndexFooter() { return "</database>\r\n"; }

std::string ResourceIndexLine(const ResourceIndexEntry& e) {
  std::string line = "<ressource ";
  Attribute(line, "type", ResourceTypeFolderName(e.fType));
  Attribute(line, "id", std::to_string(e.fID));
  if (!e.fName.IsNull()) Attribute(line, "name", e.fName);
  Attribute(line, "little_endian", std::string(e.fLittleEndian ? "true" : "false"));
  Attribute(line, "stamp", std::to_string(e.fStamp));
  if (e.fOptions != 0) Attribute(line, "options", std::to_string(e.fOptions));
  if (!e.fAttributes.IsNull()) Attribute(line, "attributes", e.fAttributes);
  VString time;
  if (!e.fTime.IsNull()) e.fTime.GetXMLString(time);
  Attribute(line, "modification_time", time);
  line += "/>\r\n";
  return line;
}

VError ReadResourceExportIndex(std::string_view bytes, const std::function<void(const ResourceIndexEntry&)>& onResource,
                               sLONG* outSkipped) {
  sLONG skipped = 0;
  VRefPtr<IndexHandler> handler = AdoptRef(new IndexHandler(onResource, skipped));
  VError err = VXMLParser::Parse(bytes, handler.Get());
  if (outSkipped) *outSkipped = skipped;
  return err;
}

}  // namespace q7
