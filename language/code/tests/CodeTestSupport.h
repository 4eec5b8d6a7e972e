// Shared pieces of the method code tests: an owning formula holder, token builders, the
// generated code-page tables, and fakes of the catalogue and the structure.
#pragma once

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "language/code/tokens/ICodeStructure.h"
#include "language/code/tokens/ICodeSymbols.h"
#include "language/code/tokens/ILanguageCatalogue.h"
#include "language/code/tokens/TokenFormula.h"
#include "language/code/tokens/TokenStrings.h"
#include "language/code/tokens/VQ7FormulaBuilder.h"
#include "language/values/text/LegacyScript.h"
#include "language/values/text/VConverterData.h"

namespace q7test {

using namespace q7;

// The test structure's table: a name and its fields (an empty name is a deleted field).
// The code layer holds tables as opaque VDBQ7TableProxy pointers; the fake structure
// hands these out for its own tables (the real proxy class is linked into the tests too,
// so the fake must not take its name).
struct TestTable {
  std::u16string fName;
  std::vector<std::u16string> fFields;
};
inline const TestTable* AsTestTable(const VDBQ7TableProxy* table) { return reinterpret_cast<const TestTable*>(table); }
inline const VDBQ7TableProxy* AsProxy(const TestTable* table) { return reinterpret_cast<const VDBQ7TableProxy*>(table); }

inline void UseGeneratedTables() {
  std::string dir = Q7_LANGUAGE_SUPPORT_DIR;
  VConverterData::SetResourcesFolder(dir.substr(0, dir.rfind('/')));
}

// Owns a formula for the length of a test.
class Formula {
 public:
  explicit Formula(FormulaHandle f = nullptr) : fFormula(f) {}
  Formula(const Formula&) = delete;
  Formula& operator=(const Formula&) = delete;
  ~Formula() { DisposeFormula(fFormula); }
  FormulaHandle Get() const { return fFormula; }
  FormulaHandle Release() {
    FormulaHandle f = fFormula;
    fFormula = nullptr;
    return f;
  }
  // The token area's bytes.
  std::vector<uint8_t> Tokens() const {
    const uint8_t* b = GetFormulaBytes(fFormula) + kFormulaHeaderSize;
    return std::vector<uint8_t>(b, b + GetFormulaLength(fFormula));
  }

 private:
  FormulaHandle fFormula;
};

inline champoper StringToken(uint8_t kind, const char* utf8, int offset = 2) {
  champoper t;
  std::memset(t.fBytes, 0, sizeof t.fBytes);
  t.SetKind(kind);
  VStringToTokenString(vkit::VString(utf8), t.StringAt(offset), 256);
  return t;
}
inline champoper Token(uint8_t kind) {
  champoper t;
  std::memset(t.fBytes, 0, sizeof t.fBytes);
  t.SetKind(kind);
  return t;
}
// A token in reference form: a 5-byte string 0x02, then two numbers.
inline champoper ReferenceToken(uint8_t kind, sWORD first, sWORD second) {
  champoper t = Token(kind);
  t.fBytes[2] = 5;
  t.fBytes[3] = 2;
  t.Set(4, first);
  t.Set(6, second);
  return t;
}
inline champoper ConstantToken(uint8_t subtype) {
  champoper t = Token(constante);
  t.fBytes[2] = subtype;
  return t;
}

class FakeCatalogue : public ILanguageCatalogue {
 public:
  bool IsInternational() const override { return fInternational; }
  void GetCommandName(vkit::sLONG command, vkit::VString& outName) const override {
    auto found = fCommands.find(command);
    outName = found == fCommands.end() ? vkit::VString() : vkit::VString(found->second);
  }
  void GetKeyword(uint8_t kind, vkit::VString& outText) const override {
    auto found = fKeywords.find(kind);
    outText = found == fKeywords.end() ? vkit::VString() : vkit::VString(found->second);
  }
  vkit::sLONG GetCommandCount() const override { return fCommands.empty() ? 0 : fCommands.rbegin()->first; }
  vkit::sLONG FindCommandByName(const vkit::VString& name) const override {
    for (auto& [number, text] : fCommands)
      if (vkit::VString(text).EqualToString(name)) return number;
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
  void GetCommandPrototypeHelp(vkit::sLONG command, vkit::VString& outText) const override {
    auto found = fCommands.find(command);
    outText.Clear();
    if (found != fCommands.end()) outText = vkit::VString(found->second + u"(proto)");
  }
  void FindAllCommand(const vkit::VString& pattern, bool only949, std::vector<vkit::VString>& out,
                      bool all) const override {
    for (auto& [number, text] : fCommands) {
      if (only949 && number != 949) continue;
      if (vkit::VString(text).EqualToString_Like(pattern)) out.push_back(vkit::VString(text));
      if (!all && out.size() > 2) return;
    }
  }
  void FindAllKeywords(const vkit::VString& pattern, std::vector<vkit::VString>& out, bool all) const override {
    for (auto& [kind, text] : fKeywords) {
      if (vkit::VString(text).EqualToString_Like(pattern)) out.push_back(vkit::VString(text));
      if (!all && out.size() > 2) return;
    }
  }
  // Smart constants by (command, parameter); "prev" entries answer after a constant.
  void GetCommandConstants(vkit::sLONG command, vkit::sLONG parameter, vkit::sLONG previousTheme,
                           vkit::sLONG previousConstant, vkit::VString& outList) const override {
    auto found = fConstants.find({command, parameter});
    outList = found == fConstants.end() ? vkit::VString() : vkit::VString(found->second);
    if (previousTheme) outList.AppendCString("prev|");
  }
  bool GetCommandPrototypeStart(vkit::sLONG command, vkit::sLONG* outCount, vkit::sLONG* outFirstType,
                                vkit::sLONG* outFirstValue) const override {
    auto found = fPrototypes.find(command);
    if (found == fPrototypes.end()) return false;
    *outCount = found->second[0];
    *outFirstType = found->second[1];
    *outFirstValue = found->second[2];
    return true;
  }
  std::map<std::pair<vkit::sLONG, vkit::sLONG>, std::u16string> fConstants;
  std::map<vkit::sLONG, std::array<vkit::sLONG, 3>> fPrototypes;
  bool fInternational = true;
  std::map<vkit::sLONG, std::u16string> fCommands;
  std::map<uint8_t, std::u16string> fKeywords;
};

class FakeStructure : public ICodeStructure {
 public:
  const VDBQ7TableProxy* GetCritHandle(sLONG table) const override {
    auto found = fTables.find(table);
    return found == fTables.end() ? nullptr : AsProxy(&found->second);
  }
  sLONG GetLastTableNo() const override { return fTables.empty() ? 0 : fTables.rbegin()->first; }
  sWORD GetFieldCount(const VDBQ7TableProxy* table) const override { return sWORD(AsTestTable(table)->fFields.size()); }
  bool HasField(const VDBQ7TableProxy* table, sWORD field) const override {
    return field >= 1 && size_t(field) <= AsTestTable(table)->fFields.size() && !AsTestTable(table)->fFields[size_t(field) - 1].empty();
  }
  bool GetFieldFromCy(const VDBQ7TableProxy* defaultTable, const champoper& token, const VDBQ7TableProxy** outTable,
                      sWORD* outField) const override {
    const sWORD tableNo = token.Get<sWORD>(4);
    *outTable = tableNo == 0 ? defaultTable : GetCritHandle(tableNo);
    *outField = token.Get<sWORD>(2);
    return *outTable != nullptr && token.Get<sWORD>(6) == 0;
  }
  void GetFieldName(const VDBQ7TableProxy* table, sWORD field, bool, vkit::VString& outName) const override {
    outName = vkit::VString(AsTestTable(table)->fFields[size_t(field) - 1]);
  }
  void GetDecoratedFieldName(const VDBQ7TableProxy* table, sWORD field, bool virtualNames,
                             vkit::VString& outName) const override {
    GetDecoratedTableName(table, virtualNames, outName);
    outName.AppendString(vkit::VString(AsTestTable(table)->fFields[size_t(field) - 1]));
  }
  void GetDecoratedTableName(const VDBQ7TableProxy* table, bool virtualNames, vkit::VString& outName) const override {
    outName = vkit::VString(std::u16string(u"[") + (virtualNames ? u"V_" : u"") + AsTestTable(table)->fName + u"]");
  }
  bool HasDataClass(const vkit::VString& name) const override { return name.Std() == table3Name; }
  sLONG FindTableNoByName(const vkit::VString& name, bool) const override {
    for (auto& [number, table] : fTables)
      if (vkit::VString(table.fName).EqualToString(name)) return number;
    return 0;
  }
  sWORD FindFieldNoByName(const VDBQ7TableProxy* table, const vkit::VString& name, bool) const override {
    for (size_t i = 0; i < AsTestTable(table)->fFields.size(); ++i)
      if (!AsTestTable(table)->fFields[i].empty() && vkit::VString(AsTestTable(table)->fFields[i]).EqualToString(name)) return sWORD(i + 1);
    return 0;
  }
  sLONG GetTableNo(const VDBQ7TableProxy* table) const override {
    for (auto& [number, t] : fTables)
      if (AsProxy(&t) == table) return number;
    return 0;
  }
  const VDBQ7TableProxy* GetSubtable(const VDBQ7TableProxy* table, sWORD field) const override {
    auto found = fSubtables.find({GetTableNo(table), field});
    return found == fSubtables.end() ? nullptr : GetCritHandle(found->second);
  }
  // (table, field) -> the subtable's table number.
  std::map<std::pair<sLONG, sWORD>, sLONG> fSubtables;

  std::map<sLONG, TestTable> fTables;
  std::u16string table3Name = u"Invoices";
};

class FakeSymbols : public ICodeSymbols {
 public:
  // Plug-in commands: global number n is fPluginCommands[n - 1] = {name, plug-in, index}.
  struct PluginCommand {
    std::u16string fName;
    vkit::sWORD fPlugin;
    vkit::sWORD fIndex;
  };
  void GetConstantName(vkit::sWORD list, vkit::sWORD index, vkit::VString& outName) const override {
    outName = vkit::VString(list == 3 && index == 4 ? "Is longint" : "");
  }
  void GetPluginCommandName(vkit::sWORD plugin, vkit::sWORD command, vkit::VString& outName) const override {
    outName = vkit::VString(plugin == 1 && command == 2 ? "PLUG CALL" : "");
    for (const PluginCommand& c : fPluginCommands)
      if (c.fPlugin == plugin && c.fIndex == command) outName = vkit::VString(c.fName);
  }
  bool WithDotSyntax() const override { return fDotSyntax; }
  void GetProjectMethodNames(bool visibleOnly, std::vector<vkit::VString>& outNames) const override {
    for (const MethodInfo& m : fMethods)
      if (m.fVisible || !visibleOnly) outNames.push_back(m.fName);
  }
  bool FindProjectMethod(const vkit::VString& name, MethodInfo& outInfo) const override {
    for (const MethodInfo& m : fMethods)
      if (m.fName.EqualToString(name)) {
        outInfo = m;
        return true;
      }
    return false;
  }
  vkit::sLONG GetPluginCommandCount() const override { return vkit::sLONG(fPluginCommands.size()); }
  vkit::sLONG FindPluginCommandByName(const vkit::VString& name) const override {
    for (size_t i = 0; i < fPluginCommands.size(); ++i)
      if (vkit::VString(fPluginCommands[i].fName).EqualToString(name)) return vkit::sLONG(i + 1);
    return 0;
  }
  void GetPluginCommandNameByNumber(vkit::sLONG command, vkit::VString& outName) const override {
    outName.Clear();
    if (command >= 1 && size_t(command) <= fPluginCommands.size())
      outName = vkit::VString(fPluginCommands[size_t(command) - 1].fName);
  }
  bool GetPluginCommandReference(vkit::sLONG command, vkit::sWORD* outPlugin, vkit::sWORD* outIndex) const override {
    if (command < 1 || size_t(command) > fPluginCommands.size()) return false;
    *outPlugin = fPluginCommands[size_t(command) - 1].fPlugin;
    *outIndex = fPluginCommands[size_t(command) - 1].fIndex;
    return true;
  }
  vkit::sLONG GetPluginCommandNumber(vkit::sWORD plugin, vkit::sWORD index) const override {
    for (size_t i = 0; i < fPluginCommands.size(); ++i)
      if (fPluginCommands[i].fPlugin == plugin && fPluginCommands[i].fIndex == index) return vkit::sLONG(i + 1);
    return 0;
  }
  // A stand-in of the SQL server's answer: a statement is complete once it ends with ";".
  bool IsCompleteSQLStatement(const vkit::VString& text) const override {
    vkit::VString trimmed = text;
    trimmed.TrimeTrailingSpaces();
    return !trimmed.IsEmpty() && trimmed[trimmed.GetLength() - 1] == u';';
  }
  bool fDotSyntax = false;
  std::vector<MethodInfo> fMethods;
  std::vector<PluginCommand> fPluginCommands;
};

// Installs a name source for one scope.
template <class T, void (*Set)(T*)>
class StInstall {
 public:
  explicit StInstall(T* source) { Set(source); }
  ~StInstall() { Set(nullptr); }
};
using StCatalogue = StInstall<ILanguageCatalogue, SetLanguageCatalogue>;
using StStructure = StInstall<ICodeStructure, SetCodeStructure>;
using StSymbols = StInstall<ICodeSymbols, SetCodeSymbols>;

}  // namespace q7test
