// One built-in command of the catalogue: its number, name, theme, flags, its prototype
// and its handler. Commands are made from a line of the command syntax file:
//   [type<==]name:theme[:parameter syntax]   // comment
// A name beginning with "@" is recorded as empty; one beginning with "_" is hidden from
// themes and completion lists. The prototype is kept as read (the result type and the
// parameter syntax) for the prototype compilers of the argument layer.
#pragma once

#include <string>
#include <vector>

#include "language/engine/context/RuntimeLink.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

constexpr uint32_t kCommandPrivate = 1;
constexpr uint32_t kCommandThreadSafe = 2;
constexpr uint32_t kCommandUndefined = 4;

class VQ7LanguageCommand : public vkit::VRefCountedObject {
 public:
  // A new command (one reference) from its line; localized names replace the line's name
  // (entry number - 1) when given and not empty.
  static VQ7LanguageCommand* Create(sLONG number, const vkit::VString& prototype, uint32_t flags,
                                    LanguageHandler handler,
                                    const std::vector<vkit::VString>* localizedNames = nullptr);
  // The shared entry of numbers without a command.
  static VQ7LanguageCommand* GetUndefined();

  sLONG GetNumber() const { return fNumber; }
  uint64_t GetThemeID() const { return fTheme; }
  uint32_t GetFlags() const { return fFlags; }
  void AddFlags(uint32_t flags) { fFlags |= flags; }
  const vkit::VString& GetName() const { return fName; }
  LanguageHandler GetHandler() const { return fHandler; }
  void SetHandler(LanguageHandler handler) { fHandler = handler; }
  // The parameter syntax and the result type as written in the line (UTF-8).
  const std::string& GetSyntax() const { return fSyntax; }
  const std::string& GetResultType() const { return fResultType; }
  bool IsPrivate() const { return fFlags & kCommandPrivate; }
  bool IsHidden() const { return fName.GetLength() > 0 && fName[0] == u'_'; }

 private:
  VQ7LanguageCommand(sLONG number, uint32_t flags, LanguageHandler handler)
      : fNumber(number), fFlags(flags), fHandler(handler) {}
  sLONG fNumber;
  uint64_t fTheme = 0;
  uint32_t fFlags;
  vkit::VString fName;
  std::string fSyntax;
  std::string fResultType;
  LanguageHandler fHandler;
};

}  // namespace q7
