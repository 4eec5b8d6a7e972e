#include "xml/XMLLibrary.h"

#include "commands/DocumentTable.h"
#include "language/engine/catalogue/CommandHandlerRegistry.h"
#include "language/engine/context/VServiceSlots.h"
#include "xml/dom/DOMCommands.h"
#include "xml/sax/SaxCommands.h"
#include "xml/state/OptionsCommands.h"
#include "xml/state/VXMLMgr.h"

namespace q7 {

void RegisterXMLLibrary() {
  static const NamedCommandHandler kHandlers[] = {
      {"do_ParseXMLDocument", &do_ParseXMLDocument},
      {"do_ParseXMLBlob", &do_ParseXMLBlob},
      {"do_GetXMLInformation", &do_GetXMLInformation},
      {"do_CloseXML", &do_CloseXML},
      {"do_GetFirstXMLElement", &do_GetFirstXMLElement},
      {"do_GetNextXMLElement", &do_GetNextXMLElement},
      {"do_GetPreviousXMLElement", &do_GetPreviousXMLElement},
      {"do_GetLastXMLElement", &do_GetLastXMLElement},
      {"do_GetXMLElement", &do_GetXMLElement},
      {"do_CountXMLElement", &do_CountXMLElement},
      {"do_CountXMLAttributes", &do_CountXMLAttributes},
      {"do_GetXMLAttributeByName", &do_GetXMLAttributeByName},
      {"do_GetXMLAttributeByIndex", &do_GetXMLAttributeByIndex},
      {"do_GetXMLElementName", &do_GetXMLElementName},
      {"do_GetXMLElementValue", &do_GetXMLElementValue},
      {"do_FindXMLElement", &do_FindXMLElement},
      {"do_FindXMLElementById", &do_FindXMLElementById},
      {"do_GetParentXMLElement", &do_GetParentXMLElement},
      {"do_GetRootXMLElement", &do_GetRootXMLElement},
      {"do_GetXMLChildNodes", &do_GetXMLChildNodes},
      {"do_GetXMLDocumentRef", &do_GetXMLDocumentRef},
      {"do_CreateXMLRef", &do_CreateXMLRef},
      {"do_CreateXMLElement", &do_CreateXMLElement},
      {"do_SetXMLAttribute", &do_SetXMLAttribute},
      {"do_SetXMLElementName", &do_SetXMLElementName},
      {"do_SetXMLElementValue", &do_SetXMLElementValue},
      {"do_RemoveXMLElement", &do_RemoveXMLElement},
      {"do_AppendXMLChildNode", &do_AppendXMLChildNode},
      {"do_AppendXMLElement", &do_AppendXMLElement},
      {"do_InsertXMLElement", &do_InsertXMLElement},
      {"do_RemoveXMLAttribute", &do_RemoveXMLAttribute},
      {"do_CreateXMLElementArrays", &do_CreateXMLElementArrays},
      {"do_SAX_XMLInitialize", &do_SAX_XMLInitialize},
      {"do_SAX_AddXMLDocType", &do_SAX_AddXMLDocType},
      {"do_SAX_AddXMLComment", &do_SAX_AddXMLComment},
      {"do_SAX_OpenXMLElement", &do_SAX_OpenXMLElement},
      {"do_SAX_CloseXMLElement", &do_SAX_CloseXMLElement},
      {"do_SAX_AddXMlData", &do_SAX_AddXMlData},
      {"do_SAX_AddXMlCData", &do_SAX_AddXMlCData},
      {"do_SAX_AddProcessingInstruction", &do_SAX_AddProcessingInstruction},
      {"do_SAX_GetXMLNode", &do_SAX_GetXMLNode},
      {"do_SAX_GetXMLNodeValues", &do_SAX_GetXMLNodeValues},
      // The close-document command of the document table, which ends SAX documents first.
      {"do_closedocument", &do_closedocument},
      {"do_SetXMLEncodingOptions", &do_SetXMLEncodingOptions},
      {"do_GetXMLEncodingOptions", &do_GetXMLEncodingOptions},
      {"do_Encode", &do_Encode},
      {"do_XMLDecode", &do_XMLDecode},
      {"do_ExportToFile", &do_ExportToFile},
      {"do_ExportToVar", &do_ExportToVar},
      {"do_SetXMLOptions", &do_SetXMLOptions},
      {"do_GetXMLError", &do_GetXMLError},
  };
  RegisterCommandHandlers(kHandlers);
  InstallDocumentTable();
  SetDocumentCloseListener(&do_SAX_CloseXMLDocument);
  SetSlotFactory(ESlot::XMLManager, []() -> vkit::VRefCountedObject* { return new VXMLMgr(); });
  SetSlotFactory(ESlot::XMLSettings, []() -> vkit::VRefCountedObject* { return new VXMLSettings(); });
}

}  // namespace q7
