// Value bags to and from DOM elements named by node references, for the subsystems that
// hand a method's DOM tree to a bag (import and export settings, picture metadata): the
// element's attributes are the bag's attributes, its child elements child bags, its text
// the bag's character data (the Markup library's bag form).
#pragma once

#include <memory>

#include "platform/bedrock/values/VValueBag.h"
#include "xml/state/VXMLMgr.h"

namespace q7 {

// The bag of the element, or null for a reference that names no registered node.
std::unique_ptr<vkit::VValueBag> CreateBagFromDOMNode(const vkit::VString& reference, VXMLMgr* state);
// Empties the element (its children unregistered and freed; its attributes kept) and, with a
// bag, writes the bag into it; false for a reference that names no registered node or a bag
// that cannot be written.
bool WriteBagToDOMNode(const vkit::VString& reference, const vkit::VValueBag* bag, VXMLMgr* state);

}  // namespace q7
