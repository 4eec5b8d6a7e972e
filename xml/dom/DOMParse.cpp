#include "xml/dom/DOMParse.h"

#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "platform/bedrock/files/VFilePath.h"
#include "xml/state/VXMLMgr.h"

namespace q7 {

using vkit::VString;

XDoc ParseDOMForCommand(runtimeq7Link* link, DOMParseInput& input, XMLParseReport& report) {
  VXMLMgr* state = VXMLMgr::Get(link);
  input.fExternalEntities = state && state->GetEntityOption();
  return ParseDOM(input, report, [link](const XMLParseReport& r) {
    VXMLMgr::XMLQ7Error(link, 1, kXMLErrParse, VXMLMgr::ParseErrorText(r.fMessage, r.fLine, r.fColumn));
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
