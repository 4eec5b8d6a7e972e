// A URL: scheme, user, password, host, port, path, query and fragment
// ("scheme://user:password@host:port/path?query#fragment"). Kept in encoded form (percent
// escapes); getters decode unless told otherwise.
// - No port gives -1; an IPv6 host is given without its brackets ("::1").
// - A text said to be encoded must hold valid escapes ("%" and two hex digits), else the
//   URL is not valid; characters that cannot stand in a URL (spaces, non-ASCII, ...) are
//   escaped on the way in. A text said not to be encoded has every such character escaped,
//   "%" included.
// - Decoding refuses bad escapes and escapes that do not form UTF-8.
#pragma once

#include "platform/bedrock/files/VFilePath.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {

class VURL : public VObject {
 public:
  VURL() = default;
  VURL(const VString& text, bool isEncoded) { FromString(text, isEncoded); }
  // relative resolved against base (RFC 3986 rules).
  VURL(const VURL& base, const VString& relative, bool isEncoded = true) { FromRelative(base, relative, isEncoded); }
  explicit VURL(const VFilePath& path) { FromFilePath(path); }

  // Each answers IsValid().
  bool FromString(const VString& text, bool isEncoded = true);
  bool FromRelative(const VURL& base, const VString& relative, bool isEncoded = true);
  // A "file://" URL for a full path (a folder keeps its final "/").
  bool FromFilePath(const VFilePath& path);
  // The file URL of a path relative to a base folder, in the given path style.
  bool FromRelativePath(const VFilePath& baseFolder, const VString& relativePath, FilePathStyle style = FPS_POSIX);
  void Clear() { *this = VURL(); }

  bool IsValid() const { return fValid; }
  bool HasScheme() const { return !fScheme.IsEmpty(); }
  bool IsFileURL() const { return fValid && fScheme.EqualToUSASCIICString("file"); }

  // The scheme in lower case, without ":".
  const VString& GetScheme() const { return fScheme; }
  bool GetUserName(VString& out, bool decoded = true) const { return _Get(fUser, out, decoded); }
  bool GetPassword(VString& out, bool decoded = true) const { return _Get(fPassword, out, decoded); }
  bool GetHostName(VString& out, bool decoded = true) const { return _Get(fHost, out, decoded); }
  sLONG GetPortNumber() const { return fPort; }
  bool GetPath(VString& out, bool decoded = true) const { return _Get(fPath, out, decoded); }
  bool GetQuery(VString& out, bool decoded = true) const { return _Get(fQuery, out, decoded); }
  bool GetFragment(VString& out, bool decoded = true) const { return _Get(fFragment, out, decoded); }
  // The full path of a "file:" URL on this machine (no host, or "localhost").
  bool GetFilePath(VFilePath& out) const;

  // The whole URL text, encoded (or with every component decoded).
  VString& GetAbsoluteURL(VString& out, bool encoded = true) const;
  VString GetAbsoluteURL(bool encoded = true) const { VString s; return GetAbsoluteURL(s, encoded); }

  // Percent-encodes what cannot stand in a URL (spaces, controls, non-ASCII as UTF-8 bytes,
  // and "\"<>\\^`{|}"). Options: also "/"; also the reserved characters ":?#[]@!$&'()*+,;=";
  // also a "%" that already starts a valid escape (otherwise escapes are kept, so encoding
  // twice changes nothing).
  static void Encode(const VString& in, VString& out, bool encodeSlashes = false, bool encodeReserved = false,
                     bool encodeEscapes = false);
  static void Encode(VString& ioText, bool encodeSlashes = false, bool encodeReserved = false, bool encodeEscapes = false);
  // Decodes escapes; false (and out empty) for a bad escape or bytes that are not UTF-8.
  static bool Decode(const VString& in, VString& out);
  static bool Decode(VString& ioText);
  // A path from a "file:" URL, a POSIX full path or a system full path, in the wanted style.
  static bool Convert(const VString& text, VString& outPath, FilePathStyle to = FPS_NATIVE);
  // True when every character may stand in a URL as it is.
  static bool ContainsOnlySafeCharacters(const VString& text);

 private:
  bool _Get(const VString& raw, VString& out, bool decoded) const;
  bool _Parse(std::u16string_view text, bool isEncoded);

  VString fScheme, fUser, fPassword, fHost, fPath, fQuery, fFragment;
  sLONG fPort = -1;
  bool fHasAuthority = false, fHasUserInfo = false, fHasPassword = false, fHasQuery = false, fHasFragment = false;
  bool fValid = false;
};

}  // namespace vkit
