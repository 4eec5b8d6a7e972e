#include "language/code/naming/VMethodPath.h"

#include <vector>

#include "database/catalogues/CatalogueRecords.h"

namespace q7 {

using vkit::UniChar;
using vkit::VString;

namespace {

// Fixed, never localized: entry 0 is a placeholder no valid number reaches.
const char* const kDatabaseMethodPathNames[] = {
    "none",           "onStartup",           "onServerStartup",         "onExit",
    "onServerShutdown", "onServerOpenConnection", "onWebConnection",    "onServerCloseConnection",
    "onWebAuthentication", "onBackupStartup", "onBackupShutdown",        "onDrop",
    "onSqlAuthentication", "onWebSessionSuspend", "onSystemEvent",       "onHostDatabaseEvent",
    "onRESTAuthentication"};
static_assert(std::size(kDatabaseMethodPathNames) == VMethodPath::kDatabaseMethodCount + 1);

bool IsEscaped(UniChar c) {
  switch (c) {
    case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|': case '%':
      return true;
    default:
      return false;
  }
}

int HexDigit(UniChar c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;  // not a digit: read as 0, like the toolbox's hexadecimal reading
}

VString Decoded(VString part) {
  VMethodPath::DecodePartOfMethodPath(part);
  return part;
}

VString Encoded(VString part) {
  VMethodPath::EncodePartOfMethodPath(part);
  return part;
}

}  // namespace

bool SameCodeName(const VString& a, const VString& b) { return catalogue::SameName(a, b); }

void VMethodPath::Clear() {
  fKind = ePath_None;
  fName.Clear();
  fTableName.Clear();
  fObjectName.Clear();
  fPathText.Clear();
}

void VMethodPath::InitFromPath(const VString& path) {
  Clear();
  fPathText = path;
  std::vector<VString> parts;
  path.GetSubStrings('/', parts, false, false);
  if (parts.empty()) return;
  const size_t n = parts.size();
  const VString& first = parts[0];
  if (SameCodeName(first, VString(kPrefix_DatabaseMethod))) {
    if (n == 2) {
      fKind = ePath_DatabaseMethod;
      fName = parts[1];
    }
  } else if (SameCodeName(first, VString(kPrefix_Trigger))) {
    if (n == 2) {
      fKind = ePath_Trigger;
      fTableName = Decoded(parts[1]);
    }
  } else if (SameCodeName(first, VString(kPrefix_ProjectForm))) {
    if (n == 3) {
      fKind = ePath_ProjectForm;
      fName = Decoded(parts[1]);
      if (!SameCodeName(parts[2], VString(kSuffix_FormMethod))) fObjectName = Decoded(parts[2]);
    }
  } else if (SameCodeName(first, VString(kPrefix_TableForm))) {
    if (n == 4) {
      fKind = ePath_TableForm;
      fTableName = Decoded(parts[1]);
      fName = Decoded(parts[2]);
      if (!SameCodeName(parts[3], VString(kSuffix_FormMethod))) fObjectName = Decoded(parts[3]);
    }
  } else {
    fKind = ePath_ProjectMethod;  // further parts are ignored: a/b names the method a
    fName = Decoded(first);
  }
}

void VMethodPath::InitFromProjectMethod(const VString& name) {
  Clear();
  fKind = ePath_ProjectMethod;
  fName = name;
}

void VMethodPath::InitFromDatabaseMethod(const VString& pathName) {
  Clear();
  fKind = ePath_DatabaseMethod;
  fName = pathName;
}

void VMethodPath::InitFromProjectFormMethod(const VString& formName) {
  Clear();
  fKind = ePath_ProjectForm;
  fName = formName;
}

void VMethodPath::InitFromProjectFormObjectMethod(const VString& formName, const VString& objectName) {
  InitFromProjectFormMethod(formName);
  fObjectName = objectName;
}

void VMethodPath::InitFromTriggerMethod(const VString& tableName) {
  Clear();
  fKind = ePath_Trigger;
  fTableName = tableName;
}

void VMethodPath::InitFromTableFormMethod(const VString& tableName, const VString& formName) {
  Clear();
  fKind = ePath_TableForm;
  fTableName = tableName;
  fName = formName;
}

void VMethodPath::InitFromTableFormObjectMethod(const VString& tableName, const VString& formName,
                                                const VString& objectName) {
  InitFromTableFormMethod(tableName, formName);
  fObjectName = objectName;
}

void VMethodPath::GetPath(VString& out) const {
  out.Clear();
  const VString slash("/");
  const VString objectPart = fObjectName.IsNullOrEmpty() ? VString(kSuffix_FormMethod) : Encoded(fObjectName);
  switch (fKind) {
    case ePath_ProjectMethod:
      out = Encoded(fName);
      break;
    case ePath_DatabaseMethod:
      out = VString(kPrefix_DatabaseMethod) + slash + fName;
      break;
    case ePath_ProjectForm:
      out = VString(kPrefix_ProjectForm) + slash + Encoded(fName) + slash + objectPart;
      break;
    case ePath_Trigger:
      out = VString(kPrefix_Trigger) + slash + Encoded(fTableName);
      break;
    case ePath_TableForm:
      out = VString(kPrefix_TableForm) + slash + Encoded(fTableName) + slash + Encoded(fName) + slash + objectPart;
      break;
    default:
      out = fPathText;
      break;
  }
}

bool VMethodPath::IsTableFormMethod() const {
  return fKind == ePath_TableForm && !fTableName.IsNullOrEmpty() && !fName.IsNullOrEmpty();
}

bool VMethodPath::IsFormObjectMethod() const {
  if (fObjectName.IsNullOrEmpty()) return false;
  return (fKind == ePath_ProjectForm && !fName.IsNullOrEmpty()) || IsTableFormMethod();
}

void VMethodPath::EncodePartOfMethodPath(VString& ioPart) {
  if (ioPart.IsNullOrEmpty()) return;
  static const char kHexa[] = "0123456789ABCDEF";
  VString out;
  out.Reserve(ioPart.GetLength());
  for (UniChar c : ioPart.View()) {
    if (IsEscaped(c)) {
      out.AppendUniChar('%');
      out.AppendChar(kHexa[(c >> 4) & 0xF]);
      out.AppendChar(kHexa[c & 0xF]);
    } else {
      out.AppendUniChar(c);
    }
  }
  ioPart = out;
}

void VMethodPath::DecodePartOfMethodPath(VString& ioPart) {
  if (ioPart.IsNullOrEmpty()) return;
  const std::u16string_view in = ioPart.View();
  VString out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      out.AppendUniChar(in[i]);
    } else if (i + 2 < in.size()) {
      out.AppendUniChar(UniChar(HexDigit(in[i + 1]) * 16 + HexDigit(in[i + 2])));
      i += 2;
    }
    // a "%" with fewer than two characters after it is dropped
  }
  ioPart = out;
}

bool VMethodPath::GetDatabaseMethodPathName(int32_t number, VString& out) {
  if (number < 1 || number > kDatabaseMethodCount) return false;
  out = VString(kDatabaseMethodPathNames[number]);
  return true;
}

bool VMethodPath::GetDatabaseMethodIndexFromPathName(const VString& name, int32_t& number) {
  number = 0;
  if (name.IsNullOrEmpty()) return false;
  for (int32_t i = 0; i <= kDatabaseMethodCount; ++i) {
    if (SameCodeName(name, VString(kDatabaseMethodPathNames[i]))) {
      number = i;
      break;
    }
  }
  return number >= 1 && number <= kDatabaseMethodCount;
}

}  // namespace q7
