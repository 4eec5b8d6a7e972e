#include "design/CommentText.h"

#include <algorithm>
#include <cstdlib>

namespace q7 {

using vkit::VString;

namespace {

struct Style {
  bool fBold = false, fItalic = false, fUnderline = false;
};

void Append(CommentRuns& runs, const Style& style, char16_t c) {
  CommentRun run;
  run.fBold = style.fBold;
  run.fItalic = style.fItalic;
  run.fUnderline = style.fUnderline;
  if (runs.empty() || !runs.back().SameStyle(run)) runs.push_back(run);
  runs.back().fText += c;
}

bool IsAsciiLetter(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }
int HexValue(char16_t c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes 0x80-0x9F of code page 1252 (\'hh escapes); the others are Latin-1.
char16_t FromCodePage1252(int byte) {
  static const char16_t kHigh[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                     0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : char16_t(byte);
}

// Destinations whose text is not the comment's.
bool IsSkippedDestination(const std::string& word) {
  static const char* const kSkipped[] = {"fonttbl", "colortbl", "stylesheet", "info",   "pict",
                                         "header",  "footer",   "listtable",  "object", "generator"};
  return std::any_of(std::begin(kSkipped), std::end(kSkipped), [&](const char* w) { return word == w; });
}

std::u16string Lower(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out)
    if (c >= 'A' && c <= 'Z') c = char16_t(c - 'A' + 'a');
  return out;
}

std::u16string Trim(std::u16string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  return std::u16string(text.substr(b, e - b));
}

int NumericWeight(const std::u16string& value) {
  int weight = 0;
  for (char16_t c : value) {
    if (!IsDigit(c) || weight > 10000) return 0;
    weight = weight * 10 + (c - '0');
  }
  return weight;
}

// Applies the declarations of a style attribute ("font-weight:bold;...").
void ApplyCSS(std::u16string_view css, Style& style) {
  size_t start = 0;
  while (start <= css.size()) {
    size_t end = css.find(u';', start);
    if (end == std::u16string_view::npos) end = css.size();
    const std::u16string_view declaration = css.substr(start, end - start);
    const size_t colon = declaration.find(u':');
    if (colon != std::u16string_view::npos) {
      const std::u16string name = Lower(Trim(declaration.substr(0, colon)));
      const std::u16string value = Lower(Trim(declaration.substr(colon + 1)));
      if (name == u"font-weight")
        style.fBold = value == u"bold" || value == u"bolder" || NumericWeight(value) >= 600;
      else if (name == u"font-style")
        style.fItalic = value == u"italic" || value == u"oblique";
      else if (name == u"text-decoration")
        style.fUnderline = value.find(u"underline") != std::u16string::npos;
    }
    start = end + 1;
  }
}

// The style attribute's value of a tag's text, or nothing.
std::u16string StyleAttribute(std::u16string_view tag) {
  const std::u16string lower = Lower(tag);
  const size_t at = lower.find(u"style");
  if (at == std::u16string::npos) return {};
  size_t pos = lower.find(u'=', at);
  if (pos == std::u16string::npos) return {};
  ++pos;
  while (pos < tag.size() && tag[pos] == ' ') ++pos;
  if (pos >= tag.size()) return {};
  const char16_t quote = tag[pos];
  if (quote != '"' && quote != '\'') return {};
  const size_t end = tag.find(quote, pos + 1);
  return std::u16string(tag.substr(pos + 1, (end == std::u16string_view::npos ? tag.size() : end) - pos - 1));
}

// The character of an entity's name ("lt", "#65", "#x41"), or 0 when it is none.
char16_t Entity(std::u16string_view name) {
  if (name == u"lt") return '<';
  if (name == u"gt") return '>';
  if (name == u"amp") return '&';
  if (name == u"quot") return '"';
  if (name == u"apos") return '\'';
  if (name == u"nbsp") return 0xA0;
  if (name.size() < 2 || name[0] != '#') return 0;
  const bool hex = name[1] == 'x' || name[1] == 'X';
  unsigned long value = 0;
  for (size_t i = hex ? 2 : 1; i < name.size(); ++i) {
    const int digit = hex ? HexValue(name[i]) : (IsDigit(name[i]) ? name[i] - '0' : -1);
    if (digit < 0 || value > 0xFFFF) return 0;
    value = value * (hex ? 16 : 10) + unsigned(digit);
  }
  return value > 0 && value <= 0xFFFF ? char16_t(value) : 0;
}

}  // namespace

CommentRuns ReadCommentRTF(const VString& rtf) {
  struct State : Style {
    bool fSkip = false;
    long fFallback = 1;  // characters standing for each \uN
  };
  const std::u16string& s = rtf.Std();
  CommentRuns runs;
  std::vector<State> groups;
  State state;
  long toSkip = 0;  // fallback characters still to drop after a \uN
  auto put = [&](char16_t c) {
    if (state.fSkip) return;
    if (toSkip > 0) {
      --toSkip;
      return;
    }
    Append(runs, state, c);
  };
  size_t pos = 0;
  const size_t n = s.size();
  while (pos < n) {
    const char16_t c = s[pos++];
    if (c == '{') {
      groups.push_back(state);
      toSkip = 0;
      if (pos + 1 < n && s[pos] == '\\' && s[pos + 1] == '*') state.fSkip = true;
      continue;
    }
    if (c == '}') {
      if (!groups.empty()) {
        state = groups.back();
        groups.pop_back();
      }
      toSkip = 0;
      continue;
    }
    if (c == '\r' || c == '\n') continue;
    if (c != '\\') {
      put(c);
      continue;
    }
    if (pos >= n) break;
    const char16_t d = s[pos];
    if (d == '\\' || d == '{' || d == '}') {
      ++pos;
      put(d);
    } else if (d == '\'') {
      ++pos;
      int value = 0;
      for (int k = 0; k < 2 && pos < n && HexValue(s[pos]) >= 0; ++k) value = value * 16 + HexValue(s[pos++]);
      put(FromCodePage1252(value));
    } else if (d == '~') {
      ++pos;
      put(0xA0);
    } else if (d == '_') {
      ++pos;
      put('-');
    } else if (d == '\r' || d == '\n') {
      ++pos;
      put('\r');
    } else if (!IsAsciiLetter(d)) {
      ++pos;  // other control symbols carry no text
    } else {
      std::string word;
      while (pos < n && IsAsciiLetter(s[pos]) && word.size() < 32) word += char(s[pos++]);
      const bool negative = pos < n && s[pos] == '-';
      if (negative) ++pos;
      bool hasParam = false;
      long param = 0;
      while (pos < n && IsDigit(s[pos])) {
        hasParam = true;
        if (param < 1000000) param = param * 10 + (s[pos] - '0');
        ++pos;
      }
      if (negative) param = -param;
      if (pos < n && s[pos] == ' ') ++pos;
      const bool on = !hasParam || param != 0;
      if (word == "par" || word == "line") {
        put('\r');
      } else if (word == "tab") {
        put('\t');
      } else if (word == "b") {
        state.fBold = on;
      } else if (word == "i") {
        state.fItalic = on;
      } else if (word == "ul") {
        state.fUnderline = on;
      } else if (word == "ulnone") {
        state.fUnderline = false;
      } else if (word == "plain") {
        static_cast<Style&>(state) = Style();
      } else if (word == "uc") {
        state.fFallback = std::clamp(param, 0L, 8L);
      } else if (word == "u" && hasParam) {
        put(char16_t(param < 0 ? param + 65536 : param));
        toSkip = state.fFallback;
      } else if (IsSkippedDestination(word)) {
        state.fSkip = true;
      }
    }
  }
  return runs;
}

CommentRuns ReadCommentSpanText(const VString& span) {
  const std::u16string& s = span.Std();
  CommentRuns runs;
  std::vector<Style> open;
  Style style;
  size_t pos = 0;
  const size_t n = s.size();
  while (pos < n) {
    const char16_t c = s[pos];
    if (c == '<') {
      const size_t end = s.find(u'>', pos);
      if (end != std::u16string::npos) {
        const std::u16string_view tag(s.data() + pos + 1, end - pos - 1);
        const std::u16string name = Lower(tag.substr(0, std::min(tag.find_first_of(u" \t/"), tag.size())));
        if (name == u"span") {
          open.push_back(style);
          ApplyCSS(StyleAttribute(tag), style);
          pos = end + 1;
          continue;
        }
        if (name.empty() && Lower(Trim(tag)) == u"/span") {
          if (!open.empty()) {
            style = open.back();
            open.pop_back();
          }
          pos = end + 1;
          continue;
        }
        if (name == u"br") {
          Append(runs, style, '\r');
          pos = end + 1;
          continue;
        }
      }
      // Not a tag of styled text: the character as it stands.
    } else if (c == '&') {
      const size_t end = s.find(u';', pos);
      if (end != std::u16string::npos && end - pos <= 10) {
        if (const char16_t e = Entity(std::u16string_view(s.data() + pos + 1, end - pos - 1))) {
          Append(runs, style, e);
          pos = end + 1;
          continue;
        }
      }
    } else if (c == '\n' || c == '\r') {
      Append(runs, style, '\r');
      pos += c == '\r' && pos + 1 < n && s[pos + 1] == '\n' ? 2 : 1;
      continue;
    }
    Append(runs, style, c);
    ++pos;
  }
  return runs;
}

VString WriteCommentRTF(const CommentRuns& runs) {
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss Helvetica;}}\\f0 ";
  Style current;
  for (const CommentRun& run : runs) {
    std::string words;
    if (run.fBold != current.fBold) words += run.fBold ? "\\b" : "\\b0";
    if (run.fItalic != current.fItalic) words += run.fItalic ? "\\i" : "\\i0";
    if (run.fUnderline != current.fUnderline) words += run.fUnderline ? "\\ul" : "\\ulnone";
    if (!words.empty()) out += words + " ";
    current = Style{run.fBold, run.fItalic, run.fUnderline};
    const std::u16string& text = run.fText;
    for (size_t i = 0; i < text.size(); ++i) {
      const char16_t c = text[i];
      if (c == '\\' || c == '{' || c == '}') {
        out += '\\';
        out += char(c);
      } else if (c == '\r' || c == '\n') {
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out += "\\par\n";
      } else if (c == '\t') {
        out += "\\tab ";
      } else if (c >= 0x20 && c < 0x80) {
        out += char(c);
      } else {
        out += "\\u" + std::to_string(int16_t(c)) + "?";
      }
    }
  }
  out += "}";
  return VString(std::string_view(out));
}

VString WriteCommentSpanText(const CommentRuns& runs) {
  VString out;
  std::u16string& text = out.StdForModify();
  for (const CommentRun& run : runs) {
    std::u16string css;
    if (run.fBold) css += u"font-weight:bold;";
    if (run.fItalic) css += u"font-style:italic;";
    if (run.fUnderline) css += u"text-decoration:underline;";
    if (!css.empty()) {
      css.pop_back();
      text += u"<span style=\"" + css + u"\">";
    }
    for (char16_t c : run.fText) {
      if (c == '<') text += u"&lt;";
      else if (c == '>') text += u"&gt;";
      else if (c == '&') text += u"&amp;";
      else text += c;
    }
    if (!css.empty()) text += u"</span>";
  }
  return out;
}

VString WriteCommentPlainText(const CommentRuns& runs) {
  VString out;
  for (const CommentRun& run : runs) out.StdForModify() += run.fText;
  return out;
}

}  // namespace q7
