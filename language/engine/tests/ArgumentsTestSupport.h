// A call record filled by hand for the argument tests: value cells (read-only or
// writable) and operand tokens (variables, fields, parameters, operator symbols) in a
// frame of a Unicode language context, with the task's errors collected.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "database/VQ7Database.h"
#include "language/code/tokens/TokenKinds.h"
#include "language/engine/context/RuntimeLink.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/engine/interpreter/Interpreter.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/arrays/VarDef.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/variables/TokenNames.h"
#include "platform/bedrock/errors/VErrorContext.h"

namespace q7::test {

inline champvar Long(sLONG v) {
  champvar c;
  BuildEmptyCV(kCV_Long, 0, c);
  c.SetLong(v);
  return c;
}
inline champvar RealCell(Real v) {
  champvar c;
  BuildEmptyCV(kCV_Real, 0, c);
  c.SetReal(v);
  return c;
}
inline champvar Bool(bool v) {
  champvar c;
  BuildEmptyCV(kCV_Boolean, 0, c);
  c.SetBool(v);
  return c;
}
inline champvar Text(const char* utf8) {
  champvar c;
  VStringToCV(vkit::VString(utf8), c);
  return c;
}
inline champvar Undefined() {
  champvar c;
  c.fKind = kCV_Undefined;
  c.fFlag = 0;
  return c;
}
inline std::string TextOf(const champvar& c) {
  vkit::VString s;
  CVToString(c, s);
  return s.ToUTF8();
}

// Runtime tokens.
inline champoper_runtime VariableToken(uint8_t scope, const char* name, sLONG index = -1) {
  champoper_runtime t;
  t.fBytes[0] = kTokenRuntimeVariable;
  VStringToTokenName(vkit::VString(name), t.fBytes + 2, 32);
  StorePacked<int32_t>(t.fBytes + 34, index);
  t.fBytes[38] = scope;
  return t;
}
inline champoper_runtime FieldToken(sWORD table, sWORD field, std::vector<sWORD> path = {}) {
  champoper_runtime t;
  t.fBytes[0] = xcritere;
  StorePacked<sWORD>(t.fBytes + 2, field);
  StorePacked<sWORD>(t.fBytes + 4, table);
  StorePacked<sWORD>(t.fBytes + 6, sWORD(path.size()));
  for (size_t i = 0; i < path.size(); ++i) StorePacked<sWORD>(t.fBytes + 8 + 2 * i, path[i]);
  return t;
}
inline champoper_runtime ParameterToken(sWORD n) {
  champoper_runtime t;
  t.fBytes[0] = parametre;
  StorePacked<sWORD>(t.fBytes + 2, n);
  return t;
}
// Operator symbols: 3 "*", 4 "<", 5 ">".
inline champoper_runtime SymbolToken(uint8_t code) {
  champoper_runtime t;
  t.fBytes[0] = operation;
  t.fBytes[2] = code;
  return t;
}

// One call: its entries point into stable storage.
class Call {
 public:
  explicit Call(calcblock* frame, sLONG command = 1) {
    fResult = Undefined();
    fLink.fFrame = frame;
    fLink.fContext = frame ? frame->fContext : nullptr;
    fLink.fResult = &fResult;
    fLink.fCommand = command;
  }
  ~Call() {
    for (champvar& c : fCells) effcv(c);
    effcv(fResult);
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  // The call takes the cell's contents.
  Call& Value(champvar cell, bool writable = false) {
    fCells.push_back(cell);
    auto* entry = reinterpret_cast<uint8_t*>(&fCells.back());
    entry[1] = writable ? kArgumentWritable : kArgumentValue;
    return _Add(entry);
  }
  Call& Operand(const champoper_runtime& token) {
    fTokens.push_back(token);
    fTokens.back().fBytes[1] = kArgumentOperand;
    return _Add(fTokens.back().fBytes);
  }
  // The three entries of a formula argument: the token list (borrowed), the position.
  Call& Formula(FormulaHandle tokens, uint16_t position) {
    _Add(reinterpret_cast<uint8_t*>(tokens));
    _Add(reinterpret_cast<uint8_t*>(uintptr_t(position)));
    return _Add(nullptr);
  }
  runtimeq7Link* operator->() { return &fLink; }
  runtimeq7Link* Get() { return &fLink; }
  champvar& Cell(size_t i) { return fCells[i]; }
  champvar& Result() { return fResult; }

 private:
  Call& _Add(uint8_t* entry) {
    fEntries.push_back(entry);
    fLink.fArguments = fEntries.data();
    fLink.fArgumentCount = sLONG(fEntries.size());
    return *this;
  }
  std::deque<champvar> fCells;
  std::deque<champoper_runtime> fTokens;
  std::vector<ArgumentEntry> fEntries;
  champvar fResult;
  runtimeq7Link fLink;
};

// A Unicode language context with a frame of two parameters and the task's errors.
class ArgumentTest : public ::testing::Test {
 protected:
  ArgumentTest() : fRoot(vkit::AdoptRef(new VDBLanguageRoot(true))), fContext(fRoot.Get()) {
    fParams[0] = Undefined();
    fParams[1] = Long(5);
    fParams[2] = Undefined();
  }
  ~ArgumentTest() override {
    for (champvar& c : fParams) effcv(c);
  }

  // The language number of the last error raised since the previous call, 0 for none.
  sWORD TakeError() {
    const sWORD n = fErrors.GetLastError() ? GetErrorQ7Number(fErrors.GetLastError()) : 0;
    fErrors.Flush();
    return n;
  }
  void SetProcessVariable(const char* name, champvar value) {
    uint8_t token[256];
    VStringToTokenName(vkit::VString(name), token);
    fContext.SetVariable(kScopeProcess, token, 0, value, kAssignHandOver | kAssignConvert);
  }
  const champvar* ProcessVariable(const char* name) {
    uint8_t token[256];
    VStringToTokenName(vkit::VString(name), token);
    return fContext.GetVariableValue(kScopeProcess, token, 0);
  }

  vkit::StErrorContextInstaller fErrors{false, true};
  vkit::VRefPtr<VDBLanguageRoot> fRoot;
  VDBLanguageContext fContext;
  champvar fParams[3];
  calcblock fFrame{&fContext, 2, fParams};
};

// A database with a structure folder and the kinds the command guards ask about.
class FolderDatabase : public FakeDatabase, public VQ7Database {
 public:
  vkit::VFilePath fFolder;
  bool fComponent = false, fUnrestricted = false, fRemote = false;
  VQ7Database* GetQ7Database() const override { return const_cast<FolderDatabase*>(this); }
  void GetName(vkit::VString& out, bool) const override { out = "Test"; }
  bool LocalizeStrSharpCode(vkit::sWORD, vkit::sWORD, vkit::VString&) const override { return false; }
  void ReloadParam() override {}
  bool GetStructureFolder(vkit::VFilePath& out) const override {
    out = fFolder;
    return fFolder.IsFolder();
  }
  bool IsComponent() const override { return fComponent; }
  bool IsUnrestrictedAccessToHostFromCommands() const override { return fUnrestricted; }
  bool IsRemote() const override { return fRemote; }

  // Forms by table and name; refused IDs; names described in JSON.
  std::map<std::pair<vkit::sWORD, std::string>, vkit::sLONG> fForms;
  std::set<vkit::sLONG> fRefused;
  std::set<std::string> fJSONForms;
  vkit::sLONG GetFormIDFromName(vkit::sWORD table, const vkit::VString& name) const override {
    auto it = fForms.find({table, name.ToUTF8()});
    return it == fForms.end() ? 0 : it->second;
  }
  bool IsFormAllowed(vkit::sWORD, vkit::sLONG id) const override { return !fRefused.count(id); }
  bool HasJSONForm(vkit::sWORD, const vkit::VString& name) const override { return fJSONForms.count(name.ToUTF8()); }
};

// The argument fixture over a context of that database.
class DatabaseArgumentTest : public ::testing::Test {
 protected:
  DatabaseArgumentTest()
      : fDatabase(vkit::AdoptRef(new FolderDatabase)),
        fRoot(vkit::AdoptRef(new VDBLanguageRoot(fDatabase.Get(), nullptr, true))),
        fContext(fRoot.Get()) {}
  sWORD TakeError() {
    const sWORD n = fErrors.GetLastError() ? GetErrorQ7Number(fErrors.GetLastError()) : 0;
    fErrors.Flush();
    fContext.SetError(0);
    return n;
  }
  vkit::VErrorBase* LastError() { return fErrors.GetContext()->GetLastError(); }
  std::string Document() {
    uint8_t token[256];
    VStringToTokenName(vkit::VString("Document"), token);
    const champvar* v = fContext.GetVariableValue(kScopeProcess, token, 0);
    return v ? TextOf(*v) : "<none>";
  }

  vkit::StErrorContextInstaller fErrors{false, true};
  vkit::VRefPtr<FolderDatabase> fDatabase;
  vkit::VRefPtr<VDBLanguageRoot> fRoot;
  VDBLanguageContext fContext;
  calcblock fFrame{&fContext, 0, nullptr};
};

}  // namespace q7::test
