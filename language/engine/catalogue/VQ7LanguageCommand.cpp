#include "language/engine/catalogue/VQ7LanguageCommand.h"

#include "language/engine/catalogue/VMakeGRAM.h"
#include "language/engine/catalogue/VMakeSYNT.h"

namespace q7 {

namespace {

constexpr vkit::VIndex kMaxLine = 255;

vkit::VString Trimmed(const vkit::VString& s) {
  vkit::VString t = s;
  t.TrimeSpaces();
  return t;
}

}  // namespace

VQ7LanguageCommand* VQ7LanguageCommand::Create(sLONG number, const vkit::VString& prototype, uint32_t flags,
                                               LanguageHandler handler,
                                               const std::vector<vkit::VString>* localizedNames) {
  auto* command = new VQ7LanguageCommand(number, flags, handler);
  VMakeSYNT::ReadNameAndTheme(prototype, command->fName, &command->fTheme);
  command->fLine = prototype;
  command->fFromLine = true;
  if (localizedNames && !command->fName.IsEmpty() && number >= 1 && size_t(number) <= localizedNames->size() &&
      !(*localizedNames)[size_t(number) - 1].IsEmpty())
    command->fName = (*localizedNames)[size_t(number) - 1];
  return command;
}

void VQ7LanguageCommand::_MakeForms() const {
  // Commands are shared by every thread: one makes the forms, the others wait for them.
  static std::mutex sMutex;
  std::lock_guard lock(sMutex);
  if (fComplete.load(std::memory_order_relaxed)) return;
  if (fFromLine) {
    vkit::VString name;
    VMakeSYNT::CompilePrototype(fLine, fPrototype, name, nullptr);
    // The result type and parameter syntax as written.
    vkit::VString line = fLine;
    if (vkit::VIndex comment = line.FindRaw(vkit::VString("//")); comment > 0) line.Truncate(comment - 1);
    line.Truncate(kMaxLine);
    line.TrimeSpaces();
    vkit::VIndex arrow = line.FindRaw(vkit::VString("<=="));
    vkit::VIndex colon = line.FindUniChar(u':');
    if (arrow > 0 && (colon == 0 || arrow < colon)) {
      fResultType = Trimmed(line.GetSubString(1, arrow - 1)).ToUTF8();
      line.Remove(1, arrow + 2);
      colon = line.FindUniChar(u':');
    }
    if (colon > 0) {
      vkit::VString rest = line.GetSubString(colon + 1, line.GetLength() - colon);
      if (vkit::VIndex next = rest.FindUniChar(u':'); next > 0)
        fSyntax = Trimmed(rest.GetSubString(next + 1, rest.GetLength() - next)).ToUTF8();
    }
  }
  fComplete.store(true, std::memory_order_release);
}

const std::vector<uint8_t>& VQ7LanguageCommand::GetGrammar() const {
  std::call_once(fGrammarOnce, [this] {
    if (fFromLine) VMakeGRAM::CompilePrototype(fLine, fGrammar);
  });
  return fGrammar;
}

VQ7LanguageCommand* VQ7LanguageCommand::GetUndefined() {
  static VQ7LanguageCommand* sUndefined = new VQ7LanguageCommand(0, kCommandUndefined, nullptr);
  return sUndefined;
}

}  // namespace q7
