// Writes the "UCVT" code-page table files of the "Language Support" folder from the C
// library's iconv tables, so that no table is ever typed by hand.
//
//   q7-ucvtgen <output folder>
//
// Each file: a 44-byte big-endian header ("UCVT", script code at 8, the offsets of the
// Mac-to-Unicode, Unicode-to-Mac, ANSI-to-Unicode and fourth tables at 12..24), then the
// tables, each behind a 12-byte header of six 16-bit words (word 4 of the Unicode-to-Mac
// header: bytes per character). Codes that iconv does not map read as U+FFFD in the
// to-Unicode tables and as 0 (no mapping) in the Unicode-to-Mac table.
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kReplacement = 0xFFFD;

class Iconv {
 public:
  Iconv(const char* to, const char* from) : fCd(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(fCd);
  }
  bool ok() const { return fCd != reinterpret_cast<iconv_t>(-1); }
  // Converts the whole input; false when iconv refuses any of it.
  bool Convert(const unsigned char* in, size_t n, std::vector<unsigned char>& out) {
    iconv(fCd, nullptr, nullptr, nullptr, nullptr);
    out.assign(16, 0);
    char* ip = reinterpret_cast<char*>(const_cast<unsigned char*>(in));
    char* op = reinterpret_cast<char*>(out.data());
    size_t il = n, ol = out.size();
    if (iconv(fCd, &ip, &il, &op, &ol) == size_t(-1) || il != 0) return false;
    if (iconv(fCd, nullptr, nullptr, &op, &ol) == size_t(-1)) return false;
    out.resize(out.size() - ol);
    return true;
  }

 private:
  iconv_t fCd;
};

void Put16(std::vector<unsigned char>& f, size_t at, uint16_t v) {
  f[at] = uint8_t(v >> 8);
  f[at + 1] = uint8_t(v);
}
void Put32(std::vector<unsigned char>& f, size_t at, uint32_t v) {
  Put16(f, at, uint16_t(v >> 16));
  Put16(f, at + 2, uint16_t(v));
}

// One UTF-16 unit from a code sequence, or the replacement when it is not exactly one.
bool ToUnit(Iconv& cv, const unsigned char* in, size_t n, uint16_t& unit) {
  std::vector<unsigned char> out;
  if (!cv.Convert(in, n, out) || out.size() != 2) return false;
  unit = uint16_t((out[0] << 8) | out[1]);
  return true;
}

// Single-byte to-Unicode table: header + 256 units.
std::vector<unsigned char> SingleToUnicode(const char* charset) {
  std::vector<unsigned char> t(12 + 512, 0);
  Iconv cv("UTF-16BE", charset);
  for (int b = 0; b < 256; ++b) {
    unsigned char in = uint8_t(b);
    uint16_t unit = kReplacement;
    if (cv.ok() && !ToUnit(cv, &in, 1, unit)) unit = kReplacement;
    Put16(t, 12 + 2 * b, unit);
  }
  return t;
}

// Double-byte to-Unicode table: header, 256 lead-byte flags at 12, units from 524 indexed
// by the character code (the byte, or lead * 256 + trail).
std::vector<unsigned char> DoubleToUnicode(const char* charset) {
  std::vector<unsigned char> t(524 + 65536 * 2, 0);
  Iconv cv("UTF-16BE", charset);
  for (size_t code = 0; code < 65536; ++code) Put16(t, 524 + 2 * code, kReplacement);
  for (int b = 0; b < 256; ++b) {
    unsigned char in[2] = {uint8_t(b), 0};
    uint16_t unit;
    if (ToUnit(cv, in, 1, unit)) {
      Put16(t, 524 + 2 * b, unit);
      continue;
    }
    if (b < 128) continue;
    bool lead = false;
    for (int trail = 0; trail < 256; ++trail) {
      in[1] = uint8_t(trail);
      if (ToUnit(cv, in, 2, unit)) {
        Put16(t, 524 + 2 * (size_t(b) * 256 + trail), unit);
        lead = true;
      }
    }
    t[12 + b] = lead ? 1 : 0;
  }
  return t;
}

// Unicode-to-Mac table: header, then 65536 entries (bytes for a single-byte script, 16-bit
// codes for a double-byte one) indexed by the UTF-16 unit.
std::vector<unsigned char> FromUnicode(const char* charset, bool doubleByte) {
  size_t entry = doubleByte ? 2 : 1;
  std::vector<unsigned char> t(12 + 65536 * entry, 0);
  Put16(t, 8, doubleByte ? 2 : 1);
  Iconv cv(charset, "UTF-16BE");
  std::vector<unsigned char> out;
  for (uint32_t u = 1; u < 65536; ++u) {
    if (u >= 0xD800 && u <= 0xDFFF) continue;  // lone surrogates have no character
    unsigned char in[2] = {uint8_t(u >> 8), uint8_t(u)};
    if (!cv.Convert(in, 2, out)) continue;
    if (out.size() == 1) {
      if (doubleByte)
        Put16(t, 12 + 2 * u, out[0]);
      else
        t[12 + u] = out[0];
    } else if (out.size() == 2 && doubleByte) {
      Put16(t, 12 + 2 * u, uint16_t((out[0] << 8) | out[1]));
    }
  }
  return t;
}

bool WriteFile(const std::string& path, uint32_t script, const std::vector<unsigned char>& macToUni,
               const std::vector<unsigned char>& uniToMac, const std::vector<unsigned char>& ansiToUni) {
  std::vector<unsigned char> f(44, 0);
  std::memcpy(f.data(), "UCVT", 4);
  Put32(f, 8, script);
  uint32_t offMac = 44, offUni = offMac + uint32_t(macToUni.size()), offAnsi = offUni + uint32_t(uniToMac.size());
  Put32(f, 12, offMac);
  Put32(f, 16, offUni);
  Put32(f, 20, offAnsi);
  Put32(f, 24, 0);  // no fourth table
  f.insert(f.end(), macToUni.begin(), macToUni.end());
  f.insert(f.end(), uniToMac.begin(), uniToMac.end());
  f.insert(f.end(), ansiToUni.begin(), ansiToUni.end());
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  bool ok = std::fwrite(f.data(), 1, f.size(), out) == f.size();
  return std::fclose(out) == 0 && ok;
}

struct Script {
  const char* file;
  uint32_t code;
  const char* macCharset;
  const char* ansiCharset;
  bool doubleByte;
};

constexpr Script kScripts[] = {
    {"mac_roman.ucvt", 0, "MACINTOSH", "CP1252", false},
    {"mac_japanese.ucvt", 1, "SHIFT_JIS", "CP932", true},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  for (const Script& s : kScripts) {
    Iconv probe("UTF-16BE", s.macCharset);
    if (!probe.ok()) {
      std::fprintf(stderr, "iconv has no %s\n", s.macCharset);
      return 1;
    }
    auto mac = s.doubleByte ? DoubleToUnicode(s.macCharset) : SingleToUnicode(s.macCharset);
    auto ansi = s.doubleByte ? DoubleToUnicode(s.ansiCharset) : SingleToUnicode(s.ansiCharset);
    auto uni = FromUnicode(s.macCharset, s.doubleByte);
    std::string path = std::string(argv[1]) + "/" + s.file;
    if (!WriteFile(path, s.code, mac, uni, ansi)) {
      std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), std::strerror(errno));
      return 1;
    }
  }
  return 0;
}
