#include "platform/bedrock/files/VFilePath.h"

#include <vector>

#include "platform/bedrock/files/VFileNameCase.h"

namespace vkit {

namespace {

using Parts = std::vector<std::u16string>;

bool IsReservedName(std::u16string_view name) { return name == u"." || name == u".."; }

bool HasNul(std::u16string_view text) { return text.find(u'\0') != std::u16string_view::npos; }

// Swaps ":" and "/" in a name: a POSIX name may hold ":", a system name may hold "/".
std::u16string SwapSeparators(std::u16string_view name) {
  std::u16string out(name);
  for (auto& c : out) {
    if (c == u'/') c = u':';
    else if (c == u':') c = u'/';
  }
  return out;
}

// The names of a normalized native full path ("/a/b/" gives a, b).
Parts SplitNative(const std::u16string& path, bool& isFolder) {
  Parts parts;
  isFolder = !path.empty() && path.back() == u'/';
  size_t i = 1;
  while (i < path.size()) {
    size_t j = path.find(u'/', i);
    if (j == std::u16string::npos) j = path.size();
    parts.emplace_back(path, i, j - i);
    i = j + 1;
  }
  return parts;
}

std::u16string JoinNative(const Parts& parts, bool isFolder) {
  std::u16string out(1, u'/');
  for (size_t i = 0; i < parts.size(); ++i) {
    out += parts[i];
    if (i + 1 < parts.size() || isFolder) out += u'/';
  }
  return out;
}

// POSIX names: "" and "." stay, ".." climbs. Returns false when climbing above the root.
bool ApplyPosix(Parts& parts, std::u16string_view text, bool& isFolder) {
  size_t i = 0;
  std::u16string_view last;
  while (i <= text.size()) {
    size_t j = text.find(u'/', i);
    if (j == std::u16string_view::npos) j = text.size();
    std::u16string_view name = text.substr(i, j - i);
    last = name;
    if (name == u"..") {
      if (parts.empty()) return false;
      parts.pop_back();
    } else if (!name.empty() && name != u".") {
      parts.emplace_back(name);
    }
    i = j + 1;
  }
  isFolder = text.empty() || text.back() == u'/' || last == u"." || last == u"..";
  return true;
}

// System names (see the header): a run of k colons between names is one separator and
// k-1 climbs; a leading run (relative texts) climbs k levels; a trailing run marks a folder.
bool ApplySystem(Parts& parts, std::u16string_view text, bool relative, bool& isFolder) {
  auto climb = [&parts](size_t n) {
    for (; n > 0; --n) {
      if (parts.empty()) return false;
      parts.pop_back();
    }
    return true;
  };
  size_t i = 0;
  isFolder = text.empty();
  if (relative) {
    while (i < text.size() && text[i] == u':') ++i;
    if (!climb(i)) return false;
    if (i > 0 && i == text.size()) isFolder = true;
  }
  while (i < text.size()) {
    size_t j = text.find(u':', i);
    if (j == std::u16string_view::npos) j = text.size();
    std::u16string_view name = text.substr(i, j - i);
    if (IsReservedName(name)) return false;  // "." and ".." are no names in this form
    parts.push_back(SwapSeparators(name));
    size_t k = j;
    while (k < text.size() && text[k] == u':') ++k;
    if (k > j) {
      if (!climb(k - j - 1)) return false;
      if (k == text.size()) isFolder = true;
    }
    i = k;
  }
  return true;
}

bool EqualNoCase(const VString& a, const VString& b) { return FoldFileNameCase(a) == FoldFileNameCase(b); }

}  // namespace

bool VFilePath::IsValidName(const VString& name) {
  std::u16string_view n = name.View();
  return !n.empty() && !HasNul(n) && n.find(u'/') == std::u16string_view::npos && !IsReservedName(n);
}

VFilePath& VFilePath::FromFullPath(const VString& fullPath, FilePathStyle style) {
  std::u16string_view text = fullPath.View();
  fPath.Clear();
  if (text.empty() || HasNul(text)) return *this;
  Parts parts;
  bool isFolder = false;
  bool ok;
  if (style == FPS_SYSTEM) {
    ok = text.front() != u':' && ApplySystem(parts, text, false, isFolder);
  } else {
    ok = text.front() == u'/' && ApplyPosix(parts, text.substr(1), isFolder);
  }
  if (ok) fPath = VString(JoinNative(parts, isFolder || parts.empty()));
  return *this;
}

VFilePath& VFilePath::FromRelativePath(const VFilePath& base, const VString& relativePath, FilePathStyle style) {
  std::u16string_view text = relativePath.View();
  if (!base.IsValid() || HasNul(text)) {
    fPath.Clear();
    return *this;
  }
  bool baseIsFolder;
  Parts parts = SplitNative(base.fPath.Std(), baseIsFolder);
  if (!baseIsFolder && !parts.empty()) parts.pop_back();
  bool isFolder = false;
  bool ok;
  if (style == FPS_SYSTEM) {
    ok = ApplySystem(parts, text, true, isFolder);
  } else {
    // A leading "/" would make the text a full path; a relative path never is one.
    ok = (text.empty() || text.front() != u'/') && ApplyPosix(parts, text, isFolder);
  }
  if (ok) fPath = VString(JoinNative(parts, isFolder || parts.empty()));
  else fPath.Clear();
  return *this;
}

VString& VFilePath::GetPath(VString& out, FilePathStyle style) const {
  if (style != FPS_SYSTEM || !IsValid()) {
    out = fPath;
    return out;
  }
  bool isFolder;
  Parts parts = SplitNative(fPath.Std(), isFolder);
  std::u16string s;
  for (size_t i = 0; i < parts.size(); ++i) {
    s += SwapSeparators(parts[i]);
    if (i + 1 < parts.size() || isFolder) s += u':';
  }
  out = VString(std::move(s));
  return out;
}

bool VFilePath::_GetNameRange(size_t& start, size_t& length) const {
  const std::u16string& p = fPath.Std();
  if (p.size() <= 1) return false;  // empty or root
  size_t end = p.back() == kSEPARATOR ? p.size() - 1 : p.size();
  start = p.rfind(kSEPARATOR, end - 1) + 1;
  length = end - start;
  return true;
}

bool VFilePath::GetName(VString& out) const {
  size_t start, length;
  out.Clear();
  if (!_GetNameRange(start, length)) return false;
  out = VString(std::u16string_view(fPath.Std()).substr(start, length));
  return true;
}

bool VFilePath::GetFileName(VString& out, bool withExtension) const {
  if (!IsFile()) {
    out.Clear();
    return false;
  }
  return GetFolderName(out, withExtension);  // the same rule for both kinds
}

bool VFilePath::GetFolderName(VString& out, bool withExtension) const {
  if (!GetName(out)) return false;
  if (!withExtension) {
    VIndex dot = out.FindRawReverse(VString("."));
    if (dot > 1) out.Truncate(dot - 1);
  }
  return true;
}

bool VFilePath::GetExtension(VString& out) const {
  VString name;
  out.Clear();
  if (!GetName(name)) return false;
  VIndex dot = name.FindRawReverse(VString("."));
  if (dot <= 1) return false;
  name.GetSubString(dot + 1, name.GetLength() - dot, out);
  return true;
}

bool VFilePath::MatchExtension(const VString& extension, bool caseSensitive) const {
  VString ext;
  GetExtension(ext);
  VString wanted = extension;
  if (wanted.GetUniChar(1) == u'.') wanted.Remove(1, 1);
  return caseSensitive ? ext == wanted : EqualNoCase(ext, wanted);
}

VFilePath& VFilePath::SetExtension(const VString& extension) {
  VString name;
  if (!GetFolderName(name, false)) return *this;
  if (!extension.IsEmpty()) {
    name.AppendChar('.');
    name += extension.GetUniChar(1) == u'.' ? extension.GetSubString(2, extension.GetLength() - 1) : extension;
  }
  return SetFileName(name, true);
}

VFilePath& VFilePath::SetFileName(const VString& name, bool withExtension) {
  size_t start, length;
  if (!_GetNameRange(start, length)) return *this;
  VString full = name;
  if (!withExtension) {
    VString ext;
    if (GetExtension(ext)) full.AppendChar('.').AppendString(ext);
  }
  if (!IsValidName(full)) {
    fPath.Clear();
    return *this;
  }
  fPath.StdForModify().replace(start, length, full.Std());
  return *this;
}

bool VFilePath::GetParent(VFilePath& out) const {
  size_t start, length;
  if (!_GetNameRange(start, length)) {
    out.Clear();
    return false;
  }
  out.fPath = VString(std::u16string_view(fPath.Std()).substr(0, start));
  return true;
}

VFilePath& VFilePath::ToParent() {
  VFilePath parent;
  GetParent(parent);
  return *this = parent;
}

VFilePath& VFilePath::ToFolder() {
  if (IsFile()) ToParent();
  return *this;
}

VFilePath& VFilePath::ToSubFolder(const VString& name) {
  ToFolder();
  if (!IsValid()) return *this;
  if (!IsValidName(name)) {
    fPath.Clear();
    return *this;
  }
  fPath.AppendString(name).AppendUniChar(kSEPARATOR);
  return *this;
}

VFilePath& VFilePath::ToSubFile(const VString& name) {
  ToFolder();
  if (!IsValid()) return *this;
  if (!IsValidName(name)) {
    fPath.Clear();
    return *this;
  }
  fPath.AppendString(name);
  return *this;
}

bool VFilePath::IsChildOf(const VFilePath& folder) const {
  if (!folder.IsFolder() || !IsValid()) return false;
  return fPath.GetLength() > folder.fPath.GetLength() && fPath.BeginsWithRaw(folder.fPath);
}

bool VFilePath::GetRelativePath(const VFilePath& base, VString& out, FilePathStyle style, bool allowParent) const {
  out.Clear();
  if (!IsValid() || !base.IsValid()) return false;
  bool baseIsFolder, isFolder;
  Parts from = SplitNative(base.fPath.Std(), baseIsFolder);
  if (!baseIsFolder && !from.empty()) from.pop_back();
  Parts to = SplitNative(fPath.Std(), isFolder);
  size_t common = 0;
  while (common < from.size() && common < to.size() && from[common] == to[common]) ++common;
  size_t ups = from.size() - common;
  if (ups > 0 && !allowParent) return false;
  if (common == to.size() && !isFolder) return false;  // a file cannot be an ancestor
  std::u16string s;
  const bool system = style == FPS_SYSTEM;
  const char16_t sep = system ? u':' : u'/';
  for (size_t i = 0; i < ups; ++i) s += system ? u":" : u"../";
  for (size_t i = common; i < to.size(); ++i) {
    s += system ? SwapSeparators(to[i]) : to[i];
    if (i + 1 < to.size() || isFolder) s += sep;
  }
  out = VString(std::move(s));
  return true;
}

}  // namespace vkit
