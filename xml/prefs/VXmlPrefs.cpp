#include "xml/prefs/VXmlPrefs.h"

#include <cstring>

#include "platform/bedrock/text/VTextConverters.h"
#include "platform/markup/VXercesDomAccess.h"
#include "xml/prefs/VXmlNodePath.h"
#include "xml/prefs/XMLEncodings.h"

namespace q7 {

using vkit::VString;

namespace {

const vkit::VXercesDom* Dom() { return vkit::GetXercesDom(); }

size_t MarkSize(const VString& encoding) { return XMLByteOrderMarkSize(encoding); }

void AppendMark(const VString& encoding, std::vector<uint8_t>& out) {
  const std::string mark = XMLByteOrderMark(encoding);
  out.insert(out.end(), mark.begin(), mark.end());
}

// Bytes of the serializer in the encoding, as text.
void Decode(const uint8_t* bytes, size_t size, const VString& encoding, VString& out) {
  out.Clear();
  switch (MarkSize(encoding)) {
    case 2: {
      std::u16string text(size / 2, u'\0');
      std::memcpy(text.data(), bytes, text.size() * 2);
      out = VString(std::move(text));
      return;
    }
    case 4: {
      std::u32string text(size / 4, U'\0');
      std::memcpy(text.data(), bytes, text.size() * 4);
      out.FromUTF32(text);
      return;
    }
    case 3: out.FromUTF8(std::string_view(reinterpret_cast<const char*>(bytes), size)); return;
    default: vkit::VTextConverters::ConvertToVString(bytes, size, XMLCharSetOf(encoding), out);
  }
}

// Pretty printing starts a lone node with a line break: dropped.
void StripLeadingNewline(const VString& encoding, std::vector<uint8_t>& bytes) {
  const size_t mark = MarkSize(encoding);
  const size_t unit = mark == 2 || mark == 4 ? mark : 1;
  if (bytes.size() < unit || bytes[0] != '\n') return;
  for (size_t i = 1; i < unit; ++i)
    if (bytes[i] != 0) return;
  bytes.erase(bytes.begin(), bytes.begin() + long(unit));
}

void CollectBytes(void* context, const void* data, size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  out->assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
}

int KeepFirstError(void* context, int severity, uint64_t line, uint64_t column, const char16_t* message, size_t length) {
  if (severity < 2) return 1;
  auto* text = static_cast<VString*>(context);
  if (text->IsEmpty()) {
    *text = VString(message, vkit::VIndex(length));
    text->AppendCString(" [line: ").AppendLong8(vkit::sLONG8(line)).AppendCString(", column ").AppendLong8(vkit::sLONG8(column));
    text->AppendCString("]");
  }
  return 0;
}

// The name and the "[n]" index of a step; 0 without an index.
vkit::sLONG SplitIndex(VString& name) {
  const vkit::VIndex open = name.FindUniChar(u'[');
  if (open == 0) return 0;
  const vkit::sLONG index = name.GetSubString(open + 1, name.GetLength() - open).GetLong();
  name.Truncate(open - 1);
  return index;
}

bool IsElement(XNode node) { return node && Dom()->fNodeType(node) == vkit::kXElement; }

}  // namespace

VXmlPrefs::~VXmlPrefs() { _InitDomDocument(); }

void VXmlPrefs::_InitDomDocument() {
  if (fDocument && fOwnsDocument) Dom()->fReleaseDocument(fDocument);
  fDocument = nullptr;
  fOwnsDocument = false;
}

bool VXmlPrefs::InitFromXml(const char* text, uint8_t validate) {
  return InitFromXml(text, text ? int(std::strlen(text)) : 0, validate);
}

bool VXmlPrefs::InitFromXml(const char* bytes, int length, uint8_t validate) {
  if (!bytes || length <= 0) {
    _InitDomDocument();
    return true;
  }
  const vkit::VXercesDom* dom = vkit::GetXercesDom(&fLastError);
  if (!dom) return false;
  VString error;
  vkit::VXercesDomParse parse;
  parse.fBytes = bytes;
  parse.fSize = size_t(length);
  parse.fSystemId = u"XMLBob";
  parse.fFlags = vkit::kXParseNamespaces | vkit::kXParseValidationErrorAsFatal | vkit::kXParseNoDefaultEntityResolution;
  if (validate) parse.fFlags |= vkit::kXParseValidate | vkit::kXParseLoadExternalDTD;
  parse.fContext = &error;
  parse.fError = &KeepFirstError;
  XDoc doc = dom->fParse(&parse);
  if (!error.IsEmpty()) {
    fLastError = error;
    if (doc) dom->fReleaseDocument(doc);
    return false;
  }
  if (!doc) return fDocument != nullptr && IsElement(dom->fDocumentElement(fDocument));
  _InitDomDocument();
  fDocument = doc;
  fOwnsDocument = true;
  return IsElement(dom->fDocumentElement(doc));
}

bool VXmlPrefs::InitFromXercesDoc(XDoc doc) {
  if (!doc) {
    fDocument = nullptr;
    fOwnsDocument = false;
    return true;
  }
  _InitDomDocument();
  fDocument = doc;
  fOwnsDocument = true;
  return IsElement(Dom()->fDocumentElement(doc));
}

void VXmlPrefs::Clear() {
  _InitDomDocument();
  fSerialized.clear();
}

void VXmlPrefs::SetGlobalCreationNamespace(const char* namespaceURI) {
  if (!fCreationNamespace) fCreationNamespace = std::make_unique<VString>();
  if (namespaceURI) *fCreationNamespace = VString(namespaceURI);
}

void VXmlPrefs::SerializeInXml(bool prettyPrint, XNode node, VString* outText, const VString* encoding) {
  const vkit::VXercesDom* dom = vkit::GetXercesDom();
  if (!dom || !fDocument) return;
  VString name;
  if (encoding && !encoding->IsEmpty())
    name = *encoding;
  else if (const char16_t* declared = dom->fDocumentText(fDocument, vkit::kXDocEncoding); declared && *declared)
    name = VString(declared);
  else
    name = VString("UTF-8");
  const bool whole = !node || node == dom->fDocumentElement(fDocument) || dom->fNodeType(node) == vkit::kXDocument;
  XNode written = whole ? dom->fDocumentNode(fDocument) : node;
  std::vector<uint8_t> bytes;
  if (!dom->fSerialize(written, prettyPrint, name.GetCPointer(), &CollectBytes, &bytes)) return;
  if (!whole && prettyPrint) StripLeadingNewline(name, bytes);
  if (outText) {
    const size_t skip = whole ? MarkSize(name) : 0;
    if (bytes.size() < skip)
      outText->Clear();
    else
      Decode(bytes.data() + skip, bytes.size() - skip, name, *outText);
    return;
  }
  fSerialized.clear();
  if (!whole) AppendMark(name, fSerialized);
  fSerialized.insert(fSerialized.end(), bytes.begin(), bytes.end());
}

bool VXmlPrefs::MatchesName(const VString& name, XNode element) {
  const vkit::VXercesDom* dom = Dom();
  const char16_t* local = dom->fLocalName(element);
  const char16_t* compared = (name.FindUniChar(u':') > 0 || !local) ? dom->fNodeName(element) : local;
  return compared && name.View() == std::u16string_view(compared);
}

bool VXmlPrefs::_FindChilds(XNode parent, VString& name, bool create, std::vector<XNode>& out, bool matchSelf,
                            bool lastStep, bool firstOnly, bool append) {
  const vkit::VXercesDom* dom = Dom();
  if (!fDocument) {
    if (!create) return false;
    const VString ns = fCreationNamespace ? *fCreationNamespace : VString();
    fDocument = dom->fCreateDocument(ns.IsEmpty() ? nullptr : ns.GetCPointer(), name.GetCPointer());
    if (!fDocument) return false;
    fOwnsDocument = true;
    out.push_back(dom->fDocumentElement(fDocument));
    return true;
  }
  if (!parent || matchSelf) {
    XNode self = parent ? parent : dom->fDocumentElement(fDocument);
    if (!IsElement(self) || !MatchesName(name, self)) return false;
    out.push_back(self);
    return true;
  }
  const vkit::sLONG index = SplitIndex(name);
  const bool counting = index > 0 || firstOnly;
  const vkit::sLONG wanted = index > 0 ? index : 1;
  vkit::sLONG count = 0;
  for (XNode child = dom->fRelative(parent, vkit::kXFirstChild); child; child = dom->fRelative(child, vkit::kXNextSibling)) {
    if (!IsElement(child) || !MatchesName(name, child)) continue;
    if (!counting) {
      out.push_back(child);
    } else if (++count == wanted) {
      out.push_back(child);
      break;
    }
  }
  if (!create) return !out.empty();
  if (!out.empty() && !(lastStep && append)) return true;
  if (!out.empty() && counting) out.clear();
  // Creates the missing elements: with an index, fillers up to the n-th.
  vkit::sLONG have = count;
  const vkit::sLONG target = index > 0 ? index : have + 1;
  if (index > 0 && have >= index) have = index - 1;  // appending to a full run: one more
  XNode last = nullptr;
  for (; have < target; ++have) {
    XNode element = dom->fCreateChildElement(parent, name.GetCPointer());
    if (!element || !dom->fInsert(parent, element, nullptr)) return false;
    last = element;
  }
  if (!last) return false;
  out.push_back(last);
  return true;
}

bool VXmlPrefs::_FindChild(XNode parent, VString& name, bool create, XNode* out, bool matchSelf, bool lastStep,
                           bool append) {
  std::vector<XNode> found;
  const bool ok = _FindChilds(parent, name, create, found, matchSelf, lastStep, true, append);
  if (out) *out = found.empty() ? nullptr : found.front();
  return ok && !found.empty();
}

XNode VXmlPrefs::_WalkFrom(XNode start, const VString& path, bool create, bool append, std::vector<XNode>* all) {
  VXmlNodePath walk(path);
  VString token;
  if (!walk.GetNextToken(token)) return nullptr;
  XNode element = start;
  bool first = true;
  while (true) {
    VString next;
    const bool more = walk.GetNextToken(next);
    if (!more && all) {
      // The last step lists every match (the start itself for a one-name path).
      if (!_FindChilds(element, token, create, *all, first, true, false, append)) all->clear();
      return all->empty() ? nullptr : all->front();
    }
    if (!_FindChild(element, token, create, &element, first, !more, append)) return nullptr;
    if (!more) return element;
    token = next;
    first = false;
  }
}

XNode VXmlPrefs::_Walk(const VString& path, bool create) { return _WalkFrom(nullptr, path, create, false, nullptr); }

XNode VXmlPrefs::FindNode(XNode start, const VString& path, bool create, bool append) {
  if (!fDocument) return nullptr;
  if (!start) start = Dom()->fDocumentElement(fDocument);
  if (append && VXmlNodePath(path).IsSingleName()) {
    VString name = path;
    XNode out = nullptr;
    return _FindChild(start, name, create, &out, false, true, true) ? out : nullptr;
  }
  return _WalkFrom(start, path, create, append, nullptr);
}

XNode VXmlPrefs::FindNodes(XNode start, const VString& path, std::vector<XNode>& out, bool create, bool append) {
  out.clear();
  if (!fDocument) return nullptr;
  if (!start) start = Dom()->fDocumentElement(fDocument);
  if (append && VXmlNodePath(path).IsSingleName()) {
    VString name = path;
    _FindChilds(start, name, create, out, false, true, false, true);
    return out.empty() ? nullptr : out.front();
  }
  return _WalkFrom(start, path, create, append, &out);
}

bool VXmlPrefs::_PutText(XNode element, const VString& text) {
  const vkit::VXercesDom* dom = Dom();
  XNode node = dom->fCreateNode(fDocument, vkit::kXText, text.GetCPointer(), nullptr);
  if (!node) return false;
  XNode first = dom->fRelative(element, vkit::kXFirstChild);
  if (!dom->fInsert(element, node, first)) return false;
  if (first && dom->fDetach(first)) dom->fReleaseNode(first);
  return true;
}

bool VXmlPrefs::GetNodeText(const VString& path, VString* outText) {
  if (outText) outText->Clear();
  XNode element = fDocument ? _Walk(path, false) : nullptr;
  if (!element) return false;
  XNode first = Dom()->fRelative(element, vkit::kXFirstChild);
  if (outText && first && Dom()->fNodeType(first) == vkit::kXText) *outText = vkit::XText(Dom()->fNodeValue(first));
  return true;
}

bool VXmlPrefs::SetNodeText(const VString& path, const VString& text) {
  if (!vkit::GetXercesDom()) return false;
  XNode element = _Walk(path, true);
  return element && _PutText(element, text);
}

bool VXmlPrefs::GetNodeLong(const VString& path, vkit::sLONG* outValue) {
  VString text;
  if (!GetNodeText(path, &text)) return false;
  if (outValue) *outValue = text.GetLong();
  return true;
}

bool VXmlPrefs::SetNodeLong(const VString& path, vkit::sLONG value) { return SetNodeText(path, VString::FromLongValue(value)); }

bool VXmlPrefs::GetNodeBool(const VString& path, bool* outValue) {
  VString text;
  if (!GetNodeText(path, &text)) return false;
  if (!outValue) return true;
  text.ToLowerCase();
  if (text == VString("true")) {
    *outValue = true;
  } else if (text == VString("false")) {
    *outValue = false;
  } else {
    return false;
  }
  return true;
}

bool VXmlPrefs::GetNodeBool(const VString& path, uint8_t* outValue) {
  bool value = false;
  if (!GetNodeBool(path, outValue ? &value : nullptr)) return false;
  if (outValue) *outValue = value ? 1 : 0;
  return true;
}

bool VXmlPrefs::SetNodeBool(const VString& path, uint8_t value) {
  return SetNodeText(path, VString(value ? "True" : "False"));
}

namespace {

// A time of day as an XML text: "13:45:00" (with milliseconds when not zero).
VString TimeOfDayText(vkit::sLONG8 milliseconds) {
  char buffer[32];
  const vkit::sLONG8 ms = ((milliseconds % 86400000) + 86400000) % 86400000;
  const int n = std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", int(ms / 3600000), int(ms / 60000 % 60),
                              int(ms / 1000 % 60));
  if (ms % 1000) std::snprintf(buffer + n, sizeof buffer - size_t(n), ".%03d", int(ms % 1000));
  return VString(buffer);
}

// The local time of day of a time, in milliseconds.
vkit::sLONG8 LocalTimeOfDay(const vkit::VTime& time) {
  vkit::sWORD y, mo, d, h, mi, s, ms;
  time.GetLocalTime(y, mo, d, h, mi, s, ms);
  return ((vkit::sLONG8(h) * 60 + mi) * 60 + s) * 1000 + ms;
}

// The local time of day of an XML date and time text; false when it does not parse.
bool ParseTimeOfDay(const VString& text, vkit::sLONG8& outMilliseconds) {
  vkit::VTime time;
  if (!time.FromXMLString(text) || time.IsNull()) return false;
  outMilliseconds = LocalTimeOfDay(time);
  return true;
}

}  // namespace

// A time of day is kept as its local clock text ("13:45:00"); read back, it is that
// clock time of the current day.
bool VXmlPrefs::GetNodeHour(const VString& path, vkit::VTime& outTime) {
  VString text;
  vkit::sLONG8 ms = 0;
  if (!GetNodeText(path, &text) || !ParseTimeOfDay(text, ms)) return false;
  outTime.FromToday(ms);
  return true;
}

bool VXmlPrefs::SetNodeHour(const VString& path, const vkit::VTime& time) {
  return SetNodeText(path, TimeOfDayText(time.IsNull() ? 0 : LocalTimeOfDay(time)));
}

bool VXmlPrefs::GetNodeHour(const VString& path, vkit::VDuration* outDuration) {
  if (!outDuration) return false;
  VString text;
  vkit::sLONG8 ms = 0;
  if (!GetNodeText(path, &text) || !ParseTimeOfDay(text, ms)) return false;
  outDuration->FromNbMilliseconds(ms / 1000 * 1000);
  return true;
}

bool VXmlPrefs::SetNodeHour(const VString& path, const vkit::VDuration& duration) {
  return SetNodeText(path, TimeOfDayText(vkit::sLONG(duration.GetLong8())));
}

bool VXmlPrefs::GetNodeArrayText(const VString& path, std::vector<VString>* outValues) {
  if (!outValues) return false;
  outValues->clear();
  vkit::sLONG count = 0;
  if (!GetNodeLong(path + VString("/ItemsCount"), &count)) return false;
  for (vkit::sLONG i = 1; i <= count; ++i) {
    VString item;
    const bool ok = GetNodeText(path + VString("/Item") + VString::FromLongValue(i), &item);
    outValues->push_back(item);
    if (!ok) return false;
  }
  return true;
}

bool VXmlPrefs::SetNodeArrayText(const VString& path, const std::vector<VString>& values) {
  XNode element = FindNode(nullptr, path, false, false);
  vkit::sLONG oldCount = 0;
  if (!GetNodeLong(path + VString("/ItemsCount"), &oldCount)) oldCount = 0;
  if (!SetNodeLong(path + VString("/ItemsCount"), vkit::sLONG(values.size()))) return false;
  for (size_t i = 0; i < values.size(); ++i)
    if (!SetNodeText(path + VString("/Item") + VString::FromLongValue(vkit::sLONG8(i) + 1), values[i])) return false;
  if (!element) element = FindNode(nullptr, path, false, false);
  const vkit::VXercesDom* dom = Dom();
  for (vkit::sLONG k = oldCount; k > vkit::sLONG(values.size()); --k) {
    VString name = VString("Item") + VString::FromLongValue(k);
    XNode item = nullptr;
    if (!element || !_FindChild(element, name, false, &item, false, false, false)) return false;
    XNode before = dom->fRelative(item, vkit::kXPreviousSibling);
    if (before && dom->fNodeType(before) == vkit::kXText && dom->fDetach(before)) dom->fReleaseNode(before);
    if (dom->fDetach(item)) dom->fReleaseNode(item);
  }
  return true;
}

bool VXmlPrefs::GetNodeArrayLong(const VString& path, std::vector<vkit::sLONG>* outValues) {
  if (!outValues) return false;
  outValues->clear();
  std::vector<VString> texts;
  if (!GetNodeArrayText(path, &texts)) return false;
  for (const VString& t : texts) outValues->push_back(t.GetLong());
  return true;
}

bool VXmlPrefs::SetNodeArrayLong(const VString& path, const std::vector<vkit::sLONG>& values) {
  std::vector<VString> texts;
  for (vkit::sLONG v : values) texts.push_back(VString::FromLongValue(v));
  return SetNodeArrayText(path, texts);
}

bool VXmlPrefs::GetComplexNode(const VString& path, VXmlComplexNode* record) {
  if (!fDocument || !record) return false;
  XNode element = _Walk(path, false);
  if (!element || record->GetFieldCount() == 0) return false;
  const vkit::VXercesDom* dom = Dom();
  bool any = false;
  for (vkit::uLONG i = 1; i <= record->GetFieldCount(); ++i) {
    VString name;
    record->GetFieldName(i, name);
    XNode field = nullptr;
    if (!_FindChild(element, name, false, &field, false, false, false)) continue;
    if (XNode first = dom->fRelative(field, vkit::kXFirstChild)) {
      record->SetFieldValue(i, vkit::XText(dom->fNodeValue(first)));
      any = true;
    }
  }
  return any;
}

bool VXmlPrefs::SetComplexNode(const VString& path, const VXmlComplexNode& record) {
  if (!vkit::GetXercesDom()) return false;
  XNode element = _Walk(path, true);
  if (!element) return false;
  for (vkit::uLONG i = 1; i <= record.GetFieldCount(); ++i) {
    VString name, value;
    record.GetFieldName(i, name);
    record.GetFieldValue(i, value);
    XNode field = nullptr;
    if (!_FindChild(element, name, true, &field, false, true, false) || !_PutText(field, value)) return false;
  }
  return true;
}

bool VXmlPrefs::GetNodeArrayComplexNode(const VString& path, const VString& itemName, const VXmlComplexNode& prototype,
                                        VXmlRecords* outRecords) {
  if (!outRecords) return false;
  for (vkit::sLONG k = 1;; ++k) {
    std::unique_ptr<VXmlComplexNode> record = prototype.CreateInstance();
    const VString itemPath = path + VString("/") + itemName + VString("[") + VString::FromLongValue(k) + VString("]");
    if (!record || !GetComplexNode(itemPath, record.get())) {
      if (k == 1) {
        outRecords->clear();
        return false;
      }
      return true;
    }
    outRecords->push_back(std::move(record));
  }
}

bool VXmlPrefs::SetNodeArrayComplexNode(const VString& path, const VXmlRecords& records) {
  if (records.empty() || !records.front()) return true;
  const VString itemName = records.front()->GetElementName();
  for (size_t k = 0; k < records.size(); ++k) {
    if (!records[k]) continue;
    const VString itemPath =
        path + VString("/") + itemName + VString("[") + VString::FromLongValue(vkit::sLONG8(k) + 1) + VString("]");
    if (!SetComplexNode(itemPath, *records[k])) return false;
  }
  return true;
}

}  // namespace q7
