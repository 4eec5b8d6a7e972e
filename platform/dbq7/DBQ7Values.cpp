#include "platform/dbq7/DBQ7Values.h"

#include <cstring>

#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/time/VDuration.h"
#include "platform/bedrock/time/VTime.h"
#include "platform/bedrock/values/VBlobWithPtr.h"
#include "platform/bedrock/values/VEmpty.h"
#include "platform/bedrock/values/VLong8.h"
#include "platform/bedrock/values/VReal.h"
#include "platform/bedrock/values/VUUID.h"
#include "platform/dbq7/DBQ7Connection.h"

namespace vkit {

DBQ7Storage DBQ7StorageOf(const VValueSingle* v) {
  if (!v || v->IsNull()) return DBQ7Storage::kNull;
  switch (v->GetValueKind()) {
    case VK_EMPTY: return DBQ7Storage::kNull;
    case VK_REAL: case VK_FLOAT: return DBQ7Storage::kReal;
    case VK_STRING: case VK_TEXT: return DBQ7Storage::kText;
    case VK_BLOB: case VK_IMAGE: case VK_UUID: return DBQ7Storage::kBytes;
    default: return DBQ7Storage::kInteger;
  }
}

ValueKind DBQ7ValueKindOfField(sWORD k) {
  switch (k) {
    case DBQ7_Float: return VK_REAL;
    case DBQ7_Text: case DBQ7_Object: return VK_STRING;
    case DBQ7_Picture: case DBQ7_BlobField: return VK_BLOB;
    case DBQ7_SubTable: return VK_LONG;
    case DBQ7_SubTableKey: return VK_LONG8;
    default: return ValueKind(k);
  }
}

DBQ7Storage DBQ7StorageOfFieldKind(sWORD k) {
  if (DBQ7IsTextKind(k)) return DBQ7Storage::kText;
  if (DBQ7IsBytesKind(k)) return DBQ7Storage::kBytes;
  if (k == DBQ7_Real || k == DBQ7_Float) return DBQ7Storage::kReal;
  return DBQ7Storage::kInteger;
}

VValueSingle* DBQ7NewFieldValue(sWORD fieldKind) {
  VValueSingle* v = VValue::NewValueFromValueKind(DBQ7ValueKindOfField(fieldKind));
  if (!v) v = new VLong8();
  v->SetNull(true);
  return v;
}

int DBQ7BindValue(sqlite3_stmt* s, int idx, const VValueSingle* v, bool stable) {
  if (!v || v->IsNull()) return sqlite3_bind_null(s, idx);
  switch (v->GetValueKind()) {
    case VK_EMPTY: return sqlite3_bind_null(s, idx);
    case VK_REAL: case VK_FLOAT: return sqlite3_bind_double(s, idx, v->GetReal());
    case VK_TIME: return sqlite3_bind_int64(s, idx, static_cast<const VTime*>(v)->GetUnixMilliseconds());
    case VK_STRING: {
      const VString& t = *static_cast<const VString*>(v);
      return sqlite3_bind_text16(s, idx, t.GetCPointer(), int(t.GetLength() * sizeof(UniChar)),
                                 stable ? SQLITE_STATIC : SQLITE_TRANSIENT);
    }
    case VK_UUID:
      return sqlite3_bind_blob(s, idx, static_cast<const VUUID*>(v)->GetBuffer().data(), 16,
                               stable ? SQLITE_STATIC : SQLITE_TRANSIENT);
    case VK_BLOB: {
      if (auto* b = dynamic_cast<const VBlobWithPtr*>(v)) {
        if (b->GetSize() == 0) return sqlite3_bind_zeroblob(s, idx, 0);
        return sqlite3_bind_blob64(s, idx, b->GetDataPtr(), b->GetSize(), stable ? SQLITE_STATIC : SQLITE_TRANSIENT);
      }
      const VBlob* b = static_cast<const VBlob*>(v);
      std::vector<uint8_t> bytes(b->GetSize());
      if (!bytes.empty()) b->GetData(bytes.data(), bytes.size());
      return bytes.empty() ? sqlite3_bind_zeroblob(s, idx, 0)
                           : sqlite3_bind_blob64(s, idx, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    }
    default: return sqlite3_bind_int64(s, idx, v->GetLong8());
  }
}

void DBQ7ReadColumn(sqlite3_stmt* s, int i, VValueSingle& v) {
  int type = sqlite3_column_type(s, i);
  if (type == SQLITE_NULL) { v.SetNull(true); return; }
  switch (v.GetValueKind()) {
    case VK_STRING: {
      auto& t = static_cast<VString&>(v);
      const void* p = sqlite3_column_text16(s, i);
      t.StdForModify().assign(static_cast<const UniChar*>(p), size_t(sqlite3_column_bytes16(s, i) / 2));
      return;
    }
    case VK_REAL: case VK_FLOAT: v.FromReal(sqlite3_column_double(s, i)); return;
    case VK_TIME: static_cast<VTime&>(v).FromUnixMilliseconds(sqlite3_column_int64(s, i)); return;
    case VK_BLOB: {
      auto& b = static_cast<VBlob&>(v);
      const void* p = sqlite3_column_blob(s, i);
      VSize n = VSize(sqlite3_column_bytes(s, i));
      b.SetSize(0);
      if (n) b.PutData(p, n, 0);
      b.SetNull(false);
      return;
    }
    case VK_UUID: {
      auto& u = static_cast<VUUID&>(v);
      if (sqlite3_column_bytes(s, i) == 16) u.FromBytes(static_cast<const uint8_t*>(sqlite3_column_blob(s, i)));
      else u.SetNull(true);
      return;
    }
    case VK_EMPTY: return;
    default:
      if (type == SQLITE_FLOAT) v.FromReal(sqlite3_column_double(s, i));
      else v.FromLong8(sqlite3_column_int64(s, i));
      return;
  }
}

VValueSingle* DBQ7NewValueFromColumn(sqlite3_stmt* s, int i) {
  VValueSingle* v;
  switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER: v = new VLong8(); break;
    case SQLITE_FLOAT: v = new VReal(); break;
    case SQLITE_TEXT: v = new VString(); break;
    case SQLITE_BLOB: v = new VBlobWithPtr(); break;
    default: return new VEmpty();
  }
  DBQ7ReadColumn(s, i, *v);
  return v;
}

int DBQ7CompareValues(const VValueSingle* a, const VValueSingle* b) {
  auto rank = [](DBQ7Storage st) {
    switch (st) {
      case DBQ7Storage::kNull: return 0;
      case DBQ7Storage::kInteger: case DBQ7Storage::kReal: return 1;
      case DBQ7Storage::kText: return 2;
      default: return 3;
    }
  };
  DBQ7Storage sa = DBQ7StorageOf(a), sb = DBQ7StorageOf(b);
  int ra = rank(sa), rb = rank(sb);
  if (ra != rb) return ra < rb ? -1 : 1;
  switch (ra) {
    case 0: return 0;
    case 1:
      if (sa == DBQ7Storage::kInteger && sb == DBQ7Storage::kInteger) {
        sLONG8 x = a->GetValueKind() == VK_TIME ? static_cast<const VTime*>(a)->GetUnixMilliseconds() : a->GetLong8();
        sLONG8 y = b->GetValueKind() == VK_TIME ? static_cast<const VTime*>(b)->GetUnixMilliseconds() : b->GetLong8();
        return x < y ? -1 : x > y;
      }
      return a->GetReal() < b->GetReal() ? -1 : a->GetReal() > b->GetReal();
    case 2: {
      const VString& x = *static_cast<const VString*>(a);
      const VString& y = *static_cast<const VString*>(b);
      return DBQ7CompareText(x.GetCPointer(), x.GetLength(), y.GetCPointer(), y.GetLength());
    }
    default: {
      std::vector<uint8_t> x, y;
      DBQ7GetBytes(a, x);
      DBQ7GetBytes(b, y);
      return x < y ? -1 : (x == y ? 0 : 1);
    }
  }
}

void DBQ7GetBytes(const VValueSingle* v, std::vector<uint8_t>& out) {
  out.clear();
  if (!v || v->IsNull()) return;
  if (v->GetValueKind() == VK_UUID) {
    const auto& b = static_cast<const VUUID*>(v)->GetBuffer();
    out.assign(b.begin(), b.end());
  } else if (v->GetValueKind() == VK_BLOB) {
    const VBlob* b = static_cast<const VBlob*>(v);
    out.resize(b->GetSize());
    if (!out.empty()) b->GetData(out.data(), out.size());
  }
}

bool DBQ7IsCompatible(sWORD kind, const VValueSingle* v) {
  switch (DBQ7StorageOf(v)) {
    case DBQ7Storage::kNull: return true;
    case DBQ7Storage::kText: return DBQ7IsTextKind(kind);
    case DBQ7Storage::kBytes: return DBQ7IsBytesKind(kind) && (kind != DBQ7_UUID || v->GetValueKind() == VK_UUID);
    default: return !DBQ7IsTextKind(kind) && !DBQ7IsBytesKind(kind);
  }
}

bool DBQ7SplitAttributePath(const VString& attributePath, std::string& outPath, std::string& outElementPath,
                            bool& outEach) {
  const std::u16string& path = attributePath.Std();
  const size_t each = path.find(u"[]");
  outEach = each != std::u16string::npos;
  outElementPath.clear();
  if (!outEach) return DBQ7JsonPath(attributePath, outPath);
  const size_t rest = each + 2;  // after "[]": nothing, or "." and the path inside each element
  if (rest < path.size() && path[rest] != u'.') return false;
  if (!DBQ7JsonPath(VString(path.data(), VIndex(each)), outPath)) return false;
  if (rest == path.size()) {
    outElementPath.assign(1, '$');  // the element itself
    return true;
  }
  return DBQ7JsonPath(VString(path.data() + rest + 1, VIndex(path.size() - rest - 1)), outElementPath);
}

}  // namespace vkit

namespace vkit {

std::string DBQ7UUIDToText(const VUUID& id) {
  VString s;
  id.GetString(s);
  return s.ToUTF8();
}

bool DBQ7UUIDFromText(std::string_view text, VUUID& out) {
  VUUIDBuffer b;
  if (!VUUID::ParseString(VString(text), b)) return false;
  out.FromBuffer(b);
  return true;
}

bool DBQ7JsonPath(const VString& attributePath, std::string& out) {
  std::string path = attributePath.ToUTF8();
  out.assign(1, '$');
  size_t i = 0;
  while (i <= path.size()) {
    size_t end = path.find('.', i);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(i, end - i);
    size_t bracket = part.find('[');
    std::string name = part.substr(0, bracket);
    if (name.empty() || name.find('"') != std::string::npos || name.find(']') != std::string::npos) return false;
    out += ".\"" + name + "\"";
    while (bracket != std::string::npos) {
      size_t close = part.find(']', bracket);
      if (close == std::string::npos || close == bracket + 1 || close - bracket > 10) return false;
      for (size_t k = bracket + 1; k < close; ++k) if (part[k] < '0' || part[k] > '9') return false;
      out += part.substr(bracket, close - bracket + 1);
      bracket = close + 1 == part.size() ? std::string::npos : close + 1;
      if (bracket != std::string::npos && part[bracket] != '[') return false;
    }
    i = end + 1;
  }
  return true;
}

}  // namespace vkit
