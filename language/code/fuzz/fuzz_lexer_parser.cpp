// Feeds arbitrary bytes as a method text through the parser and back to text. The first
// byte chooses the reading: UTF-8 text, or raw UTF-16 units (which reach the embedded
// markers and every control character); and object syntax on or off. Tokenizing must
// never crash, loop or read past the end; every line must be a well-formed token area;
// code written back and read again must settle (when the mode asks); and the
// services on a parsed line must hold their spans within the normalised text.
#include <cstring>
#include <map>
#include <string>

#include "language/code/parser/CParser.h"
#include "language/code/parser/MethodText.h"
#include "language/code/tokens/ICodeStructure.h"
#include "language/code/tokens/ICodeSymbols.h"
#include "language/code/tokens/ILanguageCatalogue.h"
#include "language/values/text/VConverterData.h"
#include "platform/bedrock/kernel/VRefPtr.h"

using namespace q7;

namespace {

void _Check(bool condition) {
  if (!condition) __builtin_trap();
}

class Catalogue : public ILanguageCatalogue {
 public:
  Catalogue() {
    fCommands = {{1, u"Sum"}, {15, u"Abs"}, {33, u"Current date"}, {41, u"ALERT"}, {948, u"Begin SQL"},
                 {949, u"End SQL"}};
    fKeywords = {{si, u"If"},        {sinon, u"Else"},  {finsi, u"End if"},      {tantque, u"While"},
                 {fintant, u"End while"}, {caseof, u"Case of"}, {deuxpoint, u":"}, {endcase, u"End case"},
                 {pour, u"For"},     {finpour, u"End for"}, {repeter, u"Repeat"}, {jusqua, u"Until"}};
  }
  bool IsInternational() const override { return true; }
  void GetCommandName(vkit::sLONG command, vkit::VString& out) const override {
    auto found = fCommands.find(command);
    out = found == fCommands.end() ? vkit::VString() : vkit::VString(found->second);
  }
  void GetKeyword(uint8_t kind, vkit::VString& out) const override {
    auto found = fKeywords.find(kind);
    out = found == fKeywords.end() ? vkit::VString() : vkit::VString(found->second);
  }
  vkit::sLONG GetCommandCount() const override { return 1000; }
  vkit::sLONG FindCommandByName(const vkit::VString& name) const override {
    for (auto& [n, text] : fCommands)
      if (vkit::VString(text).EqualToString(name)) return n;
    return 0;
  }
  bool FindKeyword(const vkit::VString& text, uint8_t* outToken) const override {
    for (auto& [kind, keyword] : fKeywords)
      if (vkit::VString(keyword).EqualToString(text)) {
        *outToken = kind;
        return true;
      }
    return false;
  }
  std::map<vkit::sLONG, std::u16string> fCommands;
  std::map<uint8_t, std::u16string> fKeywords;
};

class Symbols : public ICodeSymbols {
 public:
  void GetConstantName(vkit::sWORD, vkit::sWORD, vkit::VString& out) const override { out.Clear(); }
  void GetPluginCommandName(vkit::sWORD, vkit::sWORD, vkit::VString& out) const override { out.Clear(); }
  bool WithDotSyntax() const override { return fDots; }
  bool FindProjectMethod(const vkit::VString& name, MethodInfo& outInfo) const override {
    if (!name.EqualToString(vkit::VString("MyMethod"))) return false;
    outInfo.fName = "MyMethod";
    return true;
  }
  bool IsCompleteSQLStatement(const vkit::VString& text) const override { return text.FindUniChar(u';') > 0; }
  bool fDots = false;
};

std::u16string _TextOf(const VQ7Tokens& code) {
  vkit::VString text;
  code.GetText(nullptr, text);
  return text.Std();
}

void _CheckLines(const VQ7Tokens& code) {
  for (sLONG i = 1; i <= code.GetCount(); ++i) {
    const FormulaHandle line = code.GetLine(i);
    _Check(line != nullptr);
    _Check(IsWellFormedTokenArea(GetFormulaBytes(line) + kFormulaHeaderSize, GetFormulaLength(line)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool sSetUp = [] {
    std::string dir = Q7_LANGUAGE_SUPPORT_DIR;
    VConverterData::SetResourcesFolder(dir.substr(0, dir.rfind('/')));
    static Catalogue sCatalogue;
    SetLanguageCatalogue(&sCatalogue);
    return true;
  }();
  (void)sSetUp;
  if (size == 0 || size > 8192) return 0;
  const uint8_t mode = data[0];
  ++data, --size;
  vkit::VString text;
  if (mode & 1) {
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    text = vkit::VString(std::move(units));
  } else {
    text.FromUTF8(std::string_view(reinterpret_cast<const char*>(data), size));
  }
  static Symbols sSymbols;
  sSymbols.fDots = (mode & 2) != 0;

  vkit::VRefPtr<VQ7Tokens> code = vkit::AdoptRef(CreateTokensFromText(&sSymbols, nullptr, false, nullptr, text));
  _Check(code.Get() != nullptr);
  _CheckLines(*code);
  // Written back and read again, code settles: the second writing is read back to code
  // that writes the same text. (The first writing may still change: names typed side by
  // side, markers and the like are not kept by writing.)
  const std::u16string written = _TextOf(*code);
  vkit::VRefPtr<VQ7Tokens> again =
      vkit::AdoptRef(CreateTokensFromText(&sSymbols, nullptr, false, nullptr, vkit::VString(written)));
  _Check(again.Get() != nullptr);
  _CheckLines(*again);
  if (mode & 4) {
    const std::u16string settled = _TextOf(*again);
    vkit::VRefPtr<VQ7Tokens> third =
        vkit::AdoptRef(CreateTokensFromText(&sSymbols, nullptr, false, nullptr, vkit::VString(settled)));
    _Check(third.Get() != nullptr);
    _Check(_TextOf(*third) == settled);
  }

  // The services over one parsed line.
  CParser parser(false, &sSymbols, false, nullptr, (mode & 8) ? CLex::kObjectSyntaxOn : CLex::kObjectSyntaxOff);
  parser.Parse(nullptr, text);
  const vkit::VIndex length = parser.GetNormalizedText().GetLength();
  for (const CToken& t : parser.GetTokenArray()) _Check(t.fStart >= 0 && t.fStart <= t.fEnd && t.fEnd <= length);
  vkit::VString out;
  parser.CheckLineError(&out, 32767, nullptr, false);
  parser.SwapAssignment(out);
  parser.Retokenise(out, true, true);
  parser.ValidIdentifier(text.View());
  parser.GetTokenByPos(length / 2, true);
  return 0;
}
