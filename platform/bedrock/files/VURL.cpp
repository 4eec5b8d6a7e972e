#include "platform/bedrock/files/VURL.h"

#include <string>

namespace vkit {

namespace {

using u16 = std::u16string;
using u16v = std::u16string_view;

constexpr char kHex[] = "0123456789ABCDEF";

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

bool IsEscapeAt(u16v s, size_t i) {
  return i + 2 < s.size() + 0 && s[i] == u'%' && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0;
}

bool IsUnsafe(char16_t c) {
  return c <= 0x20 || c >= 0x7F || c == u'"' || c == u'<' || c == u'>' || c == u'\\' || c == u'^' || c == u'`' ||
         c == u'{' || c == u'|' || c == u'}';
}

bool IsReserved(char16_t c) { return c < 0x80 && std::string_view(":?#[]@!$&'()*+,;=").find(char(c)) != std::string_view::npos; }

void AppendEscape(u16& out, uint8_t byte) {
  out += u'%';
  out += char16_t(kHex[byte >> 4]);
  out += char16_t(kHex[byte & 15]);
}

// Escapes one character (a UTF-16 unit, or a pair starting at i) as UTF-8 bytes; advances i.
bool AppendEscapedChar(u16& out, u16v s, size_t& i) {
  char32_t cp = s[i];
  if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
    cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
    ++i;
  } else if (cp >= 0xD800 && cp <= 0xDFFF) {
    return false;  // a lone surrogate has no UTF-8 form
  }
  ++i;
  if (cp < 0x80) {
    AppendEscape(out, uint8_t(cp));
  } else if (cp < 0x800) {
    AppendEscape(out, uint8_t(0xC0 | (cp >> 6)));
    AppendEscape(out, uint8_t(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    AppendEscape(out, uint8_t(0xE0 | (cp >> 12)));
    AppendEscape(out, uint8_t(0x80 | ((cp >> 6) & 0x3F)));
    AppendEscape(out, uint8_t(0x80 | (cp & 0x3F)));
  } else {
    AppendEscape(out, uint8_t(0xF0 | (cp >> 18)));
    AppendEscape(out, uint8_t(0x80 | ((cp >> 12) & 0x3F)));
    AppendEscape(out, uint8_t(0x80 | ((cp >> 6) & 0x3F)));
    AppendEscape(out, uint8_t(0x80 | (cp & 0x3F)));
  }
  return true;
}

// One component into its encoded form. isEncoded: "%" must start a valid escape, which is
// kept; otherwise "%" is escaped like the characters of alsoEscape and the unsafe ones.
bool NormalizeComponent(u16v in, bool isEncoded, std::string_view alsoEscape, u16& out) {
  out.clear();
  for (size_t i = 0; i < in.size();) {
    char16_t c = in[i];
    if (c == u'%') {
      if (isEncoded) {
        if (!IsEscapeAt(in, i)) return false;
        out.append(in.substr(i, 3));
        i += 3;
        continue;
      }
    } else if (!IsUnsafe(c) && alsoEscape.find(char(c)) == std::string_view::npos) {
      out += c;
      ++i;
      continue;
    }
    if (!AppendEscapedChar(out, in, i)) return false;
  }
  return true;
}

bool DecodeText(u16v in, VString& out) {
  std::string bytes;
  bytes.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    if (in[i] == u'%') {
      if (!IsEscapeAt(in, i)) return false;
      bytes += char((HexValue(in[i + 1]) << 4) | HexValue(in[i + 2]));
      i += 3;
      continue;
    }
    size_t j = in.find(u'%', i);
    if (j == u16v::npos) j = in.size();
    bytes += VString(in.substr(i, j - i)).ToUTF8();
    i = j;
  }
  bool valid = true;
  out.FromUTF8(bytes, &valid);
  return valid;
}

bool IsSchemeText(u16v s) {
  if (s.empty() || !((s[0] >= u'a' && s[0] <= u'z') || (s[0] >= u'A' && s[0] <= u'Z'))) return false;
  for (char16_t c : s)
    if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'+' ||
          c == u'-' || c == u'.'))
      return false;
  return true;
}

// RFC 3986 5.2.4: folds "." and ".." segments.
u16 RemoveDotSegments(u16v in) {
  u16 out;
  while (!in.empty()) {
    if (in.starts_with(u"../")) in.remove_prefix(3);
    else if (in.starts_with(u"./")) in.remove_prefix(2);
    else if (in.starts_with(u"/./")) in.remove_prefix(2);
    else if (in == u"/.") in = u"/";
    else if (in.starts_with(u"/../") || in == u"/..") {
      in = in.size() == 3 ? u16v(u"/") : in.substr(3);
      size_t last = out.rfind(u'/');
      out.resize(last == u16::npos ? 0 : last);
    } else if (in == u"." || in == u"..") in = u"";
    else {
      size_t next = in.find(u'/', 1);
      if (next == u16v::npos) next = in.size();
      out.append(in.substr(0, next));
      in.remove_prefix(next);
    }
  }
  return out;
}

}  // namespace

bool VURL::_Get(const VString& raw, VString& out, bool decoded) const {
  out.Clear();
  if (!fValid) return false;
  if (!decoded) {
    out = raw;
    return true;
  }
  if (!DecodeText(raw.View(), out)) {
    out.Clear();
    return false;
  }
  return true;
}

bool VURL::_Parse(u16v text, bool isEncoded) {
  *this = VURL();
  u16 part;
  size_t hash = text.find(u'#');
  if (hash != u16v::npos) {
    fHasFragment = true;
    if (!NormalizeComponent(text.substr(hash + 1), isEncoded, "#", part)) return false;
    fFragment = VString(part);
    text = text.substr(0, hash);
  }
  size_t colon = text.find(u':');
  if (colon != u16v::npos && colon < text.find_first_of(u"/?") && IsSchemeText(text.substr(0, colon))) {
    u16 scheme(text.substr(0, colon));
    for (auto& c : scheme)
      if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');  // schemes are ASCII
    fScheme = VString(std::move(scheme));
    text.remove_prefix(colon + 1);
  }
  size_t question = text.find(u'?');
  if (question != u16v::npos) {
    fHasQuery = true;
    if (!NormalizeComponent(text.substr(question + 1), isEncoded, "#", part)) return false;
    fQuery = VString(part);
    text = text.substr(0, question);
  }
  if (text.starts_with(u"//")) {
    fHasAuthority = true;
    text.remove_prefix(2);
    size_t end = text.find(u'/');
    if (end == u16v::npos) end = text.size();
    u16v authority = text.substr(0, end);
    text.remove_prefix(end);
    size_t at = authority.rfind(u'@');
    if (at != u16v::npos) {
      fHasUserInfo = true;
      u16v info = authority.substr(0, at);
      authority.remove_prefix(at + 1);
      size_t sep = info.find(u':');
      if (sep != u16v::npos) {
        fHasPassword = true;
        if (!NormalizeComponent(info.substr(sep + 1), isEncoded, "@/?#[]", part)) return false;
        fPassword = VString(part);
        info = info.substr(0, sep);
      }
      if (!NormalizeComponent(info, isEncoded, ":@/?#[]", part)) return false;
      fUser = VString(part);
    }
    u16v portText;
    bool hasPort = false;
    if (authority.starts_with(u"[")) {  // an IPv6 address
      size_t close = authority.find(u']');
      if (close == u16v::npos) return false;
      u16v address = authority.substr(1, close - 1);
      if (address.find(u':') == u16v::npos) return false;
      for (char16_t c : address)
        if (HexValue(c) < 0 && c != u':' && c != u'.') return false;
      fHost = VString(address);
      u16v rest = authority.substr(close + 1);
      if (!rest.empty()) {
        if (rest[0] != u':') return false;
        hasPort = true;
        portText = rest.substr(1);
      }
    } else {
      size_t sep = authority.rfind(u':');
      if (sep != u16v::npos) {
        hasPort = true;
        portText = authority.substr(sep + 1);
        authority = authority.substr(0, sep);
      }
      if (!NormalizeComponent(authority, isEncoded, ":@/?#[]", part)) return false;
      fHost = VString(part);
    }
    if (hasPort && !portText.empty()) {
      if (portText.size() > 5) return false;
      sLONG port = 0;
      for (char16_t c : portText) {
        if (c < u'0' || c > u'9') return false;
        port = port * 10 + (c - u'0');
      }
      if (port > 65535) return false;
      fPort = port;
    }
  }
  if (!NormalizeComponent(text, isEncoded, "?#[]", part)) return false;
  fPath = VString(part);
  return true;
}

bool VURL::FromString(const VString& text, bool isEncoded) {
  fValid = _Parse(text.View(), isEncoded);
  if (!fValid) *this = VURL();
  return fValid;
}

bool VURL::FromRelative(const VURL& base, const VString& relative, bool isEncoded) {
  VURL r;
  if (!base.fValid || !base.HasScheme() || !r.FromString(relative, isEncoded)) {
    *this = VURL();
    return false;
  }
  VURL t;
  if (r.HasScheme()) {
    t = r;
    t.fPath = VString(RemoveDotSegments(r.fPath.View()));
  } else {
    if (r.fHasAuthority) {
      t = r;
      t.fPath = VString(RemoveDotSegments(r.fPath.View()));
    } else {
      t = base;
      if (r.fPath.IsEmpty()) {
        if (r.fHasQuery) {
          t.fHasQuery = true;
          t.fQuery = r.fQuery;
        }
      } else {
        u16 merged;
        if (r.fPath.Std().front() == u'/') {
          merged = r.fPath.Std();
        } else if (base.fHasAuthority && base.fPath.IsEmpty()) {
          merged = u"/" + r.fPath.Std();
        } else {
          const u16& bp = base.fPath.Std();
          size_t last = bp.rfind(u'/');
          merged = (last == u16::npos ? u16() : bp.substr(0, last + 1)) + r.fPath.Std();
        }
        t.fPath = VString(RemoveDotSegments(merged));
        t.fHasQuery = r.fHasQuery;
        t.fQuery = r.fQuery;
      }
    }
    t.fScheme = base.fScheme;
  }
  t.fHasFragment = r.fHasFragment;
  t.fFragment = r.fFragment;
  t.fValid = true;
  *this = t;
  return true;
}

bool VURL::FromFilePath(const VFilePath& path) {
  *this = VURL();
  if (!path.IsValid()) return false;
  VString encoded;
  Encode(path.GetPath(), encoded, false, true, true);
  fScheme = VString("file");
  fHasAuthority = true;
  fPath = encoded;
  fValid = true;
  return true;
}

bool VURL::FromRelativePath(const VFilePath& baseFolder, const VString& relativePath, FilePathStyle style) {
  return FromFilePath(VFilePath(baseFolder, relativePath, style));
}

bool VURL::GetFilePath(VFilePath& out) const {
  out.Clear();
  if (!IsFileURL()) return false;
  if (!fHost.IsEmpty() && !fHost.EqualToUSASCIICString("localhost")) return false;
  VString path;
  if (!DecodeText(fPath.View(), path)) return false;
  out.FromFullPath(path, FPS_POSIX);  // refuses NUL characters and climbs above "/"
  return out.IsValid();
}

VString& VURL::GetAbsoluteURL(VString& out, bool encoded) const {
  out.Clear();
  if (!fValid) return out;
  auto piece = [&](const VString& raw) {
    VString decoded;
    if (encoded || !DecodeText(raw.View(), decoded)) return raw;
    return decoded;
  };
  u16 s;
  if (HasScheme()) s += fScheme.Std() + u":";
  if (fHasAuthority) {
    s += u"//";
    if (fHasUserInfo) {
      s += piece(fUser).Std();
      if (fHasPassword) s += u":" + piece(fPassword).Std();
      s += u"@";
    }
    bool ipv6 = fHost.FindUniChar(u':') > 0;
    s += ipv6 ? u"[" + fHost.Std() + u"]" : piece(fHost).Std();
    if (fPort >= 0) s += u":" + VString::FromLongValue(fPort).Std();
  }
  s += piece(fPath).Std();
  if (fHasQuery) s += u"?" + piece(fQuery).Std();
  if (fHasFragment) s += u"#" + piece(fFragment).Std();
  out = VString(std::move(s));
  return out;
}

void VURL::Encode(const VString& in, VString& out, bool encodeSlashes, bool encodeReserved, bool encodeEscapes) {
  u16v s = in.View();
  u16 result;
  result.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char16_t c = s[i];
    bool escape = IsUnsafe(c) || (c == u'/' && encodeSlashes) || (encodeReserved && IsReserved(c)) ||
                  (c == u'%' && (encodeEscapes || !IsEscapeAt(s, i)));
    if (!escape) {
      result += c;
      ++i;
    } else if (!AppendEscapedChar(result, s, i)) {
      result += u"%EF%BF%BD";  // a lone surrogate becomes U+FFFD
      ++i;
    }
  }
  out = VString(std::move(result));
}

void VURL::Encode(VString& ioText, bool encodeSlashes, bool encodeReserved, bool encodeEscapes) {
  VString out;
  Encode(ioText, out, encodeSlashes, encodeReserved, encodeEscapes);
  ioText = std::move(out);
}

bool VURL::Decode(const VString& in, VString& out) {
  if (DecodeText(in.View(), out)) return true;
  out.Clear();
  return false;
}

bool VURL::Decode(VString& ioText) {
  VString out;
  if (!DecodeText(ioText.View(), out)) return false;
  ioText = std::move(out);
  return true;
}

bool VURL::Convert(const VString& text, VString& outPath, FilePathStyle to) {
  outPath.Clear();
  VFilePath path;
  if (text.BeginsWithRaw(VString("file:"))) {
    VURL url(text, true);
    if (!url.GetFilePath(path)) return false;
  } else if (text.GetUniChar(1) == u'/') {
    path.FromFullPath(text, FPS_POSIX);
  } else if (text.FindUniChar(u':') > 1) {
    path.FromFullPath(text, FPS_SYSTEM);
  }
  if (!path.IsValid()) return false;
  path.GetPath(outPath, to);
  return true;
}

bool VURL::ContainsOnlySafeCharacters(const VString& text) {
  for (UniChar c : text.View())
    if (IsUnsafe(c)) return false;
  return true;
}

}  // namespace vkit
