#include "language/code/naming/MethodAttributes.h"

#include "data/VDBQ7TableProxy.h"
#include "database/catalogues/CatalogueRecords.h"
#include "database/catalogues/VMethodList.h"
#include "language/code/naming/CodeResolution.h"

namespace q7 {

using vkit::VJSONObject;
using vkit::VJSONValue;
using vkit::VString;

namespace {

// Record offsets of the flags.
constexpr size_t kInvisible = 44, kSoap = 45, kWsdl = 46, kWeb = 47, kPreemptive = 49, kShared = 50, kSql = 51,
                 kOnServer = 52, kRESTMode = 53, kRESTTable = 54;

struct BooleanKey {
  const char* fKey;
  size_t fOffset;
};
// In the order the attributes line writes them.
const BooleanKey kBooleanKeys[] = {{"shared", kShared},     {"publishedWeb", kWeb},   {"publishedSoap", kSoap},
                                   {"publishedWsdl", kWsdl}, {"publishedSql", kSql}, {"executedOnServer", kOnServer}};

const char* PreemptiveText(uint8_t mode) { return mode == 2 ? "capable" : mode ? "incapable" : "indifferent"; }

void SetFlag(procrec& record, size_t offset, bool on) {
  if (offset == kSoap && !on) record.bytes[kWsdl] = 0;
  if (offset == kWsdl && on && !record.bytes[kSoap]) return;  // WSDL only beside SOAP
  record.bytes[offset] = on ? 1 : 0;
}

size_t OffsetOf(int32_t number) {
  switch (number) {
    case eAttribute_Invisible: return kInvisible;
    case eAttribute_PublishedWeb: return kWeb;
    case eAttribute_PublishedSoap: return kSoap;
    case eAttribute_PublishedWsdl: return kWsdl;
    case eAttribute_Shared: return kShared;
    case eAttribute_PublishedSql: return kSql;
    case eAttribute_ExecutedOnServer: return kOnServer;
    default: return 0;
  }
}

// The REST object, or nothing when the mode has no text or the table no longer exists.
bool RESTObject(const procrec& record, bool sparse, VJSONValue& out) {
  const uint8_t mode = record.GetRESTScope();
  VString scope;
  if ((sparse && mode == 0) || !RESTModeToRESTScopeAttribute(mode, scope)) return false;
  auto* rest = new VJSONObject;
  out = VJSONValue(rest);
  rest->Release();
  rest->SetProperty(VString("scope"), VJSONValue(scope));
  if (mode == 0) return true;
  VDBQ7TableProxy* table = GetCodeTable(record.GetRESTTable());
  if (!table) return false;
  VString name;
  table->GetName(name);
  rest->SetProperty(VString("table"), VJSONValue(name));
  return true;
}

}  // namespace

bool IsBooleanMethodAttribute(int32_t number) { return OffsetOf(number) != 0; }

bool GetMethodAttribute(const VMethodInfo& info, int32_t number) {
  if (number == eAttribute_Invisible) return !info.IsVisible(false);
  const size_t offset = OffsetOf(number);
  return offset && info.GetRecord().bytes[offset] != 0;
}

void SetMethodAttribute(procrec& record, int32_t number, bool value) {
  if (const size_t offset = OffsetOf(number)) SetFlag(record, offset, value);
}

void UpdateLegacyInfosWithAttributes(const VJSONObject& attributes, procrec& record) {
  auto flag = [&](const char* key, size_t offset) {
    const VJSONValue* v = attributes.FindProperty(VString(key));
    if (v && v->IsBool()) SetFlag(record, offset, v->GetBool());
  };
  flag("invisible", kInvisible);
  flag("publishedWeb", kWeb);
  flag("publishedSoap", kSoap);
  flag("publishedWsdl", kWsdl);
  flag("shared", kShared);
  flag("publishedSql", kSql);
  flag("executedOnServer", kOnServer);

  if (const VJSONValue* v = attributes.FindProperty(VString("preemptive")); v && v->IsString()) {
    for (uint8_t mode : {uint8_t(2), uint8_t(1), uint8_t(0)})
      if (SameCodeName(v->GetString(), VString(PreemptiveText(mode)))) record.bytes[kPreemptive] = mode;
  }

  const VJSONValue* rest = attributes.FindProperty(VString("publishedQ7Mobile"));
  if (rest && rest->IsObject()) {
    EMethodRESTMode mode = EMethodRESTMode(record.GetRESTScope());
    const VJSONValue* scope = rest->GetObject()->FindProperty(VString("scope"));
    if (scope && scope->IsString() && !RESTScopeAttributeToRESTMode(scope->GetString(), mode)) return;
    if (mode == eRESTMode_None) {
      record.bytes[kRESTMode] = 0;
      catalogue::SetWord(record.bytes, kRESTTable, 0);
    } else if (const VJSONValue* table = rest->GetObject()->FindProperty(VString("table")); table && table->IsString()) {
      if (VDBQ7TableProxy* found = FindCodeTable(table->GetString())) {
        record.bytes[kRESTMode] = uint8_t(mode);
        catalogue::SetWord(record.bytes, kRESTTable, found->GetTableNo());
      }
    }
  }
}

void AddDefaultAttributes(VJSONObject& attributes) {
  auto fill = [&](const char* key, const VJSONValue& value) {
    if (!attributes.HasProperty(VString(key))) attributes.SetProperty(VString(key), value);
  };
  fill("access", VJSONValue(VString()));
  fill("owner", VJSONValue(VString()));
  fill("invisible", VJSONValue(false));
  for (const BooleanKey& key : kBooleanKeys) fill(key.fKey, VJSONValue(false));
  fill("preemptive", VJSONValue("indifferent"));
  if (!attributes.HasProperty(VString("publishedQ7Mobile"))) {
    auto* rest = new VJSONObject;
    rest->SetProperty(VString("scope"), VJSONValue("none"));
    attributes.SetProperty(VString("publishedQ7Mobile"), VJSONValue(rest));
    rest->Release();
  }
}

void GetSparseAttributes(const VMethodInfo& info, VJSONObject& attributes) {
  const procrec& record = info.GetRecord();
  if (!info.IsVisible(false)) attributes.SetProperty(VString("invisible"), VJSONValue(true));
  for (const BooleanKey& key : kBooleanKeys)
    if (record.bytes[key.fOffset]) attributes.SetProperty(VString(key.fKey), VJSONValue(true));
  if (const uint8_t mode = record.GetPreemptiveMode())
    attributes.SetProperty(VString("preemptive"), VJSONValue(PreemptiveText(mode)));
  VJSONValue rest;
  if (RESTObject(record, true, rest)) attributes.SetProperty(VString("publishedQ7Mobile"), rest);
}

void GetFullAttributes(const VMethodInfo& info, VJSONObject& attributes) {
  const procrec& record = info.GetRecord();
  attributes.SetProperty(VString("invisible"), VJSONValue(!info.IsVisible(false)));
  const BooleanKey order[] = {{"publishedWeb", kWeb}, {"publishedSoap", kSoap}, {"publishedWsdl", kWsdl},
                              {"shared", kShared},     {"publishedSql", kSql},   {"executedOnServer", kOnServer}};
  for (const BooleanKey& key : order)
    attributes.SetProperty(VString(key.fKey), VJSONValue(record.bytes[key.fOffset] != 0));
  attributes.SetProperty(VString("preemptive"), VJSONValue(PreemptiveText(record.GetPreemptiveMode())));
  VJSONValue rest;
  if (RESTObject(record, false, rest)) attributes.SetProperty(VString("publishedQ7Mobile"), rest);
}

}  // namespace q7
