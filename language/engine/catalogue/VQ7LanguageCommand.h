// One built-in command of the catalogue: its number, name, theme, flags, its prototype
// and its handler. Commands are made from a line of the command syntax file:
//   [type<==]name:theme[:parameter syntax]   // comment
// A name beginning with "@" is recorded as empty; one beginning with "_" is hidden from
// themes and completion lists. The name and theme are read when the command is made; the
// prototype is compiled on first use: into the SYNT form that the interpreter walks at
// every call (VMakeSYNT) and into the GRAM form for the compiler library (VMakeGRAM). The
// result type and the parameter syntax are also kept as written, for tools. (A program
// starts without compiling the prototypes of the commands it never calls.)
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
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
  const std::string& GetSyntax() const {
    _Complete();
    return fSyntax;
  }
  const std::string& GetResultType() const {
    _Complete();
    return fResultType;
  }
  // The compiled forms; the SYNT form is null for the shared undefined entry. Inline: the
  // interpreter asks at every call of the command.
  const uint8_t* GetPrototype() const {
    _Complete();
    return fPrototype.empty() ? nullptr : fPrototype.data();
  }
  const std::vector<uint8_t>& GetPrototypeBytes() const {
    _Complete();
    return fPrototype;
  }
  // The GRAM form is compiled on first use: only the compiler library reads it.
  const std::vector<uint8_t>& GetGrammar() const;
  bool IsPrivate() const { return fFlags & kCommandPrivate; }
  bool IsHidden() const { return fName.GetLength() > 0 && fName[0] == u'_'; }

 private:
  VQ7LanguageCommand(sLONG number, uint32_t flags, LanguageHandler handler)
      : fNumber(number), fFlags(flags), fHandler(handler) {}
  // The SYNT form, the syntax and the result type, made once from the line.
  void _Complete() const {
    if (!fComplete.load(std::memory_order_acquire)) _MakeForms();
  }
  void _MakeForms() const;
  sLONG fNumber;
  uint64_t fTheme = 0;
  uint32_t fFlags;
  vkit::VString fName;
  mutable std::atomic<bool> fComplete{false};
  mutable std::string fSyntax;
  mutable std::string fResultType;
  mutable std::vector<uint8_t> fPrototype;  // SYNT form
  vkit::VString fLine;                    // the line, for the GRAM form
  bool fFromLine = false;                 // made from a line (not the undefined entry)
  mutable std::once_flag fGrammarOnce;
  mutable std::vector<uint8_t> fGrammar;  // GRAM form
  LanguageHandler fHandler;
};

}  // namespace q7
