// The handlers of the SAX commands, registered by name by RegisterXMLLibrary.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_SAX_XMLInitialize(runtimeq7Link* link);
void do_SAX_AddXMLDocType(runtimeq7Link* link);
void do_SAX_AddXMLComment(runtimeq7Link* link);
void do_SAX_OpenXMLElement(runtimeq7Link* link);  // 853 and 921
void do_SAX_CloseXMLElement(runtimeq7Link* link);
void do_SAX_AddXMlData(runtimeq7Link* link);
void do_SAX_AddXMlCData(runtimeq7Link* link);
void do_SAX_AddProcessingInstruction(runtimeq7Link* link);
void do_SAX_GetXMLNode(runtimeq7Link* link);
void do_SAX_GetXMLNodeValues(runtimeq7Link* link);  // 873 to 879
// Ends every open element of the document's writer and forgets it and its reader; the
// close-document command calls it before the file goes.
void do_SAX_CloseXMLDocument(runtimeq7Link* link, vkit::sLONG reference);

}  // namespace q7
