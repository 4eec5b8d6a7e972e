// Method files are read by the language's own line parser, for a database whose symbols
// are the project methods given to the runner (with object notation on) and the command
// catalogue loaded from the resources folder.
#include "tools/methodrun/MethodText.h"

#include <vector>

#include "language/code/naming/MethodTextForm.h"
#include "language/code/parser/CParser.h"
#include "language/code/parser/MethodText.h"
#include "language/code/tokens/ICodeSymbols.h"
#include "language/code/tokens/TokenFormula.h"
#include "language/code/tokens/TokenKinds.h"
#include "language/code/tokens/VQ7TokenIterator.h"
#include "language/engine/catalogue/VLegacyLanguage.h"

namespace q7::methodrun {

namespace {

// The runner's database as the parser sees it: project methods by name, no constants
// beyond the catalogue's, no plug-ins.
class VMethodFileSymbols : public ICodeSymbols {
 public:
  explicit VMethodFileSymbols(const std::set<std::string>& names) {
    for (const std::string& n : names) fNames.emplace_back(n.c_str());
  }
  void GetConstantName(sWORD, sWORD, vkit::VString& outName) const override { outName.Clear(); }
  void GetPluginCommandName(sWORD, sWORD, vkit::VString& outName) const override { outName.Clear(); }
  bool WithDotSyntax() const override { return true; }
  bool FindProjectMethod(const vkit::VString& name, MethodInfo& outInfo) const override {
    for (const vkit::VString& n : fNames) {
      if (n.EqualToString(name)) {
        outInfo.fName = n;
        return true;
      }
    }
    return false;
  }
  void GetProjectMethodNames(bool, std::vector<vkit::VString>& outNames) const override { outNames = fNames; }

 private:
  std::vector<vkit::VString> fNames;
};


// A line whose tokens filled its formula: the parser kept the rest as unread text.
bool FilledItsFormula(FormulaHandle line) {
  constexpr int kLargestToken = 2 + 2 + 256 + 2;
  return GetFormulaLength(line) >= kMaxTokenAreaLength - 2 * kLargestToken;
}

// A line as messages quote it: long lines are cut, so that a message stays one line.
std::string Quoted(const vkit::VString& line) {
  constexpr vkit::VIndex kShown = 60;
  if (line.GetLength() <= kShown) return " \"" + line.ToUTF8() + "\"";
  const bool splitsPair = line[kShown - 1] >= 0xD800 && line[kShown - 1] < 0xDC00;
  return " \"" + line.GetSubString(1, splitsPair ? kShown - 1 : kShown).ToUTF8() + "...\" (" +
         std::to_string(line.GetLength()) + " characters)";
}

}  // namespace

bool HasUnreadableToken(FormulaHandle line) {
  for (VQ7TokenIterator it(line); it.IsValid(); ++it) {
    if (it.GetToken().GetKind() == errchar) return true;
  }
  return false;
}

vkit::VRefPtr<VQ7Tokens> ConvertMethodText(const vkit::VString& text, const std::set<std::string>& methodNames,
                                           std::string& outError) {
  const VMethodFileSymbols symbols(methodNames);
  // Method files end their lines as text files do; the parser reads carriage returns.
  vkit::VString source = text;
  ToCarriageReturns(source);
  vkit::VRefPtr<VQ7Tokens> code =
      vkit::AdoptRef(CreateTokensFromText(&symbols, VLegacyLanguage::Get(), false, nullptr, source));
  if (!code) {
    outError = "out of memory";
    return {};
  }
  // Text the parser could not read is kept in error tokens, which would fail only when
  // the line runs: the runner refuses the file instead, naming the line.
  std::vector<vkit::VString> lines;
  source.GetSubStrings(u'\r', lines, true, false);
  for (sLONG n = 1; n <= code->GetCount(); ++n) {
    FormulaHandle line = code->GetLine(n);
    if (HasUnreadableToken(line)) {
      outError = "line " + std::to_string(n) +
                 (FilledItsFormula(line) ? ": too long to read as one line of code" : ": cannot read");
      if (size_t(n) <= lines.size()) outError += Quoted(lines[size_t(n) - 1]);
      return {};
    }
  }
  // Lines that read but do not balance (brackets, block keywords out of place) are refused
  // too, with the line check's message, rather than run as far as they happen to go.
  CParser parser(true, &symbols, false, VLegacyLanguage::Get(), CLex::kObjectSyntaxOfDatabase);
  for (size_t i = 0; i < lines.size(); ++i) {
    parser.Parse(nullptr, lines[i]);
    vkit::VString message;
    bool flag = false;
    if (parser.CheckLineError(&message, -1, &flag, false) && !message.IsEmpty()) {
      outError = "line " + std::to_string(i + 1) + ": " + message.ToUTF8() + Quoted(lines[i]);
      return {};
    }
  }
  return code;
}

}  // namespace q7::methodrun
