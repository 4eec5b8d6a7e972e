// What token code asks of the language catalogue (the language engine's command table):
// command names, keyword texts and whether the catalogue is the international one. The
// engine installs its catalogue at start-up; until then none is installed and every name
// is unknown.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

class ILanguageCatalogue {
 public:
  virtual ~ILanguageCatalogue() = default;
  // English command names, "." as decimal separator, ISO dates and times in source text.
  virtual bool IsInternational() const = 0;
  // The command's name in the catalogue's dialect; empty when it has none.
  virtual void GetCommandName(vkit::sLONG command, vkit::VString& outName) const = 0;
  // The text of a keyword token kind (If, Else ... and the case branch colon).
  virtual void GetKeyword(uint8_t kind, vkit::VString& outText) const = 0;
};

// The catalogue in use (borrowed; null when none is installed). Installed once at
// start-up, before other threads read it.
ILanguageCatalogue* GetLanguageCatalogue();
void SetLanguageCatalogue(ILanguageCatalogue* catalogue);

}  // namespace q7
