// The SAX reader of one open document: parses it step by step as the method asks for
// nodes, queuing each event as a node (declaration, comment, instruction, start and end
// tags, character data merged into one node per run, CDATA, entity references, end).
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "platform/bedrock/files/VFileDesc.h"
#include "platform/bedrock/text/VString.h"
#include "platform/markup/xerces/VXercesDomAPI.h"

namespace q7 {

struct SAXQ7Node {
  vkit::sWORD fKind = 0;  // 1 declaration ... 9 end of document
  vkit::VString fText1, fText2, fText3;
  bool fConsumed = false;
  std::vector<vkit::VString> fNames, fValues;
};

class XMLQ7SaxReader {
 public:
  // A parse problem: severity 1 warning, 2 error, 3 fatal error, with its place.
  struct Problem {
    int fSeverity;
    vkit::sLONG fLine, fColumn;
    vkit::VString fMessage;
  };

  XMLQ7SaxReader(const vkit::VString& systemId, bool externalEntities);
  ~XMLQ7SaxReader();
  XMLQ7SaxReader(const XMLQ7SaxReader&) = delete;
  XMLQ7SaxReader& operator=(const XMLQ7SaxReader&) = delete;

  bool IsSetUp() const { return fReader != nullptr; }
  // The file read for the time of one command.
  void SetFile(vkit::VFileDesc* file) { fFile = file; }
  // One parse step: true while the document goes on; a step the library broke off sets
  // outThrown.
  bool ParseNext(bool& outThrown);
  bool IsEndReached() const { return fEnd; }
  void SetEndReached() { fEnd = true; }
  std::deque<SAXQ7Node>& GetQueue() { return fQueue; }
  // The problems the last steps reported, taken.
  std::vector<Problem> TakeProblems() { return std::move(fProblems); }

 private:
  static XMLQ7SaxReader& Of(void* context) { return *static_cast<XMLQ7SaxReader*>(context); }
  void _Add(vkit::sWORD kind, const char16_t* a = nullptr, const char16_t* b = nullptr, const char16_t* c = nullptr);

  vkit::VString fSystemId;
  vkit::VXercesSaxEvents fEvents;
  vkit::XSaxReader fReader = nullptr;
  vkit::VFileDesc* fFile = nullptr;
  std::deque<SAXQ7Node> fQueue;
  std::vector<Problem> fProblems;
  bool fEnd = false;
};

}  // namespace q7
