#include "data/language/VDBBaseContext.h"

#include "data/TableProxies.h"
#include "platform/bedrock/streams/VStream.h"

namespace q7 {

using namespace vkit;

VDBBaseContext::~VDBBaseContext() { ReleaseDependencies(); }

VDBTableContext* VDBBaseContext::GetTableContext(VDBQ7TableProxy* table, bool create) {
  if (!table) return nullptr;
  if (auto it = fTableContexts.find(table); it != fTableContexts.end()) return it->second;
  if (!create) return nullptr;
  VDBTableContext* context = nullptr;
  // Subtable contexts are made by their master's context.
  context = table->IsSubTableProxy() ? DoCreateSubTableContext(table) : DoCreateTableContext(table);
  if (!context) context = new VDBTableContext_void(this, table);
  fTableContexts.emplace(table, context);
  if (table->GetTableNo() > fHighestTable) fHighestTable = table->GetTableNo();
  return context;
}

VDBTableContext* VDBBaseContext::GetTableContext(sWORD tableNumber, bool create) {
  return GetTableContext(GetCritHandle(fTables, tableNumber), create);
}

VDBTableContext* VDBBaseContext::RetainTableContext(VDBQ7TableProxy* table) {
  VDBTableContext* context = GetTableContext(table, true);
  if (context) context->Retain();
  return context;
}

void VDBBaseContext::PopAllRecords() {
  for (auto& [table, context] : fTableContexts) context->PopAllRecords();
}

void VDBBaseContext::SetAllTablesReadOnly(bool readOnly) {
  if (!readOnly) {
    for (auto& [table, context] : fTableContexts) context->SetReadOnly(false);
    return;
  }
  for (sWORD t = 1; t <= GetLastTableNo(fTables); ++t)
    if (VDBTableContext* context = GetTableContext(t, true)) context->SetReadOnly(true);
}

VError VDBBaseContext::FillTableReadOnlyStates(std::vector<uint8_t>& outStates) const {
  outStates.clear();
  if (fExpressionDepth > 0) return VE_OK;
  try {
    outStates.assign(size_t(std::max<sWORD>(GetLastTableNo(fTables), 0)), 1);
    for (const auto& [table, context] : fTableContexts) {
      const sWORD t = context->GetTableNumber();
      if (context->IsSubTable() || t < 1 || size_t(t) > outStates.size()) continue;
      if (context->IsExcludedFromAutoLinkActivation()) outStates[size_t(t - 1)] = 255;
      else if (context->IsReadOnly()) outStates[size_t(t - 1)] = 0;
    }
  } catch (...) {
    return VKIT_ERROR(100);
  }
  return VE_OK;
}

VError VDBBaseContext::StreamTableReadOnlyStates(VStream* stream) {
  std::vector<uint8_t> bits(size_t((fHighestTable + 7) / 8), 0);
  for (const auto& [table, context] : fTableContexts) {
    const sWORD t = context->GetTableNumber();
    if (context->IsSubTable() || t < 1 || t > fHighestTable || !context->IsReadOnly()) continue;
    bits[size_t((t - 1) / 8)] |= uint8_t(1u << ((t - 1) % 8));
  }
  stream->PutLong(sLONG(bits.size()));
  return bits.empty() ? stream->GetLastError() : stream->PutData(bits.data(), bits.size());
}

bool VDBBaseContext::StreamTableReadOnlyStatesIfNecessary(VStream* stream) {
  if (fReadOnlyStamp == fStreamedReadOnlyStamp) {
    stream->PutLong(0);
    return false;
  }
  StreamTableReadOnlyStates(stream);
  fStreamedReadOnlyStamp = fReadOnlyStamp;
  return true;
}

void VDBBaseContext::IncludeTableInAutoLinkActivation(const VDBTableContext* table) {
  auto it = fExclusions.find(table);
  if (it != fExclusions.end() && --it->second <= 0) fExclusions.erase(it);
}

bool VDBBaseContext::GetNthTriggerAttributes(sLONG n, sWORD* outTable, uint8_t* outAction, sLONG* outRecord) const {
  if (n < 1 || size_t(n) > fTriggers.size()) return false;
  const VTriggerEntry& e = fTriggers[size_t(n - 1)];
  if (outTable) *outTable = e.fTable;
  if (outAction) *outAction = e.fAction;
  if (outRecord) *outRecord = e.fRecordNumber;
  return true;
}

void VDBBaseContext::Reinit() {
  fForcedManyToOne = fForcedOneToMany = false;
  fExpressionDepth = 0;
  fAutoJoinOverride = 0;
  fQuerySettings.RestoreDefaults();
  for (auto& [table, context] : fTableContexts) context->Reinit();
}

void VDBBaseContext::ReleaseDependencies() {
  while (!fTableContexts.empty()) {
    auto it = fTableContexts.begin();
    VDBTableContext* context = it->second;
    fTableContexts.erase(it);
    context->ReleaseDependencies();
    context->Release();
  }
}

}  // namespace q7
