// What token code asks of the language catalogue (the language engine's command table):
// command names, keyword texts and whether the catalogue is the international one. The
// engine installs its catalogue at start-up; until then none is installed and every name
// is unknown.
#pragma once

#include <vector>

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

  // What the line parser asks to resolve names; a catalogue that does not answer knows
  // no command and no keyword.
  virtual vkit::sLONG GetCommandCount() const { return 0; }
  // The command of that name (case ignored, "@" a wildcard), 0 when none.
  virtual vkit::sLONG FindCommandByName(const vkit::VString& name) const { return 0; }
  // The keyword kind of a keyword text.
  virtual bool FindKeyword(const vkit::VString& text, uint8_t* outToken) const { return false; }
  // The prototype help of a command ("ALERT(message)"), empty when none.
  virtual void GetCommandPrototypeHelp(vkit::sLONG command, vkit::VString& outText) const { outText.Clear(); }
  // Names of commands and keywords matching a pattern (for code tips): without `all`, the
  // search stops after three names.
  virtual void FindAllCommand(const vkit::VString& pattern, bool only949, std::vector<vkit::VString>& out,
                              bool all) const {}
  virtual void FindAllKeywords(const vkit::VString& pattern, std::vector<vkit::VString>& out, bool all) const {}
  // The smart constants of a command's parameter (items each followed by "|"), after the
  // constant (theme, index) typed before, if any.
  virtual void GetCommandConstants(vkit::sLONG command, vkit::sLONG parameter, vkit::sLONG previousTheme,
                                   vkit::sLONG previousConstant, vkit::VString& outList) const {
    outList.Clear();
  }
  // The compiled prototype's parameter count, first parameter type and the word after it;
  // false when the command has none.
  virtual bool GetCommandPrototypeStart(vkit::sLONG command, vkit::sLONG* outCount, vkit::sLONG* outFirstType,
                                        vkit::sLONG* outFirstValue) const {
    return false;
  }
};

// The catalogue in use (borrowed; null when none is installed). Installed once at
// start-up, before other threads read it.
ILanguageCatalogue* GetLanguageCatalogue();
void SetLanguageCatalogue(ILanguageCatalogue* catalogue);

}  // namespace q7
