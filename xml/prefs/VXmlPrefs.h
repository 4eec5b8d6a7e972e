// The XML preference tree: small XML documents read and written by paths of element
// names ("Settings/General/Size", the first name being the root element), holding typed
// values as element texts: texts, numbers, booleans ("True"/"False"), times of day,
// arrays (P/ItemsCount with P/Item1..ItemN), records (one child per field) and arrays of
// records (P/E[1], P/E[2]...). The DOM documents of the language's XML commands are
// wrapped in one too, for their element searches and their serialisation.
#pragma once

#include <memory>
#include <vector>

#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/time/VDuration.h"
#include "platform/bedrock/time/VTime.h"
#include "platform/markup/xerces/VXercesDomAPI.h"
#include "xml/prefs/VXmlComplexNode.h"

namespace q7 {

using vkit::XDoc;
using vkit::XNode;
using VXmlRecords = std::vector<std::unique_ptr<VXmlComplexNode>>;

class VXmlPrefs {
 public:
  VXmlPrefs() = default;
  virtual ~VXmlPrefs();
  VXmlPrefs(const VXmlPrefs&) = delete;
  VXmlPrefs& operator=(const VXmlPrefs&) = delete;

  // Parses the text (up to its zero byte) or the bytes into the (empty) tree. No bytes
  // empty the tree and succeed. A failure keeps the message with its line and column in
  // GetLastError.
  virtual bool InitFromXml(const char* text, uint8_t validate);
  virtual bool InitFromXml(const char* bytes, int length, uint8_t validate);
  // Takes a built document, which the tree frees from then on; null makes the tree forget
  // its document without freeing it (the lender takes it back). True when the document
  // has a root element (or for null).
  virtual bool InitFromXercesDoc(XDoc doc);
  void Clear();
  void SetGlobalCreationNamespace(const char* namespaceURI);

  // Serialises the node (the whole document without one, or for the root element) into
  // the text, or without one into the stored bytes (GetSerializedBytes). The stored bytes
  // of anything but a whole document start with the encoding's byte order mark.
  void SerializeInXml(bool prettyPrint, XNode node, vkit::VString* outText, const vkit::VString* encoding);
  const std::vector<uint8_t>& GetSerializedBytes() const { return fSerialized; }

  XDoc GetDocument() const { return fDocument; }
  const vkit::VString& GetLastError() const { return fLastError; }

  // The element at the path from the start element (the root without one), or null.
  XNode FindNode(XNode start, const vkit::VString& path, bool create, bool append);
  // Every element the last step of the path matches; the first, or null.
  XNode FindNodes(XNode start, const vkit::VString& path, std::vector<XNode>& out, bool create, bool append);

  bool GetNodeText(const vkit::VString& path, vkit::VString* outText);
  bool SetNodeText(const vkit::VString& path, const vkit::VString& text);
  bool GetNodeLong(const vkit::VString& path, vkit::sLONG* outValue);
  bool SetNodeLong(const vkit::VString& path, vkit::sLONG value);
  bool GetNodeBool(const vkit::VString& path, bool* outValue);
  bool GetNodeBool(const vkit::VString& path, uint8_t* outValue);
  bool SetNodeBool(const vkit::VString& path, uint8_t value);
  bool GetNodeHour(const vkit::VString& path, vkit::VTime& outTime);
  bool SetNodeHour(const vkit::VString& path, const vkit::VTime& time);
  bool GetNodeHour(const vkit::VString& path, vkit::VDuration* outDuration);
  bool SetNodeHour(const vkit::VString& path, const vkit::VDuration& duration);
  bool GetNodeArrayText(const vkit::VString& path, std::vector<vkit::VString>* outValues);
  bool SetNodeArrayText(const vkit::VString& path, const std::vector<vkit::VString>& values);
  bool GetNodeArrayLong(const vkit::VString& path, std::vector<vkit::sLONG>* outValues);
  bool SetNodeArrayLong(const vkit::VString& path, const std::vector<vkit::sLONG>& values);
  bool GetComplexNode(const vkit::VString& path, VXmlComplexNode* record);
  bool SetComplexNode(const vkit::VString& path, const VXmlComplexNode& record);
  bool GetNodeArrayComplexNode(const vkit::VString& path, const vkit::VString& itemName,
                               const VXmlComplexNode& prototype, VXmlRecords* outRecords);
  bool SetNodeArrayComplexNode(const vkit::VString& path, const VXmlRecords& records);

  // Whether the element's name is the searched name: its local name, or its qualified name
  // when the searched name has a prefix or the element was made without namespaces.
  static bool MatchesName(const vkit::VString& name, XNode element);

 private:
  void _InitDomDocument();
  bool _FindChilds(XNode parent, vkit::VString& name, bool create, std::vector<XNode>& out, bool matchSelf,
                   bool lastStep, bool firstOnly, bool append);
  bool _FindChild(XNode parent, vkit::VString& name, bool create, XNode* out, bool matchSelf, bool lastStep,
                  bool append);
  // The element at the path walked from the start (the root without one), created with
  // create; with all, every element the last step matches.
  XNode _WalkFrom(XNode start, const vkit::VString& path, bool create, bool append, std::vector<XNode>* all);
  XNode _Walk(const vkit::VString& path, bool create);
  bool _PutText(XNode element, const vkit::VString& text);

  XDoc fDocument = nullptr;
  bool fOwnsDocument = false;
  std::vector<uint8_t> fSerialized;
  vkit::VString fLastError;
  std::unique_ptr<vkit::VString> fCreationNamespace;
};

}  // namespace q7
