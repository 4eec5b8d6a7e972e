// The XML state of a process: its open DOM documents and the entity option. The language
// context keeps one per process (created on first use through the slot factory that
// RegisterXMLLibrary installs); nothing of it is shared between processes.
#pragma once

#include <map>
#include <memory>

#include "language/engine/context/RuntimeLink.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/text/VString.h"
#include "xml/dom/XMLQ7Doc.h"
#include "xml/sax/XMLQ7SaxReader.h"
#include "xml/sax/XMLQ7SaxWriter.h"

namespace q7 {

class VXMLMgr : public vkit::VRefCountedObject {
 public:
  VXMLMgr() = default;
  ~VXMLMgr() override;

  // The XML state of the call's process, or null without a language context.
  static VXMLMgr* Get(runtimeq7Link* link);
  // The process's option set (defaults on first use), or null without a language context.
  static VXMLSettings* GetProcessSettings(runtimeq7Link* link);

  // Registers a new document object over the document (which it takes); its root node is
  // registered too.
  XMLQ7Doc* RegisterDOM(XDoc document, XNode root, std::unique_ptr<XMLParseReport> report);
  // Frees a registered document; anything else is left alone.
  void UnRegisterDOM(XMLQ7Doc* doc);
  // The registered document of that identity, or null.
  XMLQ7Doc* FindDOM(uint64_t identity) const;

  // The SAX writer of a document reference, or null.
  XMLQ7SaxWriter* FindSaxWriter(vkit::sLONG reference) const;
  // A new writer for the open document (copying the options), registered; null with the
  // error: -9915 no such document, -9921 already written, -9919 an encoding it cannot write.
  XMLQ7SaxWriter* CreateSaxWriter(runtimeq7Link* link, vkit::sLONG reference, const VXMLSettings& settings,
                                  vkit::sWORD& outError);
  void UnRegisterSaxWriter(vkit::sLONG reference);

  // The SAX reader of a document reference, or null.
  XMLQ7SaxReader* GetSaxReader(vkit::sLONG reference) const;
  // A new reader of the open document, registered; null when there is no such document or
  // the parser cannot be set up.
  XMLQ7SaxReader* RegisterSaxReader(runtimeq7Link* link, vkit::sLONG reference);
  void UnRegisterSaxReader(vkit::sLONG reference);

  bool GetEntityOption() const { return fEntities; }
  void SetEntityOption(bool on) { fEntities = on; }

  // Raises an XML error in the call's frame: kind 1 for parse problems (with the parser's
  // message), 2 for the others.
  static void XMLQ7Error(runtimeq7Link* link, vkit::sWORD kind, vkit::sWORD number,
                         const vkit::VString& text = vkit::VString());
  // The text of a parse error: "message : line N,column M." (with the localized words).
  static vkit::VString ParseErrorText(const vkit::VString& message, vkit::sLONG line, vkit::sLONG column);
  // A path of element names ("a/b[2]/c") whose steps are XML names with indices above 0;
  // a text without "/" and "[" is a single name and passes (outIsPath false).
  static bool IsValidPath(const vkit::VString& path, bool* outIsPath = nullptr);
  static bool IsValidElementName(const vkit::VString& name);

 private:
  std::map<uint64_t, std::unique_ptr<XMLQ7Doc>> fDocuments;
  std::map<vkit::sLONG, std::unique_ptr<XMLQ7SaxWriter>> fWriters;
  std::map<vkit::sLONG, std::unique_ptr<XMLQ7SaxReader>> fReaders;
  bool fEntities = false;
};

// XML command errors.
enum : vkit::sWORD {
  kXMLErrNoDocument = -9915,
  kXMLErrBadAttributeArray = -9917,
  kXMLErrBadPath = -9918,
  kXMLErrBadOption = -9919,
  kXMLErrDocumentHasContent = -9921,
  kXMLErrBadName = -9923,
  kXMLErrNoElementToClose = -9916,
  kXMLErrNoNodeOfKind = -9920,
  kXMLErrMissingValue = -9922,
  kXMLErrBadReference = -9926,
  kXMLErrNotAReference = -9927,
  kXMLErrNoSuchElement = -9928,
  kXMLErrBadElementIndex = -9929,
  kXMLErrNoSuchAttribute = -9930,
  kXMLErrBadAttributeIndex = -9931,
  kXMLErrParseError = -9933,
  kXMLErrParseFatal = -9934,
  kXMLErrParse = -9935,
  kXMLErrParserThrew = -9937,
};

}  // namespace q7
