#include "platform/bedrock/json/VJSONPathsAndLines.h"

#include <string>
#include <vector>

#include "platform/bedrock/json/VJSONObject.h"

namespace vkit {

namespace {

struct Level {
  bool fObject;
  std::string fKey;    // objects: the member being read
  sLONG fIndex = -1;   // arrays: the element being read
  bool fExpectKey = true;
};

std::string _Token(const std::u16string& name) {
  std::string utf8 = VString(name.data(), VIndex(name.size())).ToUTF8();
  std::string out;
  for (char c : utf8) out += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
  return out;
}

}  // namespace

VJSONObject* CreateJSONPathsAndLines(const VString& text) {
  auto* record = new VJSONObject();
  std::vector<Level> levels;
  const UniChar* p = text.GetCPointer();
  const VIndex n = text.GetLength();
  sLONG line = 1;
  auto path = [&]() {
    std::string out;
    for (const Level& l : levels) out += "/" + (l.fObject ? l.fKey : std::to_string(l.fIndex));
    return out;
  };
  auto valueStarts = [&]() {
    if (!levels.empty() && !levels.back().fObject) ++levels.back().fIndex;
    record->SetProperty(VString(path().c_str()), VJSONValue(Real(line)));
  };
  for (VIndex i = 0; i < n; ++i) {
    const UniChar c = p[i];
    if (c == '\n') {
      ++line;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == ':') continue;
    if (c == ',') {
      if (!levels.empty() && levels.back().fObject) levels.back().fExpectKey = true;
      continue;
    }
    if (c == '}' || c == ']') {
      if (!levels.empty()) levels.pop_back();
      continue;
    }
    if (c == '"') {
      std::u16string s;
      for (++i; i < n && p[i] != '"'; ++i) {
        if (p[i] == '\\' && i + 1 < n) ++i;  // the escaped character stays (keys seldom hold one)
        if (p[i] == '\n') ++line;
        s += char16_t(p[i]);
      }
      if (!levels.empty() && levels.back().fObject && levels.back().fExpectKey) {
        levels.back().fKey = _Token(s);
        levels.back().fExpectKey = false;
      } else {
        valueStarts();
      }
      continue;
    }
    valueStarts();
    if (c == '{' || c == '[') {
      levels.push_back(Level{c == '{'});
      continue;
    }
    // A number or a literal: skip to its end.
    while (i + 1 < n && p[i + 1] != ',' && p[i + 1] != '}' && p[i + 1] != ']' && p[i + 1] != ' ' && p[i + 1] != '\n' &&
           p[i + 1] != '\r' && p[i + 1] != '\t')
      ++i;
  }
  return record;
}

}  // namespace vkit
