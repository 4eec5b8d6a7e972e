// The handlers of the DOM commands, registered by name by RegisterXMLLibrary.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

// Parsing and closing.
void do_ParseXMLDocument(runtimeq7Link* link);
void do_ParseXMLBlob(runtimeq7Link* link);
void do_GetXMLInformation(runtimeq7Link* link);
void do_CloseXML(runtimeq7Link* link);
// Navigation and reading.
void do_GetFirstXMLElement(runtimeq7Link* link);
void do_GetNextXMLElement(runtimeq7Link* link);
void do_GetPreviousXMLElement(runtimeq7Link* link);
void do_GetLastXMLElement(runtimeq7Link* link);
void do_GetXMLElement(runtimeq7Link* link);
void do_CountXMLElement(runtimeq7Link* link);
void do_CountXMLAttributes(runtimeq7Link* link);
void do_GetXMLAttributeByName(runtimeq7Link* link);
void do_GetXMLAttributeByIndex(runtimeq7Link* link);
void do_GetXMLElementName(runtimeq7Link* link);
void do_GetXMLElementValue(runtimeq7Link* link);
void do_FindXMLElement(runtimeq7Link* link);
void do_FindXMLElementById(runtimeq7Link* link);
void do_GetParentXMLElement(runtimeq7Link* link);
void do_GetRootXMLElement(runtimeq7Link* link);
void do_GetXMLChildNodes(runtimeq7Link* link);
void do_GetXMLDocumentRef(runtimeq7Link* link);
// Building and changing.
void do_CreateXMLRef(runtimeq7Link* link);
void do_CreateXMLElement(runtimeq7Link* link);
void do_SetXMLAttribute(runtimeq7Link* link);
void do_SetXMLElementName(runtimeq7Link* link);
void do_SetXMLElementValue(runtimeq7Link* link);
void do_RemoveXMLElement(runtimeq7Link* link);
void do_AppendXMLChildNode(runtimeq7Link* link);
void do_AppendXMLElement(runtimeq7Link* link);
void do_InsertXMLElement(runtimeq7Link* link);
void do_RemoveXMLAttribute(runtimeq7Link* link);
void do_CreateXMLElementArrays(runtimeq7Link* link);
// Export and options.
void do_ExportToFile(runtimeq7Link* link);
void do_ExportToVar(runtimeq7Link* link);
void do_SetXMLOptions(runtimeq7Link* link);
void do_GetXMLError(runtimeq7Link* link);

}  // namespace q7
