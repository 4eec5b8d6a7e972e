// One DOM document open in a process: the document, its options, what its declarations
// said, the record of its parse errors, and its registered nodes. A node is reachable from
// a method only through a reference made by registering it here; the registry gives each
// node a serial identity (never an address), so a reference to a node that was removed,
// or to another document or process, finds nothing and nothing is dereferenced.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/bedrock/text/VString.h"
#include "xml/prefs/VXmlPrefs.h"
#include "xml/state/VXMLSettings.h"

namespace q7 {

// What the parse reported last (the last parse error command reads it), and the call whose
// errors it raises while a command uses the document.
struct XMLParseReport {
  vkit::VString fMessage;
  vkit::sLONG fLine = 0;
  vkit::sLONG fColumn = 0;
  vkit::sLONG fSeverity = 0;  // 0 none, 2 warning, 3 error, 4 fatal error
};

class XMLQ7Doc {
 public:
  // Takes the document; report is null for a document built by a command.
  XMLQ7Doc(XDoc document, XNode root, std::unique_ptr<XMLParseReport> report);
  ~XMLQ7Doc();
  XMLQ7Doc(const XMLQ7Doc&) = delete;
  XMLQ7Doc& operator=(const XMLQ7Doc&) = delete;

  uint64_t GetID() const { return fID; }
  XDoc GetDocument() const { return fDocument; }
  // The root node given at registration, or, once it left the tree, the current document
  // element.
  XNode GetRootNode() const;
  VXMLSettings& GetSettings() { return *fSettings; }
  VXmlPrefs& GetTree() { return fTree; }
  const XMLParseReport* GetReport() const { return fReport.get(); }
  const vkit::VString& GetDocTypePublicId() const { return fDocTypePublicId; }
  const vkit::VString& GetDocTypeSystemId() const { return fDocTypeSystemId; }
  const vkit::VString& GetDocTypeName() const { return fDocTypeName; }
  const vkit::VString& GetVersion() const { return fVersion; }
  void SetDocType(const vkit::VString& publicId, const vkit::VString& systemId, const vkit::VString& name) {
    fDocTypePublicId = publicId;
    fDocTypeSystemId = systemId;
    fDocTypeName = name;
  }
  const vkit::VString& GetURI() const { return fURI; }

  // Hands the document over to the caller, who frees it from then on; the object keeps no
  // document, root or registered node, and is only to be unregistered.
  XDoc ForgetDocument();

  // The node's identity, registering it first.
  uint64_t RegisterNode(XNode node);
  // The registered node of that identity, or null.
  XNode FindNode(uint64_t identity) const;
  bool IsRegistered(XNode node) const { return fIdentities.count(node) != 0; }
  // Forgets the node (and its descendants), removing its identifier attribute.
  void Unregister(XNode node, bool withDescendants);
  // The attached element whose "id" (or "xml:id") is the identifier, or null.
  XNode GetNodeElementById(const vkit::VString& identifier);
  void MarkIdentifiersStale() { fIdentifiersStale = true; }

 private:
  void _BuildMapNodeId();
  void _UnregisterOne(XNode node);

  uint64_t fID;
  vkit::VRefPtr<VXMLSettings> fSettings;
  vkit::VString fDocTypePublicId, fDocTypeSystemId, fDocTypeName, fVersion, fURI;
  XDoc fDocument;
  XNode fRoot;
  VXmlPrefs fTree;  // lent the document
  std::unique_ptr<XMLParseReport> fReport;
  std::unordered_map<XNode, uint64_t> fIdentities;
  std::unordered_map<uint64_t, XNode> fNodes;
  bool fIdentifiersStale = true;
};

// Serial identities of documents and nodes, unique in the program's life.
uint64_t NewXMLIdentity();

}  // namespace q7
