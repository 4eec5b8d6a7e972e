// A structure definition as a value bag (the catalogue bag: root "base" with "table",
// "index" and "relation" elements, DBQ7BagKeys) read into a definition, and written back.
#pragma once

#include <vector>

#include "platform/bedrock/values/VValueBag.h"
#include "platform/dbq7/DBQ7Definition.h"
#include "platform/dbq7/VBagLoader.h"

namespace vkit {

// What the check of a definition found, by name ("Table" or "Table.field").
struct DBQ7DefinitionCheck {
  std::vector<VString> fInvalidNames;          // names the catalogue refuses
  std::vector<VString> fDuplicateNames;        // a table or field name used twice
  std::vector<VString> fInvalidFields;         // a field of an unknown type or number
  std::vector<VString> fUnresolvedReferences;  // index or relation fields that name no field
  bool IsOK() const {
    return fInvalidNames.empty() && fDuplicateNames.empty() && fInvalidFields.empty() && fUnresolvedReferences.empty();
  }
};

// Reads a definition bag. Every problem is listed in outCheck; the result is
// VE_DBQ7_BAD_DEFINITION (pushed) when one makes the definition unusable. An unresolved
// reference is such a problem only when the loader says so (the element is left out).
VError DBQ7DefinitionFromBag(const VValueBag& bag, const VBagLoader& loader, DBQ7StructureDef& out,
                             DBQ7DefinitionCheck* outCheck = nullptr);
// Writes a definition as a bag of the same form.
void DBQ7DefinitionToBag(const DBQ7StructureDef& def, VValueBag& out);

// A name the catalogue accepts: not empty, at most 255 units, no control characters.
bool DBQ7IsValidName(const VString& name);
// A field kind the engine stores.
bool DBQ7IsValidFieldKind(sLONG kind);

}  // namespace vkit
