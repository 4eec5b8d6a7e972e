// Feeds arbitrary bytes to the readers of structure data from outside: the first byte
// chooses a legacy resource file (0), a legacy users-and-groups block (1), the index of a
// resource export (2), a resource converted by its type (3, the second byte picking the
// type), the method and form catalogues and the parameters record (4), or a classic
// resource file with its string lists (5). Each must refuse or read, never crash or read
// past the end.
#include <cstring>

#include "database/catalogues/VFormList.h"
#include "database/catalogues/VMethodList.h"
#include "database/params/VQ7ParamRecord.h"
#include "database/resources/CPseudoResFile.h"
#include "database/resources/VResourceChain.h"
#include "database/resources/ResourceByteSwap.h"
#include "database/resources/ResourceExportIndex.h"
#include "database/security/LegacyUsersBlock.h"
#include "database/security/PasswordHash.h"
#include "database/security/VSecurityManager.h"
#include "platform/bedrock/errors/VErrorContext.h"

using namespace q7;
using namespace vkit;

namespace {

void _Check(bool condition) {
  if (!condition) __builtin_trap();
}

void LegacyFile(const uint8_t* data, size_t size) {
  CPseudoResFile file(std::vector<uint8_t>(data, data + size), nullptr);
  if (file.Init(false, true) != kRes_OK) return;
  std::vector<uLONG> types;
  file.GetTypeList(types);
  _Check(sLONG(types.size()) == file.CompteTypes());
  for (uLONG type : types) {
    std::vector<sLONG> ids;
    file.GetResIDList(type, ids);
    for (sLONG id : ids) {
      std::vector<uint8_t> bytes;
      if (file.GetResBytes(type, id, bytes) == kRes_OK) _Check(sLONG(bytes.size()) == file.GetResSize(type, id));
      VString name;
      file.GetResName(type, id, name);
    }
  }
}

void UsersBlock(const uint8_t* data, size_t size) {
  LegacyUsersBlock block;
  if (ParseLegacyUsersBlock(data, size, block)) {
    // What parses builds again and parses to the same counts.
    std::vector<uint8_t> again = BuildLegacyUsersBlock(block);
    LegacyUsersBlock second;
    _Check(ParseLegacyUsersBlock(again.data(), again.size(), second));
    _Check(second.fUsers.size() == block.fUsers.size() || !block.fNewerLayout);
  }
  std::vector<uint8_t> copy(data, data + size);
  SwapPAQ7_60(true, sLONG(copy.size()), copy.data());
  if (size < 1024) {  // each user's password is hashed slowly: keep the runs quick
    VSecurityManager manager(nullptr);
    manager.LoadFromUGHandle(data, size);
  }
}

void ExportIndex(const uint8_t* data, size_t size) {
  ReadResourceExportIndex(std::string_view(reinterpret_cast<const char*>(data), size), [](const ResourceIndexEntry& e) {
    uLONG type = 0;
    _Check(ParseResourceTypeFolderName(ResourceTypeFolderName(e.fType), type) && type == e.fType);
    ResourceIndexLine(e);
  });
}

void ByType(const uint8_t* data, size_t size) {
  if (size < 1) return;
  auto types = GetRegisteredResourceTypes();
  uLONG type = types[data[0] % types.size()];
  std::vector<uint8_t> copy(data + 1, data + size);
  myAppByteSwapByResType(true, type, 0, sLONG(copy.size()), copy.data());
  myAppByteSwapByResType(false, type, 0, sLONG(copy.size()), copy.data());
}

void Catalogues(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  for (uint8_t version : {uint8_t(14), uint8_t(16)}) {
    if (auto methods = VMethodList::LoadReadOnly(nullptr, bytes, version)) {
      for (sLONG n = 1; n <= methods->Count(); ++n) {
        auto info = methods->RetainNthMethodInfo(n);
        _Check(info && methods->RetainMethodInfo(info->GetRecord().GetName()));  // each name finds a method
      }
    }
  }
  std::vector<uint8_t> forms = bytes;
  if (VFormList::ConvertTabFormV6Resource(forms, 15, 15)) _Check(VFormList::LoadReadOnly(nullptr, forms) != nullptr);
  if (auto list = VFormList::LoadReadOnly(nullptr, bytes)) {
    for (VFormListIterator it(list.get()); it.Current(); ++it) list->GetFormIDFromName(it.Current()->GetRecord().GetName());
    list->GetDefaultInputFormID();
    list->MakeUniqueName(VString("Form"));
  }
  for (bool toNative : {true, false}) {
    std::vector<uint8_t> copy = bytes;
    VMethodList::ByteSwapResource(copy.data(), sLONG(copy.size()), toNative);
    VFormList::ByteSwapResource(copy.data(), sLONG(copy.size()), toNative);
  }
  VQ7ParamRecord record(bytes);
  for (sLONG t = -1; t <= record.GetTableCount() + 1 && t < 64; ++t) record.GetTriggerMethodID(t);
  record.GrowToTables(record.GetTableCount() + 1);
}

void ClassicFile(const uint8_t* data, size_t size) {
  VMacResourceMgr& m = VMacResourceMgr::Get();
  const sWORD ref = m.OpenResFile(std::vector<uint8_t>(data, data + size), "fuzz");
  if (ref <= 0) return;
  VRefPtr<VResourceChain> chain = AdoptRef(new VResourceChain);
  chain->AddRef(ref, true);
  for (sWORD i = 1; i <= chain->CountTypes(); ++i) {
    uLONG type = 0;
    chain->GetIndType(&type, i);
    for (sWORD r = 1; r <= chain->CountResources(type); ++r) {
      MacResHandle h = chain->GetIndResource(type, r);
      _Check(h != nullptr);
      std::vector<VString> items;
      if (type == FourCC("STR#")) chain->GetStringList(h->fID, items);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  StErrorContextInstaller quiet(false, true);
  SetPasswordHashIterations(4096);
  switch (data[0] % 6) {
    case 0: LegacyFile(data + 1, size - 1); break;
    case 1: UsersBlock(data + 1, size - 1); break;
    case 2: ExportIndex(data + 1, size - 1); break;
    case 3: ByType(data + 1, size - 1); break;
    case 4: Catalogues(data + 1, size - 1); break;
    default: ClassicFile(data + 1, size - 1); break;
  }
  return 0;
}
