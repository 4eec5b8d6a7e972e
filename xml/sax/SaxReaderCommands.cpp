// The SAX reader commands: the kind of the next node (860) and the values of a node of a
// kind (873 to 879), read from the open document step by step.
#include "commands/DocumentTable.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/values/cell/ValueCell.h"
#include "xml/dom/NodeValues.h"
#include "xml/sax/SaxCommands.h"
#include "xml/state/VXMLMgr.h"
#include "xml/state/XMLValueText.h"

namespace q7 {

using vkit::VString;

namespace {

// The reader of the document of argument 1 (created on first use) with the document's file
// for the time of the command.
class StUseXMLQ7SaxReader {
 public:
  explicit StUseXMLQ7SaxReader(runtimeq7Link* link) {
    VXMLMgr* state = VXMLMgr::Get(link);
    VQ7FileManager* table = VQ7FileManager::Get(link);
    const vkit::sLONG reference = GetDocumentRefParam(link, 1);
    vkit::VFileDesc* file = table ? table->GetFileByID(reference) : nullptr;
    if (!state || !file) return;
    fReader = state->GetSaxReader(reference);
    if (!fReader) fReader = state->RegisterSaxReader(link, reference);
    if (fReader) fReader->SetFile(file);
  }
  ~StUseXMLQ7SaxReader() {
    if (fReader) fReader->SetFile(nullptr);
  }
  XMLQ7SaxReader* Get() const { return fReader; }

 private:
  XMLQ7SaxReader* fReader = nullptr;
};

// Parse steps until a node is queued; the problems they reported become errors.
void Fill(runtimeq7Link* link, XMLQ7SaxReader& reader) {
  while (!reader.IsEndReached() && reader.GetQueue().empty()) {
    bool thrown = false;
    if (!reader.ParseNext(thrown)) reader.SetEndReached();
    for (const XMLQ7SaxReader::Problem& p : reader.TakeProblems()) {
      const VString text = VXMLMgr::ParseErrorText(p.fMessage, p.fLine, p.fColumn);
      const vkit::sWORD number = p.fSeverity == 1 ? kXMLErrParse : p.fSeverity == 2 ? kXMLErrParseError : kXMLErrParseFatal;
      VXMLMgr::XMLQ7Error(link, 1, number, text);
    }
    if (thrown) VXMLMgr::XMLQ7Error(link, 2, kXMLErrParserThrew);
  }
}

}  // namespace

void do_SAX_GetXMLNode(runtimeq7Link* link) {
  StUseXMLQ7SaxReader use(link);
  XMLQ7SaxReader* reader = use.Get();
  if (!reader) {
    VXMLMgr::XMLQ7Error(link, 2, kXMLErrNoDocument);
    SetOKVariable(link, false);
    returnLong(link, -1);
    return;
  }
  auto& queue = reader->GetQueue();
  while (!queue.empty() && queue.front().fConsumed) queue.pop_front();
  Fill(link, *reader);
  if (queue.empty()) {
    reader->SetEndReached();
    SetOKVariable(link, true);
    returnLong(link, 9);
    return;
  }
  SAXQ7Node& node = queue.front();
  node.fConsumed = true;
  if (node.fKind == 9) reader->SetEndReached();
  SetOKVariable(link, true);
  returnLong(link, node.fKind);
}

void do_SAX_GetXMLNodeValues(runtimeq7Link* link) {
  static const vkit::sWORD kKinds[] = {1, 2, 3, 4, 6, 7, 8};  // 873 to 879
  const vkit::sWORD wanted = link->fCommand >= 873 && link->fCommand <= 879 ? kKinds[link->fCommand - 873] : 0;
  StUseXMLQ7SaxReader use(link);
  XMLQ7SaxReader* reader = use.Get();
  if (!reader) {
    VXMLMgr::XMLQ7Error(link, 2, kXMLErrNoDocument);
    return SetOKVariable(link, false);
  }
  auto& queue = reader->GetQueue();
  auto kindOf = [](const SAXQ7Node& n) { return n.fKind == 5 ? vkit::sWORD(4) : n.fKind; };
  while (!queue.empty() && kindOf(queue.front()) != wanted) queue.pop_front();
  if (queue.empty()) {
    VXMLMgr::XMLQ7Error(link, 2, kXMLErrNoNodeOfKind);
    return SetOKVariable(link, false);
  }
  const SAXQ7Node node = std::move(queue.front());
  queue.pop_front();
  SetTextParam(node.fText1, link, 2);
  bool ok = true;
  if (wanted == 1 || wanted == 3 || wanted == 4 || wanted == 8) {
    if (HasArgument(link, 3)) {
      if (!IsAlphaKind(GetParamKind(link, 3))) {
        zsyntax(54, link);
        return SetOKVariable(link, false);
      }
      SetTextParam(node.fText2, link, 3);
    }
    if (HasArgument(link, 4)) {
      if (wanted == 1)
        SetBoolParam(link, 4, node.fText3 == VString("yes"));
      else if (wanted == 4 && node.fKind == 4)
        ok = GetXMLAttributesParameters(link, node.fNames, node.fValues, 4);
      else if (wanted != 4)
        SetTextParam(node.fText3, link, 4);
    }
  }
  SetOKVariable(link, ok);
}

}  // namespace q7
