#include "platform/bedrock/files/VFileKindTable.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/bedrock/files/VFileNameCase.h"

namespace vkit {

namespace {

struct Kind {
  std::vector<VString> fExtensions;  // lower case
  std::vector<VString> fConformsTo;
};

struct Table {
  std::mutex fMutex;
  std::unordered_map<VString, Kind, VStringHash> fKinds;
  Table() {
    fKinds[VString("public.text")] = {{}, {VString("public.data")}};
    fKinds[VString("public.plain-text")] = {{VString("txt"), VString("text")}, {VString("public.text")}};
    fKinds[VString("public.xml")] = {{VString("xml")}, {VString("public.text")}};
    fKinds[VString("public.json")] = {{VString("json")}, {VString("public.text")}};
    fKinds[VString("public.html")] = {{VString("html"), VString("htm")}, {VString("public.text")}};
    fKinds[VString("public.sql")] = {{VString("sql")}, {VString("public.text")}};
    fKinds[VString("public.image")] = {{}, {VString("public.data")}};
    fKinds[VString("public.png")] = {{VString("png")}, {VString("public.image")}};
    fKinds[VString("public.jpeg")] = {{VString("jpg"), VString("jpeg")}, {VString("public.image")}};
  }
};

Table& GetTable() {
  static Table sTable;
  return sTable;
}

VString Lower(const VString& s) { return FoldFileNameCase(s); }

// Whether kind conforms to wanted, following the conformance lists (cycles are cut).
bool Conforms(const Table& table, const VString& kind, const VString& wanted,
              std::unordered_set<VString, VStringHash>& seen) {
  if (kind == wanted) return true;
  if (!seen.insert(kind).second) return false;
  auto it = table.fKinds.find(kind);
  if (it == table.fKinds.end()) return false;
  for (auto& parent : it->second.fConformsTo)
    if (Conforms(table, parent, wanted, seen)) return true;
  return false;
}

}  // namespace

void VFileKindTable::RegisterKind(const VString& kindID, const std::vector<VString>& extensions,
                                  const std::vector<VString>& conformsTo) {
  Kind kind;
  for (auto& e : extensions) kind.fExtensions.push_back(Lower(e.GetUniChar(1) == u'.' ? e.GetSubString(2, e.GetLength()) : e));
  kind.fConformsTo = conformsTo;
  Table& table = GetTable();
  std::lock_guard lock(table.fMutex);
  table.fKinds[kindID] = std::move(kind);
}

void VFileKindTable::UnregisterKind(const VString& kindID) {
  Table& table = GetTable();
  std::lock_guard lock(table.fMutex);
  table.fKinds.erase(kindID);
}

bool VFileKindTable::ExtensionConformsTo(const VString& extension, const VString& kindID) {
  if (kindID.EqualToUSASCIICString("public.data") || kindID.EqualToUSASCIICString("public.item")) return true;
  if (extension.IsEmpty()) return false;
  VString ext = Lower(extension);
  Table& table = GetTable();
  std::lock_guard lock(table.fMutex);
  for (auto& [id, kind] : table.fKinds) {
    for (auto& e : kind.fExtensions) {
      if (e != ext) continue;
      std::unordered_set<VString, VStringHash> seen;
      if (Conforms(table, id, kindID, seen)) return true;
    }
  }
  return false;
}

bool VFileKindTable::GetPreferredExtension(const VString& kindID, VString& outExtension) {
  Table& table = GetTable();
  std::lock_guard lock(table.fMutex);
  auto it = table.fKinds.find(kindID);
  outExtension.Clear();
  if (it == table.fKinds.end() || it->second.fExtensions.empty()) return false;
  outExtension = it->second.fExtensions.front();
  return true;
}

bool VFileKindTable::IsKindRegistered(const VString& kindID) {
  Table& table = GetTable();
  std::lock_guard lock(table.fMutex);
  return table.fKinds.count(kindID) != 0;
}

bool VFileKindTable::KindConformsTo(const VString& kindID, const VString& wantedID) {
  if (wantedID.EqualToUSASCIICString("public.data") || wantedID.EqualToUSASCIICString("public.item")) return true;
  Table& table = GetTable();
  std::lock_guard lock(table.fMutex);
  std::unordered_set<VString, VStringHash> seen;
  return Conforms(table, kindID, wantedID, seen);
}

void VFileKindTable::GetKindsForExtension(const VString& extension, std::vector<VString>& outKindIDs) {
  outKindIDs.clear();
  VString ext = Lower(extension.GetUniChar(1) == u'.' ? extension.GetSubString(2, extension.GetLength()) : extension);
  if (ext.IsEmpty()) return;
  Table& table = GetTable();
  {
    std::lock_guard lock(table.fMutex);
    for (auto& [id, kind] : table.fKinds)
      for (auto& e : kind.fExtensions)
        if (e == ext) {
          outKindIDs.push_back(id);
          break;
        }
  }
  std::sort(outKindIDs.begin(), outKindIDs.end());
}

}  // namespace vkit
