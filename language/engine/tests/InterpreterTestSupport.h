// A services double standing for the language context's command table, methods and
// error method, and a fixture running methods built from token lines (TokenLines.h).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TokenLines.h"
#include "language/engine/catalogue/VMakeSYNT.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/interpreter/Interpreter.h"
#include "language/engine/context/RuntimeLink.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"

namespace q7::test {

// Commands of the double: 1 appends its arguments' texts to a log; 2 returns the sum of
// its arguments; 3 returns a new empty collection; 4 a new empty object; 5 raises error
// 99; 6 returns its first argument; 8 returns null.
inline std::string Format(const champvar& v) {
  char buf[64];
  switch (v.GetKind()) {
    case kCV_Undefined: return "<undefined>";
    case kCV_Long: case kCV_Time: return std::to_string(v.GetLong());
    case kCV_Long8: return std::to_string(v.GetLong8());
    case kCV_Boolean: return v.GetBool() ? "True" : "False";
    case kCV_Real: std::snprintf(buf, sizeof buf, "%.15g", v.GetReal()); return buf;
    default: break;
  }
  vkit::VString s;
  CVToString(v, s);
  return s.ToUTF8();
}

class TestServices : public IInterpreterServices {
 public:
  std::map<std::string, vkit::VRefPtr<VQ7Tokens>> fMethods;
  std::vector<std::string> fLog;
  std::vector<std::pair<sWORD, sLONG>> fErrorMethodCalls;
  bool fErrorMethod = false;
  int fPluginCalls = 0;

  // Every command of the double takes any number of values of any kind.
  const uint8_t* GetCommandPrototype(sLONG) override {
    static const std::vector<uint8_t> sAnyValues = [] {
      std::vector<uint8_t> graph;
      vkit::VString name;
      VMakeSYNT::CompilePrototype(vkit::VString("Any:0:X | {e}"), graph, name, nullptr);
      return graph;
    }();
    return sAnyValues.data();
  }

  bool ExecuteCommand(runtimeq7Link& link) override {
    auto* ctx = link.fFrame->fContext;
    switch (link.fCommand) {
      case 1: {
        std::string line;
        for (sLONG i = 0; i < link.fArgumentCount; ++i) {
          line += (i ? "," : "") + Format(*link.GetArgumentCell(i));
        }
        fLog.push_back(line);
        return true;
      }
      case 2: {
        Real sum = 0;
        for (sLONG i = 0; i < link.fArgumentCount; ++i) {
          Real r = 0;
          CVToReal(*link.GetArgumentCell(i), &r, false);
          sum += r;
        }
        if (link.fResult) {
          link.fResult->fKind = kCV_Real;
          link.fResult->SetReal(sum);
        }
        return true;
      }
      case 3:
        if (link.fResult) {
          link.fResult->fKind = kCV_Collection;
          link.fResult->SetCollection(new vkit::VJSONArray());
        }
        return true;
      case 4:
        if (link.fResult) {
          link.fResult->fKind = kCV_Object;
          link.fResult->SetObject(new vkit::VJSONObject());
        }
        return true;
      case 5:
        ctx->SetError(99);
        return true;
      case 6:
        if (link.fResult && link.fArgumentCount > 0) copycv(*link.GetArgumentCell(0), *link.fResult);
        return true;
      case 8:
        if (link.fResult) BuildEmptyCV(kCV_Null, 0, *link.fResult);
        return true;
      default: return false;
    }
  }
  vkit::VRefPtr<VQ7Tokens> FindProjectMethod(VDBLanguageContext*, const vkit::VString& name) override {
    auto it = fMethods.find(name.ToUTF8());
    return it == fMethods.end() ? vkit::VRefPtr<VQ7Tokens>() : it->second;
  }
  sWORD CallPluginCommand(VDBLanguageContext*, const vkit::VString& name, champvar*, sLONG, champvar* result) override {
    if (name.ToUTF8() != "Beep") return 21;
    ++fPluginCalls;
    if (result) result->fKind = kCV_Undefined;
    return 0;
  }
  bool PluginCommandHasResult(VDBLanguageContext*, const vkit::VString& name) override { return name.ToUTF8() != "Beep"; }
  bool IsOnErrorCallbackEnabled(VDBLanguageContext*) override { return fErrorMethod; }
  void ExecuteOnErrorCallback(VDBLanguageContext*, sWORD error, sLONG line) override {
    fErrorMethodCalls.emplace_back(error, line);
  }
};

// A language context with the services double installed, and helpers to run methods.
class InterpreterTest : public ::testing::Test {
 protected:
  InterpreterTest() : fRoot(vkit::AdoptRef(new VDBLanguageRoot(UseUnicode()))), fContext(fRoot.Get()) {
    fPrevious = SetInterpreterServices(&fServices);
  }
  ~InterpreterTest() override { SetInterpreterServices(fPrevious); }
  virtual bool UseUnicode() const { return true; }

  // Runs the lines as a method with the parameters; returns the error.
  sWORD Run(const std::vector<std::string>& lines, std::vector<champvar>* params = nullptr) {
    auto code = MakeMethod(lines);
    champvar none[1];
    none[0].fKind = kCV_Undefined;
    if (params) return ExecuteProjectMethod(&fContext, code.Get(), sLONG(params->size() - 1), params->data());
    return ExecuteProjectMethod(&fContext, code.Get(), 0, none);
  }
  // Evaluates an expression in a frame of the context (process variables visible).
  champvar Eval(const std::string& expr, sWORD* outError = nullptr) {
    FormulaHandle f = Tokenize(expr);
    calcblock frame(&fContext, 0, nullptr);
    champvar r;
    r.fKind = kCV_Undefined;
    fContext.SetError(0);
    calculLink link(&frame, f);
    const sWORD err = link.Execute(&r);
    if (outError) *outError = err;
    DisposeFormula(f);
    fContext.SetError(0);
    return r;
  }
  // The value of a process variable, as text ("<undefined>" when none).
  std::string Text(const champvar& v) { return Format(v); }
  champvar Process(const char* name) {
    uint8_t token[256];
    VStringToTokenString(vkit::VString(name), token, 256);
    champvar out;
    out.fKind = kCV_Undefined;
    if (const champvar* v = fContext.GetVariableValue(kScopeProcess, token, 0)) copycv(*v, out);
    return out;
  }
  std::string ProcessText(const char* name) {
    champvar v = Process(name);
    std::string s = Text(v);
    effcv(v);
    return s;
  }

  TestServices fServices;
  IInterpreterServices* fPrevious = nullptr;
  vkit::VRefPtr<VDBLanguageRoot> fRoot;
  VDBLanguageContext fContext;
};

}  // namespace q7::test
