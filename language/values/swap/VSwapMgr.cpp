#include "language/values/swap/VSwapMgr.h"

#include <charconv>
#include <mutex>

#include "language/values/forms/ByteOrder.h"

namespace q7 {

namespace {

constexpr int kMaxWalkDepth = 64;

struct Word {
  std::string fText;
  bool fBracketed;
};
using Line = std::vector<Word>;

// Lines end at CR or LF (CR LF and LF CR count as one end); words are separated by
// spaces, tabs and brackets; lines longer than 255 bytes are cut.
std::vector<Line> SplitLines(const char* text, sLONG size) {
  std::vector<Line> lines;
  sLONG i = 0;
  while (i < size) {
    sLONG start = i;
    while (i < size && text[i] != '\r' && text[i] != '\n') ++i;
    std::string_view raw(text + start, size_t(std::min<sLONG>(i - start, 255)));
    if (i < size) {
      char first = text[i++];
      if (i < size && (text[i] == '\r' || text[i] == '\n') && text[i] != first) ++i;
    }
    Line line;
    bool bracket = false;
    size_t k = 0;
    while (k < raw.size()) {
      char c = raw[k];
      if (c == ' ' || c == '\t' || c == ']') {
        ++k;
        continue;
      }
      if (c == '[') {
        bracket = true;
        ++k;
        continue;
      }
      size_t w = k;
      while (k < raw.size() && raw[k] != ' ' && raw[k] != '\t' && raw[k] != '[' && raw[k] != ']') ++k;
      line.push_back({std::string(raw.substr(w, k - w)), bracket});
      bracket = false;
    }
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

bool ParseCount(const std::string& text, sLONG& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size() && out >= 0;
}

class Parser {
 public:
  Parser(VSwapMgr& manager, std::vector<Line> lines) : fManager(manager), fLines(std::move(lines)) {}

  int Run(sLONG* outBadLine) {
    while (fNext < fLines.size()) {
      const Line& header = fLines[fNext++];
      uint8_t code = VSwapMgr::AnalyseToken(header[0].fText);
      if (code == kSwapEndOfFile) return 0;
      auto structure = std::make_shared<TokenInv>();
      if ((code != kSwapRien && code != kSwapTitle) || header.size() < 2 ||
          !ParseCount(header[1].fText, structure->fCount) || structure->fCount < 1 || structure->fCount > 32767 ||
          !_Members(*structure, kSwapDot, true)) {
        if (outBadLine) *outBadLine = sLONG(fNext);
        return -1;
      }
      structure->fCode = kSwapTitle;
      structure->fName = header[0].fText;
      fManager.RegisterToken(structure);
    }
    return 0;
  }

 private:
  static sLONG _IndexOf(const TokenInv& parent, const std::string& name) {
    for (size_t i = 0; i < parent.fMembers.size(); ++i)
      if (parent.fMembers[i].fName == name) return sLONG(i);
    return -1;
  }

  // Reads member lines into parent until the terminating keyword.
  bool _Members(TokenInv& parent, uint8_t terminator, bool lookups) {
    while (fNext < fLines.size()) {
      const Line& line = fLines[fNext++];
      uint8_t code = VSwapMgr::AnalyseToken(line[0].fText);
      if (code == terminator) return true;
      if (parent.fMembers.size() >= size_t(kSwapMaxMembers)) return false;
      TokenInv m;
      m.fCode = code;
      switch (code) {
        case kSwapChar:
        case kSwapWord:
        case kSwapLong:
        case kSwapReal:
          m.fCount = 1;
          m.fName = line[0].fText;
          if (line.size() > 1) {
            if (line[1].fBracketed) {
              if (!ParseCount(line[1].fText, m.fCount)) return false;
            } else {
              m.fName = line[1].fText;
            }
          }
          break;
        case kSwapStrVar:
        case kSwapPadWord:
        case kSwapPadLong: break;
        case kSwapStrFix:
          if (line.size() < 2 || !ParseCount(line[1].fText, m.fCount)) return false;
          break;
        case kSwapTabFix:
          if (line.size() < 3 || !ParseCount(line[1].fText, m.fCount)) return false;
          if (!(m.fElement = fManager.FindToken(line[2].fText))) return false;
          break;
        case kSwapTabVar:
          if (!lookups || line.size() < 3 || (m.fCount = _IndexOf(parent, line[1].fText)) < 0) return false;
          if (!(m.fElement = fManager.FindToken(line[2].fText))) return false;
          break;
        case kSwapSwitch:
          if (!lookups || line.size() < 2 || (m.fCount = _IndexOf(parent, line[1].fText)) < 0) return false;
          if (!_Cases(m)) return false;
          break;
        default: return false;
      }
      parent.fMembers.push_back(std::move(m));
    }
    return terminator == kSwapEndOfFile;
  }

  bool _Cases(TokenInv& sw) {
    while (fNext < fLines.size()) {
      const Line& line = fLines[fNext++];
      uint8_t code = VSwapMgr::AnalyseToken(line[0].fText);
      if (code == kSwapEndSwitch) return true;
      if (code != kSwapCase || line.size() < 2 || sw.fMembers.size() >= size_t(kSwapMaxMembers)) return false;
      TokenInv c;
      c.fCode = kSwapCase;
      auto [p, ec] = std::from_chars(line[1].fText.data(), line[1].fText.data() + line[1].fText.size(), c.fCount);
      if (ec != std::errc()) return false;
      if (!_Members(c, kSwapEndCase, false)) return false;
      sw.fMembers.push_back(std::move(c));
    }
    return false;
  }

  VSwapMgr& fManager;
  std::vector<Line> fLines;
  size_t fNext = 0;
};

std::mutex gSwapMutex;
std::shared_ptr<const VSwapMgr> gSwapMgr;

struct Walk {
  uint8_t* fRecord;
  sLONG fEnd;
  bool fToNative;
  bool fPast = false;

  template <class T>
  sLONG8 Field(sLONG& pos) {
    if (pos + sLONG(sizeof(T)) > fEnd) {
      fPast = true;
      pos = fEnd;
      return 0;
    }
    T v = LoadPacked<T>(fRecord + pos);
    T r = ReverseBytes(v);
    StorePacked(fRecord + pos, r);
    pos += sLONG(sizeof(T));
    return sLONG8(fToNative ? r : v);  // the native value in both directions
  }

  void Skip(sLONG& pos, sLONG8 n) {
    if (n < 0 || pos + n > fEnd) {
      fPast = true;
      pos = fEnd;
    } else {
      pos += sLONG(n);
    }
  }

  // frame: the last values of the enclosing structure's members.
  sLONG Element(const TokenInv& e, sLONG pos, const std::vector<sLONG8>* frame, sLONG8* last, int depth) {
    if (depth > kMaxWalkDepth) {
      fPast = true;
      return fEnd;
    }
    switch (e.fCode) {
      case kSwapChar:
      case kSwapStrFix: Skip(pos, e.fCount); break;
      case kSwapReal: Skip(pos, sLONG8(e.fCount) * 10); break;
      case kSwapWord:
        for (sLONG i = 0; i < e.fCount && !fPast; ++i) {
          sLONG8 v = Field<sWORD>(pos);
          if (last && !fPast) *last = v;
        }
        break;
      case kSwapLong:
        for (sLONG i = 0; i < e.fCount && !fPast; ++i) {
          sLONG8 v = Field<sLONG>(pos);
          if (last && !fPast) *last = v;
        }
        break;
      case kSwapStrVar:
        if (pos >= fEnd) Skip(pos, 1);
        else Skip(pos, sLONG8(fRecord[pos]) + 1);
        break;
      case kSwapTabVar:
      case kSwapTabFix: {
        sLONG8 n = e.fCount;
        if (e.fCode == kSwapTabVar) n = frame && size_t(e.fCount) < frame->size() ? (*frame)[size_t(e.fCount)] : 0;
        for (sLONG8 i = 0; i < n && !fPast && e.fElement; ++i) {
          sLONG before = pos;
          pos = Element(*e.fElement, pos, nullptr, nullptr, depth + 1);
          if (pos == before) break;  // an element of no size: repeating it changes nothing
        }
        break;
      }
      case kSwapTitle:
      case kSwapCase: {
        std::vector<sLONG8> values(e.fMembers.size(), 0);
        for (size_t i = 0; i < e.fMembers.size() && !fPast; ++i)
          pos = Element(e.fMembers[i], pos, &values, &values[i], depth + 1);
        break;
      }
      case kSwapSwitch: {
        sLONG8 v = frame && size_t(e.fCount) < frame->size() ? (*frame)[size_t(e.fCount)] : 0;
        for (auto& c : e.fMembers)
          if (c.fCount == v) {
            pos = Element(c, pos, frame, nullptr, depth + 1);
            break;
          }
        break;
      }
      case kSwapPadWord:
        if (pos & 1) Skip(pos, 1);
        break;
      case kSwapPadLong:
        // Advances by the position modulo 4: aligns an even position, not an odd one.
        // Our descriptions use it only at even positions.
        Skip(pos, pos % 4);
        break;
      default: break;
    }
    return pos;
  }
};

}  // namespace

std::shared_ptr<const VSwapMgr> VSwapMgr::Get() {
  std::lock_guard lock(gSwapMutex);
  return gSwapMgr;
}

void VSwapMgr::Install(std::shared_ptr<const VSwapMgr> manager) {
  std::lock_guard lock(gSwapMutex);
  gSwapMgr = std::move(manager);
}

int VSwapMgr::Load(const char* text, sLONG size, sLONG* outBadLine) {
  Parser parser(*this, SplitLines(text, size));
  return parser.Run(outBadLine);
}

void VSwapMgr::RegisterToken(std::shared_ptr<const TokenInv> structure) {
  sLONG n = structure->fCount;
  if (n < 1) return;
  if (fTokens.size() < size_t(n)) fTokens.resize(size_t(n));
  fTokens[size_t(n - 1)] = std::move(structure);
}

std::shared_ptr<const TokenInv> VSwapMgr::FindToken(const std::string& name) const {
  for (auto& t : fTokens)
    if (t && t->fName == name) return t;
  return nullptr;
}

const TokenInv* VSwapMgr::GetToken(sLONG number) const {
  if (number < 1 || size_t(number) > fTokens.size()) return nullptr;
  return fTokens[size_t(number - 1)].get();
}

uint8_t VSwapMgr::AnalyseToken(const std::string& word) {
  static const char* const kKeywords[] = {"Rien",   "CHAR", "WORD",  "LONG",        "STRVAR", "STRFIX",
                                          "TABVAR", "TABFIX", ".",   "Title",       "End of File", "REAL",
                                          "SWITCH", "CASE", "ENDSWITCH", "ENDCASE", "PADWORD", "PADLONG"};
  if (word.empty()) return kSwapRien;
  for (uint8_t i = 0; i < sizeof kKeywords / sizeof kKeywords[0]; ++i)
    if (std::string_view(kKeywords[i]).starts_with(word)) return i;
  return kSwapRien;
}

sLONG VSwapMgr::InvertBytes(const TokenInv& element, uint8_t* record, sLONG position, sLONG end, bool toNative,
                            bool& past) {
  Walk walk{record, end, toNative};
  sLONG pos = walk.Element(element, position, nullptr, nullptr, 0);
  past = walk.fPast;
  return pos;
}

}  // namespace q7
