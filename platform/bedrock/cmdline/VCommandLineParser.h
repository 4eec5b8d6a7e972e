// Parses a program's arguments against declared option records.
//
// Syntax: "--name value", "--name=value", "-n value", "-nvalue"; flags as "--name"
// (or "--name=true"/"--name=false"); "--" ends the options; every other argument is
// positional and goes to the catch-all. "--help" (or "-h") prints the help listing.
// Parse answers 0 when the program may go on, kHelpShown after the help listing, and
// kParseError after it has printed what was wrong.
// Marked options are accepted like the others but left out of the help listing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/bedrock/cmdline/VCommandLineOption.h"
#include "platform/bedrock/files/VFilePath.h"

namespace vkit {

class VCommandLineParser {
 public:
  static constexpr sLONG kParseError = 1;
  static constexpr sLONG kHelpShown = 2;

  VCommandLineParser() = default;
  VCommandLineParser(int argc, const char* const* argv);
  explicit VCommandLineParser(std::vector<VString> args);  // without the program name

  // Declaring options. While registration is off, declarations are ignored; while help
  // collection is off, paragraphs are ignored.
  void SetRegistrationEnabled(bool on) { fRegistering = on; }
  bool IsRegistrationEnabled() const { return fRegistering; }
  void SetHelpCollectionEnabled(bool on) { fCollectingHelp = on; }
  bool IsCollectingHelp() const { return fCollectingHelp; }

  void AddParagraph(const VString& text);
  // Binds an option to a variable; shortName ' ' for none.
  void AddOption(const VString& longName, UniChar shortName, const VString& description, bool* flag);
  void AddOption(const VString& longName, UniChar shortName, const VString& description, VString* text,
                 bool takesValue = true);
  void AddOption(const VString& longName, UniChar shortName, const VString& description, sLONG* number,
                 bool takesValue = true);
  // A file path: a relative path is taken from the current folder; a text that is no
  // valid path is refused.
  void AddOption(const VString& longName, UniChar shortName, const VString& description, VFilePath* path,
                 bool takesValue = true);
  void AddOption(const VString& longName, UniChar shortName, const VString& description,
                 std::unique_ptr<ICommandLineBinding> binding, bool takesValue = true);
  // The catch-all for positional arguments; replaces (and destroys) a previous one.
  void SetPositionalCatchAll(std::vector<VString>* values);
  void SetPositionalCatchAll(std::vector<VFilePath>* paths);
  // A text given on the command line as a full file path (see the file path option).
  static bool MakeFilePath(const VString& text, VFilePath& outPath);
  void SetPositionalCatchAll(std::function<bool(const VString&)> receiver);

  VCommandLineOption* FindOption(const VString& longName) const;
  // Sets the second flag of an option found by its long name; false when there is none.
  bool MarkOption(const VString& longName, bool marked = true);
  const std::vector<std::unique_ptr<VCommandLineOption>>& GetEntries() const { return fEntries; }

  sLONG Parse();
  // Prints a text on the standard output; errors go to the standard error.
  void Print(const VString& text) const;
  void PrintError(const VString& text) const;
  VString GetHelpText() const;

  // Where printing goes (tests capture it).
  void SetOutput(std::function<void(const std::string&, bool isError)> output) { fOutput = std::move(output); }

 private:
  VCommandLineOption* _FindShort(UniChar c) const;
  bool _Assign(VCommandLineOption* option, const VString& text);

  std::vector<VString> fArgs;
  std::vector<std::unique_ptr<VCommandLineOption>> fEntries;
  std::function<bool(const VString&)> fCatchAll;
  std::function<void(const std::string&, bool)> fOutput;
  bool fRegistering = true;
  bool fCollectingHelp = true;
};

}  // namespace vkit
