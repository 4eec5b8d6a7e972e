// Form arguments: an optional table, then a form name (and, for some commands, a second
// text), read into the designation of one form.
#pragma once

#include "language/engine/context/RuntimeLink.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VQ7Database;

// The designation of one form: its database, its table (0 for a project form), its ID
// (or none, for a form described in JSON) and name, and the text a command passes on.
struct VCurrentForm {
  VQ7Database* fDatabase = nullptr;
  sWORD fTable = 0;
  sLONG fFormID = 0;
  bool fJSON = false;
  vkit::VString fName;
  vkit::VString fSecondText;

  bool IsForm() const { return fFormID != 0 || fJSON; }
  void Clear() {
    fTable = 0;
    fFormID = 0;
    fJSON = false;
    fName.Clear();
    fSecondText.Clear();
  }
};

constexpr sWORD kErrQ7_NoSuchForm = 81;

// Reads [table;] name [; text] from argument n. A form the user may not use shows the
// refusal alert and leaves no form (no error). Returns the index of the next argument.
sLONG ParseFormParam(runtimeq7Link* link, sLONG n, bool tableRequired, bool readSecondText, VCurrentForm& outForm,
                     bool nameRequired);
inline sLONG ParseFirstFormParam(runtimeq7Link* link, bool tableRequired, bool readSecondText, VCurrentForm& outForm,
                                 bool nameRequired) {
  return ParseFormParam(link, 1, tableRequired, readSecondText, outForm, nameRequired);
}

}  // namespace q7
