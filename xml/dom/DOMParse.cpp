#include "xml/dom/DOMParse.h"

#include "database/VQ7LocalizationManager.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "platform/bedrock/files/VFilePath.h"
#include "xml/state/VXMLMgr.h"

namespace q7 {

using vkit::VString;

namespace {

VString Localized(vkit::sLONG list, vkit::sLONG item, const char* fallback) {
  VString text;
  LocalizeQ7String(list, item, text);
  return text.IsEmpty() || text.BeginsWithRaw(VString("STR# ")) ? VString(fallback) : text;
}

}  // namespace

XDoc ParseDOMForCommand(runtimeq7Link* link, DOMParseInput& input, XMLParseReport& report) {
  VXMLMgr* state = VXMLMgr::Get(link);
  input.fExternalEntities = state && state->GetEntityOption();
  return ParseDOM(input, report, [link](const XMLParseReport& r) {
    // "message : line N,column M."
    VString text = r.fMessage;
    text.AppendCString(" : ").AppendString(Localized(440, 9, "line")).AppendChar(' ').AppendLong(r.fLine);
    text.AppendChar(',').AppendString(Localized(440, 14, "column")).AppendChar(' ').AppendLong(r.fColumn).AppendChar('.');
    VXMLMgr::XMLQ7Error(link, 1, kXMLErrParse, text);
  });
}

EXMLValidation GetValidationMode(runtimeq7Link* link, bool fromFile, VString& outExplicit) {
  outExplicit.Clear();
  bool validate = false;
  if (!HasArgument(link, 2) || !GetBoolOptParam(link, 2, validate) || !validate) return EXMLValidation::None;
  if (!HasArgument(link, 3)) return EXMLValidation::DTDAndSchema;
  VString resource;
  GetStringParam(link, 3, resource);
  VString extension;
  vkit::VFilePath path(resource, vkit::FPS_POSIX);
  if ((fromFile || path.IsFile()) && path.GetExtension(extension)) {
    extension.ToLowerCase();
    if (extension == VString("dtd") || extension == VString("xsd")) {
      outExplicit = resource;
      return extension == VString("dtd") ? EXMLValidation::DTD : EXMLValidation::Schema;
    }
  }
  return EXMLValidation::ValidationOnly;
}

}  // namespace q7
