// Until the language's own line parser is joined, method text is read here for the forms
// the runner's tests and benchmarks use: it is rewritten line by line into the compact
// token-line source of the engine's tests and tokenized by it. Keywords, commands (by
// their catalogue names, longest first) and project methods are resolved by name; a line
// this reader does not know fails with its number.
#include "tools/methodrun/MethodText.h"

#include <cctype>
#include <stdexcept>
#include <vector>

#include "language/engine/catalogue/VLegacyLanguage.h"
#include "language/engine/tests/TokenLines.h"

namespace q7::methodrun {

namespace {

constexpr size_t kMaxLineLength = 32000;
constexpr int kMaxWordsInCommandName = 6;

bool IsWordChar(char c) { return std::isalnum(uint8_t(c)) || c == '_' || (uint8_t(c) & 0x80); }

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// Keywords that open a line, and their compact spellings.
struct Keyword {
  const char* fText;
  const char* fCompact;
};
const Keyword kKeywords[] = {{"End if", "End_if"},   {"End case", "End_case"}, {"End for", "End_for"},
                             {"End while", "End_while"}, {"Case of", "Case_of"}, {"Else", "Else"},
                             {"If", "If"},           {"While", "While"},       {"Repeat", "Repeat"},
                             {"Until", "Until"},     {"For", "For"}};

bool StartsWithWord(const std::string& line, const char* word) {
  const size_t n = std::strlen(word);
  if (line.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(uint8_t(line[i])) != std::tolower(uint8_t(word[i]))) return false;
  }
  return line.size() == n || !IsWordChar(line[n]);
}

// A time constant ?hh:mm:ss? as its seconds.
bool TimeSeconds(const std::string& body, long long& out) {
  int h = 0, m = 0, s = 0;
  char tail = 0;
  if (std::sscanf(body.c_str(), "%d:%d:%d%c", &h, &m, &s, &tail) != 3) return false;
  out = (long long)h * 3600 + m * 60 + s;
  return true;
}

// Rewrites one line; false with a reason.
bool RewriteLine(const std::string& source, const std::set<std::string>& methods, std::string& out,
                 std::string& why) {
  std::string line = Trim(source);
  out.clear();
  size_t i = 0;
  bool keyword = false;
  for (const Keyword& k : kKeywords) {
    if (StartsWithWord(line, k.fText)) {
      out = k.fCompact;
      i = std::strlen(k.fText);
      keyword = true;
      break;
    }
  }
  if (!keyword) {
    if (!line.empty() && line[0] == ':' && (line.size() < 2 || line[1] != '=')) {
      out = ":";
      i = 1;
    } else {
      out = " ";  // no keyword is read from a plain line's first word
    }
  }
  VLegacyLanguage* catalogue = VLegacyLanguage::Get();
  while (i < line.size()) {
    const char c = line[i];
    if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') break;  // comment
    if (c == '"') {
      const size_t end = line.find('"', i + 1);
      if (end == std::string::npos) return why = "a text constant is not closed", false;
      if (line.find('\\', i) < end) return why = "escapes in text constants are not read yet", false;
      out.append(line, i, end - i + 1);
      i = end + 1;
      continue;
    }
    if (c == '!' ) {
      const size_t end = line.find('!', i + 1);
      if (end == std::string::npos || end - i != 11) return why = "a date constant is not !yyyy-mm-dd!", false;
      out.append(line, i, end - i + 1);
      i = end + 1;
      continue;
    }
    if (c == '?' && i + 1 < line.size() && std::isdigit(uint8_t(line[i + 1]))) {
      const size_t end = line.find('?', i + 1);
      long long seconds = 0;
      if (end == std::string::npos || !TimeSeconds(line.substr(i + 1, end - i - 1), seconds))
        return why = "a time constant is not ?hh:mm:ss?", false;
      out += "?" + std::to_string(seconds) + "?";
      i = end + 1;
      continue;
    }
    if (c == '#' || c == '%') {  // not-equal and modulo, never a command or plug-in here
      out += c;
      out += ' ';
      ++i;
      continue;
    }
    if (c == '$' || c == '.' || (c == '<' && i + 1 < line.size() && line[i + 1] == '>')) {
      // Local variables, parameters, members and interprocess variables keep their names.
      const size_t start = i;
      i += c == '<' ? 2 : 1;
      while (i < line.size() && IsWordChar(line[i])) ++i;
      out.append(line, start, i - start);
      continue;
    }
    if (std::isdigit(uint8_t(c))) {
      const size_t start = i;
      while (i < line.size() && (std::isdigit(uint8_t(line[i])) || line[i] == '.')) ++i;
      if (i < line.size() && (line[i] == 'e' || line[i] == 'E')) {
        ++i;
        if (i < line.size() && (line[i] == '-' || line[i] == '+')) ++i;
        while (i < line.size() && std::isdigit(uint8_t(line[i]))) ++i;
      }
      out.append(line, start, i - start);
      continue;
    }
    if (std::isalpha(uint8_t(c)) || c == '_') {
      // The longest run of words that names a command, else one word: a method or a variable.
      std::vector<size_t> ends;
      size_t j = i;
      while (ends.size() < size_t(kMaxWordsInCommandName)) {
        while (j < line.size() && IsWordChar(line[j])) ++j;
        ends.push_back(j);
        if (j + 1 < line.size() && line[j] == ' ' && IsWordChar(line[j + 1]) && !std::isdigit(uint8_t(line[j + 1])))
          ++j;
        else
          break;
      }
      bool done = false;
      for (size_t k = ends.size(); k-- > 0 && !done;) {
        const std::string name = line.substr(i, ends[k] - i);
        const sLONG command = catalogue->FindCommandByName(vkit::VString(name.c_str()));
        if (command > 0) {
          out += "#" + std::to_string(command) + " ";
          i = ends[k];
          done = true;
        }
      }
      if (done) continue;
      const std::string word = line.substr(i, ends[0] - i);
      out += (methods.count(word) ? "@" : "") + word;
      i = ends[0];
      continue;
    }
    out += c;
    ++i;
  }
  return true;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string current;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(current);
      current.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current += c;
    }
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

}  // namespace

vkit::VRefPtr<VQ7Tokens> ConvertMethodText(const vkit::VString& text, const std::set<std::string>& methodNames,
                                           std::string& outError) {
  auto code = vkit::AdoptRef(VQ7Tokens::Create());
  if (!code) {
    outError = "out of memory";
    return {};
  }
  const std::vector<std::string> lines = SplitLines(text.ToUTF8());
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string where = "line " + std::to_string(n + 1) + ": ";
    if (lines[n].size() > kMaxLineLength) {
      outError = where + "too long";
      return {};
    }
    std::string compact, why;
    if (!RewriteLine(lines[n], methodNames, compact, why)) {
      outError = where + why;
      return {};
    }
    FormulaHandle formula = nullptr;
    try {
      formula = test::Tokenize(compact);
    } catch (const std::exception&) {
      formula = nullptr;  // a number out of range
    }
    if (!formula) {
      outError = where + "cannot read \"" + Trim(lines[n]) + "\"";
      return {};
    }
    if (!code->AddLine(formula)) {
      outError = where + "out of memory";
      return {};
    }
  }
  return code;
}

}  // namespace q7::methodrun
