// What the DOM commands write into their arguments: names, text values (converted to the
// receiving variable's kind), attribute lists and arrays of texts.
#pragma once

#include <vector>

#include "language/engine/context/RuntimeLink.h"
#include "platform/bedrock/text/VString.h"
#include "platform/markup/xerces/VXercesDomAPI.h"

namespace q7 {

using vkit::XNode;

// Appends the node's own text children (or the node itself when it is a text or CDATA
// node) to text, and the data of its CDATA sections to cdata when given; entity references
// are read through. Child elements are not descended into.
bool GetNodeText(XNode node, vkit::VString& text, vkit::VString* cdata);
void SetParameterName(runtimeq7Link* link, XNode node, vkit::sLONG n);
bool SetParameterValue(runtimeq7Link* link, XNode node, vkit::sLONG valueArgument, vkit::sLONG cdataArgument);
// The names and values of the node's attributes, all of them, in the DOM's order.
void BuildAttributeArray(XNode node, std::vector<vkit::VString>& names, std::vector<vkit::VString>& values);
// The array variable of argument n becomes a text array of the values; false (reported)
// when it cannot.
bool SetTextArrayParam(runtimeq7Link* link, vkit::sLONG n, const std::vector<vkit::VString>& values);
// Whether an array of that kind can give attribute values (texts, numbers, Booleans,
// dates, times, pictures, BLOBs); not pointers, objects or rows.
bool IsAttributeValueArrayKind(uint8_t arrayKind);
// The attribute lists into arguments first and first + 1 when the command has them;
// -9917 when an array cannot take them.
bool GetXMLAttributesParameters(runtimeq7Link* link, const std::vector<vkit::VString>& names,
                                const std::vector<vkit::VString>& values, vkit::sLONG first);

}  // namespace q7
