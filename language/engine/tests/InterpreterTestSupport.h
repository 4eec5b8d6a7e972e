// Builds token lines for interpreter tests from a compact source form, and a services
// double standing for the language context's command table, methods and error method.
//
// Source form: $name local, name process, <>name interprocess, $1 parameter, 12 integer,
// 1.5 real, "text", !2024-01-31! date, ?3600? time, operators + - * / < > = # & | ^ <= >=
// \ % << >> ?+ ?- ?? ^|, := ( ) ; {} array index, [[ ]] character index, [ ] subscript,
// .name member, -> pointer sign, @name project method, #N command, %name plug-in. A line
// may start with If Else End_if Case_of : End_case While End_while Repeat Until For
// End_for.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "language/code/tokens/TokenStrings.h"
#include "language/code/tokens/VQ7FormulaBuilder.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/interpreter/Interpreter.h"
#include "language/engine/interpreter/runtimeq7Link.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"

namespace q7::test {

inline champoper NameToken(uint8_t kind, const std::string& name) {
  champoper t;
  std::memset(t.fBytes, 0, 16);
  t.SetKind(kind);
  VStringToTokenString(vkit::VString(name.c_str()), t.StringAt(2), 256);
  return t;
}

inline FormulaHandle Tokenize(const std::string& src) {
  VQ7FormulaBuilder b;
  size_t i = 0;
  auto ident = [&](size_t& j) {
    size_t s = j;
    while (j < src.size() && (std::isalnum(uint8_t(src[j])) || src[j] == '_')) ++j;
    return src.substr(s, j - s);
  };
  static const std::pair<const char*, uint8_t> kKeywords[] = {
      {"End_while", fintant}, {"End_case", endcase}, {"End_for", finpour}, {"End_if", finsi},
      {"Case_of", caseof},    {"Repeat", repeter},   {"Until", jusqua},    {"While", tantque},
      {"Else", sinon},        {"For", pour},         {"If", si}};
  for (auto& [word, kind] : kKeywords) {
    if (src.rfind(word, 0) == 0) {
      b.PutKeyword(kind);
      i = std::strlen(word);
      break;
    }
  }
  if (i == 0 && !src.empty() && src[0] == ':' && (src.size() < 2 || src[1] != '=')) {
    b.PutKeyword(deuxpoint);
    i = 1;
  }
  static const std::pair<const char*, uint8_t> kOps[] = {
      {"<=", kOpLessEqual}, {">=", kOpGreaterEqual}, {"<<", kOpShiftLeft}, {">>", kOpShiftRight},
      {"?+", kOpBitSet},    {"?-", kOpBitClear},     {"??", kOpBitTest},   {"^|", kOpBitOr},
      {"+", kOpPlus},       {"-", kOpMinus},         {"*", kOpTimes},      {"/", kOpDivide},
      {"<", kOpLess},       {">", kOpGreater},       {"=", kOpEqual},      {"#", kOpNotEqual},
      {"&", kOpAnd},        {"|", kOpOr},            {"^", kOpPower},      {"\\", kOpIntDivide},
      {"%", kOpModulo}};
  while (i < src.size()) {
    const char c = src[i];
    auto at = [&](const char* s) { return src.compare(i, std::strlen(s), s) == 0; };
    if (c == ' ') { ++i; continue; }
    if (at(":=")) { b.PutKeyword(assigne); i += 2; continue; }
    if (at("->")) { b.PutKeyword(pointeur); i += 2; continue; }
    if (at("[[")) { b.PutKeyword(leftstring); i += 2; continue; }
    if (at("]]")) { b.PutKeyword(rightstring); i += 2; continue; }
    if (at("<>") && i + 2 < src.size() && std::isalpha(uint8_t(src[i + 2]))) {
      i += 2;
      b.Put(NameToken(globglobvar, ident(i)));
      continue;
    }
    switch (c) {
      case '(': b.PutKeyword(pareng); ++i; continue;
      case ')': b.PutKeyword(parend); ++i; continue;
      case ';': b.PutKeyword(virgule); ++i; continue;
      case '{': b.PutKeyword(leftbracket); ++i; continue;
      case '}': b.PutKeyword(rightbracket); ++i; continue;
      case '[': b.PutKeyword(tokenLeftSubscript); ++i; continue;
      case ']': b.PutKeyword(tokenRightSubscript); ++i; continue;
      case '.': ++i; b.Put(NameToken(tokenMember, ident(i))); continue;
      case '@': ++i; b.Put(NameToken(xproc, ident(i))); continue;
      case '"': {
        const size_t end = src.find('"', i + 1);
        b.PutConstant(vkit::VString(src.substr(i + 1, end - i - 1).c_str()));
        i = end + 1;
        continue;
      }
      case '!': {
        const size_t end = src.find('!', i + 1);
        const std::string d = src.substr(i + 1, end - i - 1);
        champoper t;
        std::memset(t.fBytes, 0, 16);
        t.SetKind(constante);
        t.fBytes[2] = kCV_Date;
        t.Set<short>(8, short(std::stoi(d.substr(0, 4))));
        t.Set<short>(6, short(std::stoi(d.substr(5, 2))));
        t.Set<short>(4, short(std::stoi(d.substr(8, 2))));
        b.Put(t);
        i = end + 1;
        continue;
      }
      case '?':
        if (i + 1 < src.size() && std::isdigit(uint8_t(src[i + 1]))) {
          const size_t end = src.find('?', i + 1);
          champoper t;
          std::memset(t.fBytes, 0, 16);
          t.SetKind(constante);
          t.fBytes[2] = kCV_Time;
          t.Set<sLONG>(4, std::stoi(src.substr(i + 1, end - i - 1)));
          b.Put(t);
          i = end + 1;
          continue;
        }
        break;
      case '#':
        if (i + 1 < src.size() && std::isdigit(uint8_t(src[i + 1]))) {
          ++i;
          b.PutCommand(sWORD(std::stoi(ident(i))));
          continue;
        }
        break;
      case '%':
        if (i + 1 < src.size() && std::isalpha(uint8_t(src[i + 1]))) {
          ++i;
          b.Put(NameToken(externq7, ident(i)));
          continue;
        }
        break;
      case '$':
        ++i;
        if (src[i] == '{') b.PutParameter(-1);
        else if (std::isdigit(uint8_t(src[i]))) b.PutParameter(sWORD(std::stoi(ident(i))));
        else b.Put(NameToken(localvar, "$" + ident(i)));
        continue;
      default: break;
    }
    if (std::isdigit(uint8_t(c))) {
      size_t j = i;
      while (j < src.size() && (std::isdigit(uint8_t(src[j])) || src[j] == '.' || src[j] == 'e')) ++j;
      const std::string n = src.substr(i, j - i);
      if (n.find_first_of(".e") != std::string::npos) {
        b.PutConstant(std::stod(n));
      } else {
        const long long v = std::stoll(n);
        champoper t;
        std::memset(t.fBytes, 0, 16);
        t.SetKind(constante);
        if (v > 2147483647LL) {
          t.fBytes[2] = kCV_Long8;
          t.Set<sLONG8>(4, v);
        } else {
          t.fBytes[2] = kCV_Long;
          t.Set<sLONG>(4, sLONG(v));
        }
        b.Put(t);
      }
      i = j;
      continue;
    }
    if (std::isalpha(uint8_t(c))) {
      b.Put(NameToken(variab, ident(i)));
      continue;
    }
    bool matched = false;
    for (auto& [text, op] : kOps) {
      if (at(text)) {
        b.PutOperation(op);
        i += std::strlen(text);
        matched = true;
        break;
      }
    }
    if (!matched) {
      ADD_FAILURE() << "cannot tokenize at: " << src.substr(i);
      break;
    }
  }
  return b.Create();
}

inline vkit::VRefPtr<VQ7Tokens> MakeMethod(const std::vector<std::string>& lines) {
  auto code = vkit::AdoptRef(VQ7Tokens::Create());
  for (const auto& l : lines) code->AddLine(Tokenize(l));
  return code;
}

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

  bool ExecuteCommand(runtimeq7Link& link) override {
    auto* ctx = link.fFrame->fContext;
    switch (link.fCommand) {
      case 1: {
        std::string line;
        for (sLONG i = 0; i < link.fArgumentCount; ++i) {
          line += (i ? "," : "") + Format(link.fArguments[i]);
        }
        fLog.push_back(line);
        return true;
      }
      case 2: {
        Real sum = 0;
        for (sLONG i = 0; i < link.fArgumentCount; ++i) {
          Real r = 0;
          CVToReal(link.fArguments[i], &r, false);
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
        if (link.fResult && link.fArgumentCount > 0) copycv(link.fArguments[0], *link.fResult);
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
