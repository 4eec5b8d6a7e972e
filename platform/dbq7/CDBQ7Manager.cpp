#include "platform/dbq7/CDBQ7Manager.h"

#include <algorithm>
#include <mutex>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/streams/VStream.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Context.h"
#include "platform/dbq7/CDBQ7JournalTool.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace vkit {

CDBQ7Manager* CDBQ7Manager::RetainManager(ILocalizer* localizer) {
  static CDBQ7Manager* sManager = [] { return new CDBQ7Manager(); }();  // lives as long as the program
  if (localizer) VErrorBase::RegisterLocalizer(kCOMPONENT_DBMG, localizer);
  sManager->Retain();
  return sManager;
}

CDBQ7Base* CDBQ7Manager::OpenBase(const std::string& path, sLONG options, VError* outErr) {
  bool writable = (options & 32) != 0;
  CDBQ7Base* base = CDBQ7Base::_Open(this, path, false, writable, "q7_", outErr);
  if (base && (options & 2)) {
    VError err = VE_OK;
    VRefPtr<CDBQ7Base> s = AdoptRef(base->RetainStructure(&err));
    if (!s) { base->Release(); if (outErr) *outErr = err; return nullptr; }
  }
  return base;
}

CDBQ7Base* CDBQ7Manager::CreateBase(const std::string& path, sLONG, const DBQ7StructureDef* def, VError* outErr) {
  CDBQ7Base* base = CDBQ7Base::_Open(this, path, true, true, "q7_", outErr);
  if (base && def) {
    VError err = base->AddDefinition(*def);
    if (err) {
      base->Release();
      if (outErr) *outErr = err;
      return nullptr;
    }
  }
  return base;
}

VValueBag* CDBQ7Manager::RetainExtraProperties(const VFile& structureFile, VError* outErr) {
  VError err = VE_OK;
  VRefPtr<CDBQ7Base> base = AdoptRef(CDBQ7Base::_Open(this, structureFile.GetPath().GetPosixPath().ToUTF8(), false, false, "q7_", &err));
  VValueBag* bag = base ? base->RetainExtraProperties(&err) : nullptr;
  if (outErr) *outErr = err;
  return bag;
}

VError CDBQ7Manager::WriteContextData(VStream* stream, const CDBQ7BaseContext* context) const {
  VUUIDBuffer id{};
  if (context && context->GetOwner()) id = context->GetOwner()->GetID().GetBuffer();
  stream->PutLong(sLONG(FourCC("Q7CX")));
  return stream->PutData(id.data(), id.size());
}

CDBQ7Context* CDBQ7Manager::NewContext(const VUUID* id) {
  return new CDBQ7Context(id ? *id : VUUID(true));
}

void CDBQ7Manager::SetCacheSize(sLONG8 bytes) { DBQ7Connection::sCacheKiB = std::max<sLONG8>(bytes / 1024, 2048); }
sLONG8 CDBQ7Manager::GetCacheSize() const { return DBQ7Connection::sCacheKiB * 1024; }

CDBQ7JournalTool* CDBQ7Manager::RetainJournalTool() { return new CDBQ7JournalTool(); }

}  // namespace vkit
