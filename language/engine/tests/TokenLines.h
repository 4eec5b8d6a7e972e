// Token lines from a compact source form, for interpreter tests and benchmarks.
//
// Source form: $name local, name process, <>name interprocess, $1 parameter, ${expr}
// computed parameter, 12 integer (12L a 64-bit one), 1.5 real, "text", !2024-01-31! date, ?3600? time,
// operators + - * / < > = # & | ^ <= >= \\ % << >> ?+ ?- ?? ^|, := ( ) ; {} array
// index, [[ ]] character index, [ ] subscript, .name member, -> pointer sign, @name
// project method, #N command, %name plug-in, `T.F` field F of table T (`T.0` the table; `T.F.G`
// field G of the subtable of field F). A line may start with If Else End_if
// Case_of : End_case While End_while Repeat Until For End_for; a line starting with //
// is a comment.
#pragma once

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "language/code/tokens/TokenStrings.h"
#include "language/code/tokens/VQ7FormulaBuilder.h"
#include "language/code/tokens/VQ7Tokens.h"
#include "platform/bedrock/kernel/VRefPtr.h"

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
  if (src.rfind("//", 0) == 0) {  // a comment line
    b.PutComment(vkit::VString(src.substr(2).c_str()));
    return b.Create();
  }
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
      case '`': {
        // `T.F`, or `T.F.G...` for field G of the subtable of field F (one level a name).
        const size_t end = src.find('`', i + 1);
        std::vector<sWORD> parts;
        for (size_t at = i + 1; at < end;) {
          size_t dot = src.find('.', at);
          if (dot == std::string::npos || dot > end) dot = end;
          parts.push_back(sWORD(std::stoi(src.substr(at, dot - at))));
          at = dot + 1;
        }
        champoper t;
        std::memset(t.fBytes, 0, 16);
        t.SetKind(xcritere);
        t.Set<sWORD>(2, parts[1]);
        t.Set<sWORD>(4, parts[0]);
        t.Set<sWORD>(6, sWORD(parts.size() - 2));
        for (size_t k = 2; k < parts.size() && k < 6; ++k) t.Set<sWORD>(8 + 2 * (k - 2), parts[k]);
        b.Put(t);
        i = end + 1;
        continue;
      }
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
        else b.Put(NameToken(localvar, ident(i)));  // the "$" is not part of the name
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
        const bool wide = j < src.size() && src[j] == 'L';
        if (wide) ++j;
        champoper t;
        std::memset(t.fBytes, 0, 16);
        t.SetKind(constante);
        if (wide || v > 2147483647LL) {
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
    if (!matched) return nullptr;  // not a form of this source language
  }
  return b.Create();
}

inline vkit::VRefPtr<VQ7Tokens> MakeMethod(const std::vector<std::string>& lines) {
  auto code = vkit::AdoptRef(VQ7Tokens::Create());
  for (const auto& l : lines) code->AddLine(Tokenize(l));
  return code;
}

}  // namespace q7::test
