#include "platform/bedrock/cmdline/VCommandLineParser.h"

#include <unistd.h>

#include <cstdio>

namespace vkit {

namespace {

class FlagBinding : public ICommandLineBinding {
 public:
  explicit FlagBinding(bool* target) : fTarget(target) {}
  bool Assign(const VString& text) override {
    if (text.EqualToUSASCIICString("true") || text.EqualToUSASCIICString("1")) *fTarget = true;
    else if (text.EqualToUSASCIICString("false") || text.EqualToUSASCIICString("0")) *fTarget = false;
    else return false;
    return true;
  }
  bool IsFlag() const override { return true; }
  void SetFlag() override { *fTarget = true; }

 private:
  bool* fTarget;
};

class TextBinding : public ICommandLineBinding {
 public:
  explicit TextBinding(VString* target) : fTarget(target) {}
  bool Assign(const VString& text) override {
    *fTarget = text;
    return true;
  }
  const char* GetValueHint() const override { return "<text>"; }

 private:
  VString* fTarget;
};

class NumberBinding : public ICommandLineBinding {
 public:
  explicit NumberBinding(sLONG* target) : fTarget(target) {}
  bool Assign(const VString& text) override {
    VString trimmed(text);
    trimmed.TrimeSpaces();
    sLONG8 v = 0;
    if (!trimmed.GetLongValue(v) || v < INT32_MIN || v > INT32_MAX) return false;
    VString back = VString::FromLongValue(v);
    if (trimmed.GetUniChar(1) == '+') back.Insert(UniChar('+'), 1);
    if (!back.EqualToStringRaw(trimmed)) return false;  // trailing garbage
    *fTarget = sLONG(v);
    return true;
  }
  const char* GetValueHint() const override { return "<number>"; }

 private:
  sLONG* fTarget;
};

class FilePathBinding : public ICommandLineBinding {
 public:
  explicit FilePathBinding(VFilePath* target) : fTarget(target) {}
  bool Assign(const VString& text) override { return VCommandLineParser::MakeFilePath(text, *fTarget); }
  const char* GetValueHint() const override { return "<path>"; }

 private:
  VFilePath* fTarget;
};

}  // namespace

bool VCommandLineParser::MakeFilePath(const VString& text, VFilePath& outPath) {
  if (text.IsEmpty() || text.FindUniChar(0) != 0) return false;
  VFilePath path;
  if (text.GetUniChar(1) == '/') {
    path.FromFullPath(text);
  } else {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return false;
    VString folder(cwd);
    if (folder.GetUniChar(folder.GetLength()) != '/') folder += UniChar('/');
    path.FromRelativePath(VFilePath(folder), text, FPS_POSIX);
  }
  if (!path.IsValid()) return false;
  outPath = path;
  return true;
}

VCommandLineParser::VCommandLineParser(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) fArgs.emplace_back(argv[i]);
}

VCommandLineParser::VCommandLineParser(std::vector<VString> args) : fArgs(std::move(args)) {}

void VCommandLineParser::AddParagraph(const VString& text) {
  if (!fCollectingHelp) return;
  fEntries.push_back(std::make_unique<VCommandLineOption>(UniChar(' '), VString(), text, false, nullptr));
}

void VCommandLineParser::AddOption(const VString& longName, UniChar shortName, const VString& description,
                                   std::unique_ptr<ICommandLineBinding> binding, bool takesValue) {
  if (!fRegistering || longName.IsEmpty() || !binding) return;
  fEntries.push_back(
      std::make_unique<VCommandLineOption>(shortName, longName, description, takesValue, std::move(binding)));
}

void VCommandLineParser::AddOption(const VString& longName, UniChar shortName, const VString& description,
                                   bool* flag) {
  AddOption(longName, shortName, description, std::make_unique<FlagBinding>(flag), false);
}

void VCommandLineParser::AddOption(const VString& longName, UniChar shortName, const VString& description,
                                   VString* text, bool takesValue) {
  AddOption(longName, shortName, description, std::make_unique<TextBinding>(text), takesValue);
}

void VCommandLineParser::AddOption(const VString& longName, UniChar shortName, const VString& description,
                                   sLONG* number, bool takesValue) {
  AddOption(longName, shortName, description, std::make_unique<NumberBinding>(number), takesValue);
}

void VCommandLineParser::AddOption(const VString& longName, UniChar shortName, const VString& description,
                                   VFilePath* path, bool takesValue) {
  AddOption(longName, shortName, description, std::make_unique<FilePathBinding>(path), takesValue);
}

void VCommandLineParser::SetPositionalCatchAll(std::vector<VFilePath>* paths) {
  SetPositionalCatchAll([paths](const VString& text) {
    VFilePath path;
    if (!MakeFilePath(text, path)) return false;
    paths->push_back(path);
    return true;
  });
}

void VCommandLineParser::SetPositionalCatchAll(std::vector<VString>* values) {
  SetPositionalCatchAll([values](const VString& v) {
    values->push_back(v);
    return true;
  });
}

void VCommandLineParser::SetPositionalCatchAll(std::function<bool(const VString&)> receiver) {
  if (fRegistering) fCatchAll = std::move(receiver);
}

VCommandLineOption* VCommandLineParser::FindOption(const VString& longName) const {
  for (auto& e : fEntries)
    if (!e->IsParagraph() && e->GetLongName().EqualToStringRaw(longName)) return e.get();
  return nullptr;
}

bool VCommandLineParser::MarkOption(const VString& longName, bool marked) {
  VCommandLineOption* option = FindOption(longName);
  if (!option) return false;
  option->SetMarked(marked);
  return true;
}

VCommandLineOption* VCommandLineParser::_FindShort(UniChar c) const {
  if (c == ' ') return nullptr;
  for (auto& e : fEntries)
    if (!e->IsParagraph() && e->GetShortName() == c) return e.get();
  return nullptr;
}

bool VCommandLineParser::_Assign(VCommandLineOption* option, const VString& text) {
  if (option->GetBinding()->Assign(text)) return true;
  PrintError(VString("invalid value \"") + text + VString("\" for option --") + option->GetLongName() +
             VString("\n"));
  return false;
}

sLONG VCommandLineParser::Parse() {
  bool optionsEnded = false;
  for (size_t i = 0; i < fArgs.size(); ++i) {
    const VString& arg = fArgs[i];
    bool isLong = !optionsEnded && arg.GetLength() > 2 && arg.GetUniChar(1) == '-' && arg.GetUniChar(2) == '-';
    bool isShort = !optionsEnded && !isLong && arg.GetLength() >= 2 && arg.GetUniChar(1) == '-' &&
                   arg.GetUniChar(2) != '-';
    if (!optionsEnded && arg.EqualToUSASCIICString("--")) {
      optionsEnded = true;
      continue;
    }
    if (!isLong && !isShort) {
      if (!fCatchAll) {
        PrintError(VString("unexpected argument \"") + arg + VString("\"\n"));
        return kParseError;
      }
      if (!fCatchAll(arg)) {
        PrintError(VString("invalid argument \"") + arg + VString("\"\n"));
        return kParseError;
      }
      continue;
    }

    VCommandLineOption* option = nullptr;
    VString inlineValue;
    bool hasInlineValue = false;
    VString name;
    if (isLong) {
      VString body = arg.GetSubString(3, arg.GetLength() - 2);
      VIndex eq = body.FindUniChar('=');
      name = eq ? body.GetSubString(1, eq - 1) : body;
      if (eq) {
        inlineValue = body.GetSubString(eq + 1, body.GetLength() - eq);
        hasInlineValue = true;
      }
      option = FindOption(name);
      if (!option && name.EqualToUSASCIICString("help")) {
        Print(GetHelpText());
        return kHelpShown;
      }
    } else {
      name = VString(arg.GetUniChar(2));
      option = _FindShort(arg.GetUniChar(2));
      if (arg.GetLength() > 2) {
        inlineValue = arg.GetSubString(3, arg.GetLength() - 2);
        hasInlineValue = true;
      }
      if (!option && arg.GetUniChar(2) == 'h' && !hasInlineValue) {
        Print(GetHelpText());
        return kHelpShown;
      }
    }
    if (!option) {
      PrintError(VString("unknown option ") + arg + VString("\n"));
      return kParseError;
    }

    ICommandLineBinding* binding = option->GetBinding();
    if (!option->TakesValue() || binding->IsFlag()) {
      if (hasInlineValue) {
        if (!_Assign(option, inlineValue)) return kParseError;
      } else {
        binding->SetFlag();
      }
      continue;
    }
    if (!hasInlineValue) {
      if (i + 1 >= fArgs.size()) {
        PrintError(VString("missing value for option --") + option->GetLongName() + VString("\n"));
        return kParseError;
      }
      inlineValue = fArgs[++i];
    }
    if (!_Assign(option, inlineValue)) return kParseError;
  }
  return 0;
}

VString VCommandLineParser::GetHelpText() const {
  VString help;
  for (auto& e : fEntries) {
    if (e->IsParagraph()) {
      help += e->GetDescription();
      continue;
    }
    if (e->IsMarked()) continue;
    VString line("  ");
    if (e->GetShortName() != ' ') line += VString("-") + VString(e->GetShortName()) + VString(", ");
    line += VString("--") + e->GetLongName();
    if (e->TakesValue() && !e->GetBinding()->IsFlag())
      line += VString(" ") + VString(e->GetBinding()->GetValueHint());
    while (line.GetLength() < 36) line += UniChar(' ');
    help += line + VString(" ") + e->GetDescription() + VString("\n");
  }
  return help;
}

void VCommandLineParser::Print(const VString& text) const {
  if (fOutput) fOutput(text.ToUTF8(), false);
  else std::fputs(text.ToUTF8().c_str(), stdout);
}

void VCommandLineParser::PrintError(const VString& text) const {
  if (fOutput) fOutput(text.ToUTF8(), true);
  else std::fputs(text.ToUTF8().c_str(), stderr);
}

}  // namespace vkit
