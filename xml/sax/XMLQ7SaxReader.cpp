#include "xml/sax/XMLQ7SaxReader.h"

#include "platform/markup/VXercesDomAccess.h"

namespace q7 {

using vkit::VString;

void XMLQ7SaxReader::_Add(vkit::sWORD kind, const char16_t* a, const char16_t* b, const char16_t* c) {
  SAXQ7Node node;
  node.fKind = kind;
  node.fText1 = vkit::XText(a);
  node.fText2 = vkit::XText(b);
  node.fText3 = vkit::XText(c);
  fQueue.push_back(std::move(node));
}

XMLQ7SaxReader::XMLQ7SaxReader(const VString& systemId, bool externalEntities) : fSystemId(systemId) {
  fEvents.fContext = this;
  fEvents.fRead = [](void* c, void* buffer, size_t max) -> size_t {
    XMLQ7SaxReader& r = Of(c);
    vkit::VSize read = 0;
    if (!r.fFile) return 0;
    r.fFile->GetData(buffer, vkit::VSize(max), vkit::VFileDesc::kCurrentPos, &read);
    return size_t(read);
  };
  fEvents.fDeclaration = [](void* c, const char16_t* version, const char16_t* encoding, const char16_t* standalone) {
    Of(c)._Add(1, encoding, version, standalone);
  };
  fEvents.fComment = [](void* c, const char16_t* text) { Of(c)._Add(2, text); };
  fEvents.fProcessingInstruction = [](void* c, const char16_t* target, const char16_t* data) {
    Of(c)._Add(3, target, data);
  };
  fEvents.fStartElement = [](void* c, const char16_t* local, const char16_t* prefix, const char16_t* const* names,
                             const char16_t* const* values, size_t count, int isEmpty) {
    XMLQ7SaxReader& r = Of(c);
    r._Add(4, local, prefix);
    for (size_t i = 0; i < count; ++i) {
      r.fQueue.back().fNames.push_back(vkit::XText(names[i]));
      r.fQueue.back().fValues.push_back(vkit::XText(values[i]));
    }
    if (isEmpty) r._Add(5, local, prefix);
  };
  fEvents.fEndElement = [](void* c, const char16_t* local, const char16_t* prefix) { Of(c)._Add(5, local, prefix); };
  fEvents.fCharacters = [](void* c, const char16_t* chars, size_t length, int cdata) {
    XMLQ7SaxReader& r = Of(c);
    // A run of character data is one node; CDATA sections never merge.
    if (!cdata && !r.fQueue.empty() && r.fQueue.back().fKind == 6 && !r.fQueue.back().fConsumed) {
      r.fQueue.back().fText1.AppendUniChars(chars, vkit::VIndex(length));
      return;
    }
    SAXQ7Node node;
    node.fKind = cdata ? 7 : 6;
    node.fText1 = VString(chars, vkit::VIndex(length));
    r.fQueue.push_back(std::move(node));
  };
  fEvents.fEndEntityReference = [](void* c, const char16_t* name, const char16_t* value, const char16_t* notation) {
    Of(c)._Add(8, name, value, notation);
  };
  fEvents.fEndDocument = [](void* c) { Of(c)._Add(9); };
  fEvents.fError = [](void* c, int severity, uint64_t line, uint64_t column, const char16_t* message) {
    Of(c).fProblems.push_back({severity, vkit::sLONG(line), vkit::sLONG(column), vkit::XText(message)});
  };
  if (const vkit::VXercesDom* dom = vkit::GetXercesDom())
    fReader = dom->fSaxOpen(fSystemId.GetCPointer(), externalEntities, &fEvents);
}

XMLQ7SaxReader::~XMLQ7SaxReader() {
  if (fReader) vkit::GetXercesDom()->fSaxClose(fReader);
}

bool XMLQ7SaxReader::ParseNext(bool& outThrown) {
  outThrown = false;
  if (!fReader) return false;
  const int result = vkit::GetXercesDom()->fSaxNext(fReader);
  outThrown = result < 0;
  return result > 0;
}

}  // namespace q7
