#include "language/values/pointers/VQ7Pointer.h"

#include <algorithm>

#include "data/TableProxies.h"
#include "language/values/pointers/ILanguageContext.h"
#include "language/values/pointers/PointerRecord.h"
#include "language/values/pointers/VariableReferenceReader.h"
#include "language/values/variables/TokenNames.h"
#include "platform/bedrock/text/VCollator.h"

namespace q7 {

namespace {

void CopyName(uint8_t* dest, const uint8_t* name) {
  dest[0] = name[0];
  std::memcpy(dest + 1, name + 1, name[0]);
}

}  // namespace

VQ7Pointer* VQ7Pointer::CreateVariablePointer(uint8_t scope, const uint8_t* tokenName, sLONG index1, sLONG index2,
                                              ILanguageContext* context) {
  if (!tokenName || tokenName[0] == 0) return nullptr;
  if (context) return context->CreateVariablePointer(scope, tokenName, index1, index2);
  if (scope > kScopeInterprocess) return nullptr;
  return CreateVariablePointerWithStackFrame(scope, tokenName, index1, index2, 0);
}

VQ7Pointer* VQ7Pointer::CreateVariablePointer(uint8_t scope, const vkit::VString& name, sLONG index1, sLONG index2,
                                              ILanguageContext* context) {
  uint8_t token[256];
  VStringToTokenName(name, token, sizeof token);
  return CreateVariablePointer(scope, token, index1, index2, context);
}

VQ7Pointer* VQ7Pointer::CreateVariablePointerWithStackFrame(uint8_t scope, const uint8_t* tokenName, sLONG index1,
                                                            sLONG index2, uint32_t owner) {
  if (!tokenName || tokenName[0] == 0) return nullptr;
  auto* p = new VQ7Pointer;
  p->fIsVariable = true;
  p->fScope = scope;
  p->fIndex1 = index1;
  p->fIndex2 = index2;
  p->fOwner = owner;
  CopyName(p->fName, tokenName);
  return p;
}

VQ7Pointer* VQ7Pointer::CreateTablePointer(VDBQ7TableProxy* table) {
  if (!table) return nullptr;
  return CreateFieldPointer(table, 0);
}

VQ7Pointer* VQ7Pointer::CreateFieldPointer(VDBQ7TableProxy* table, sWORD field) {
  if (!table) return nullptr;
  // A field of a subtable is reached from the main table through the subtable fields.
  sWORD steps[16];
  int depth = 0;
  VDBQ7TableProxy* t = table;
  sWORD current = field;
  while (t->GetMaster() && depth < 16) {
    steps[depth++] = current;
    t = GetMasterCritHandle(t, &current);
  }
  auto* p = new VQ7Pointer;
  p->fTable = t->GetTableNo();
  p->fField = current;
  p->fPathLength = sWORD(std::min(depth, kPointerPathMax));
  for (int i = 0; i < p->fPathLength; ++i) p->fPath[i] = steps[depth - 1 - i];
  return p;
}

VQ7Pointer* VQ7Pointer::CreateFieldPointer(const uint8_t* token) {
  if (!token || token[0] != kTokenField) return nullptr;
  sWORD table = LoadPacked<sWORD>(token + 4);
  if (table == 0) return nullptr;
  auto* p = new VQ7Pointer;
  p->fTable = table;
  p->fField = LoadPacked<sWORD>(token + 2);
  p->fPathLength = std::clamp<sWORD>(LoadPacked<sWORD>(token + 6), 0, kPointerPathMax);
  for (int i = 0; i < p->fPathLength; ++i) p->fPath[i] = LoadPacked<sWORD>(token + 8 + 2 * i);
  return p;
}

VQ7Pointer* VQ7Pointer::CreateFromToken(const uint8_t* token) {
  if (!token) return nullptr;
  switch (token[0]) {
    case kTokenPointer:
      return CreateVariablePointerWithStackFrame(token[2], token + 16, LoadPacked<sLONG>(token + 4),
                                                 LoadPacked<sLONG>(token + 8), LoadPacked<uint32_t>(token + 12));
    case kTokenRuntimeVariable: {
      uint8_t name[256];
      name[0] = std::min<uint8_t>(token[1 + 1], 31);  // the runtime token keeps 31 name bytes
      std::memcpy(name + 1, token + 3, name[0]);
      return CreateVariablePointerWithStackFrame(token[38], name, LoadPacked<sLONG>(token + 34), -1,
                                                 LoadPacked<uint32_t>(token + 40));
    }
    case kTokenField: return CreateFieldPointer(token);
    default: return nullptr;
  }
}

VQ7Pointer* VQ7Pointer::CreateFromLegacy(const void* record) {
  if (IsPointerNull(record)) return nullptr;
  PointerRecordView r{const_cast<uint8_t*>(static_cast<const uint8_t*>(record))};
  if (r.IsVariable()) {
    uint8_t name[32];
    name[0] = std::min<uint8_t>(r.GetName()[0], kLegacyPointerNameMax);
    std::memcpy(name + 1, r.GetName() + 1, name[0]);
    return CreateVariablePointerWithStackFrame(r.GetScope(), name, r.GetIndex(), -1, r.GetOwner());
  }
  auto* p = new VQ7Pointer;
  p->fTable = r.GetTable();
  p->fField = r.GetField();
  p->fPathLength = std::clamp<sWORD>(r.GetPathLength(), 0, kPointerPathMax);
  for (int i = 0; i < p->fPathLength; ++i) p->fPath[i] = r.GetPathStep(i);
  return p;
}

const VQ7Pointer* VQ7Pointer::FromCell(const champvar& cv) {
  if (cv.GetKind() != kCV_Pointer) return nullptr;
  return dynamic_cast<const VQ7Pointer*>(cv.GetPointer());
}

void VQ7Pointer::ConvertToToken(uint8_t* token) const {
  std::memset(token, 0, kRuntimeTokenSize);
  token[1] = 1;
  if (fIsVariable) {
    token[0] = kTokenPointer;
    token[2] = fScope;
    StorePacked(token + 4, fIndex1);
    StorePacked(token + 8, fIndex2);
    StorePacked(token + 12, fOwner);
    CopyName(token + 16, fName);
  } else {
    token[0] = kTokenField;
    StorePacked(token + 2, fField);
    StorePacked(token + 4, fTable);
    StorePacked(token + 6, fPathLength);
    for (int i = 0; i < kPointerPathMax; ++i) StorePacked(token + 8 + 2 * i, fPath[i]);
  }
}

void VQ7Pointer::GetLegacyPointer(void* record) const {
  PointerRecordView r{static_cast<uint8_t*>(record)};
  if (!fIsVariable) {
    r.SetField(fTable, fField, fPathLength, fPath);
    return;
  }
  if (fName[0] > kLegacyPointerNameMax) {
    r.Clear();
    return;
  }
  r.SetVariable(fScope, fName, fIndex1, fOwner);
}

bool VQ7Pointer::ResolveVariablePointer(ILanguageContext* context, uint8_t* outScope, vkit::VString* outName,
                                        sLONG* outIndex1, sLONG* outIndex2, uint32_t* outOwner) const {
  bool ok = false;
  vkit::VString name;
  if (fIsVariable) {
    if (context) {
      uint8_t buffer[256] = {};
      ok = context->ResolveVariableName(fName, fScope, fOwner, buffer, sizeof buffer);
      if (ok) TokenNameToVString(buffer, name);
    } else if (!IsCompiledReference()) {
      TokenNameToVString(fName, name);
      ok = true;
    }
  }
  if (outName) *outName = ok ? name : vkit::VString();
  if (outScope) *outScope = ok ? fScope : uint8_t(kScopeProcess);
  if (outOwner) *outOwner = ok ? fOwner : 0;
  if (outIndex1) *outIndex1 = ok ? fIndex1 : -1;
  if (outIndex2) *outIndex2 = ok ? fIndex2 : -1;
  return ok;
}

bool VQ7Pointer::ResolveVariablePointer(uint8_t* outScope, uint8_t* outName, sLONG size, sLONG* outIndex1,
                                        sLONG* outIndex2, uint32_t* outOwner) const {
  if (!fIsVariable) return false;
  if (outName && size > 0) {
    uint8_t n = uint8_t(std::min<sLONG>(fName[0], size - 1));
    outName[0] = n;
    std::memcpy(outName + 1, fName + 1, n);
  }
  if (outScope) *outScope = fScope;
  if (outIndex1) *outIndex1 = fIndex1;
  if (outIndex2) *outIndex2 = fIndex2;
  if (outOwner) *outOwner = fOwner;
  return true;
}

vkit::VRefPtr<VQ7Pointer> VQ7Pointer::RetainBasePointer() const {
  if (fIsVariable && fIndex1 != -1)
    return vkit::AdoptRef(CreateVariablePointerWithStackFrame(fScope, fName, -1, -1, fOwner));
  return vkit::VRefPtr<VQ7Pointer>(const_cast<VQ7Pointer*>(this));
}

bool VQ7Pointer::ResolveFieldPointer(VDBQ7TableProxy** outTable, sWORD* outField) const {
  VDBQ7TableProxy* table = fIsVariable ? nullptr : GetCritHandle(fTable);
  sWORD field = table ? fField : 0;
  for (int i = 0; table && i < fPathLength; ++i) {
    VDBQ7TableProxy* sub = table->GetSubTable(field);
    table = sub;
    field = sub ? fPath[i] : 0;
  }
  if (outTable) *outTable = table;
  if (outField) *outField = table ? field : 0;
  return table != nullptr;
}

bool VQ7Pointer::ResolveFieldPointer(uint8_t* outFieldToken) const {
  if (fIsVariable) return false;
  ConvertToToken(outFieldToken);
  return true;
}

void VQ7Pointer::ToString(ILanguageContext* context, vkit::VString& out, bool withArrow) const {
  out.Clear();
  if (withArrow) out = "->";
  if (fIsVariable) {
    uint8_t scope;
    vkit::VString name;
    sLONG i1, i2;
    if (!ResolveVariablePointer(context, &scope, &name, &i1, &i2, nullptr)) {
      out = "n/a";
      return;
    }
    if (scope == kScopeLocal) out += "$";
    else if (scope == kScopeInterprocess) out += "<>";
    out += name;
    if (i1 != -1) out.AppendChar('{').AppendLong(i1).AppendChar('}');
    if (i2 != -1) out.AppendChar('{').AppendLong(i2).AppendChar('}');
    return;
  }
  if (fTable == 0) {
    out += "[]";
    return;
  }
  VDBQ7TableProxy* table = GetCritHandle(fTable);
  vkit::VString text;
  if (table) table->GetName(text);
  out.AppendChar('[').AppendString(text).AppendChar(']');
  if (fField == 0) return;
  if (table) table->GetFieldName(fField, text);
  out += text;
  sWORD field = fField;
  for (int i = 0; table && i < fPathLength; ++i) {
    table = table->GetSubTable(field);
    if (!table) break;
    field = fPath[i];
    table->GetFieldName(field, text);
    out.AppendChar('\'').AppendString(text);
  }
}

void VQ7Pointer::ToString(const VQ7Pointer* pointer, ILanguageContext* context, vkit::VString& out) {
  if (!pointer) out = "Nil";
  else pointer->ToString(context, out, true);
}

VQ7Pointer* VQ7Pointer::CreateFromString(ILanguageContext* context, const vkit::VString& text, sWORD* outError) {
  VariableReferenceReader reader = GetVariableReferenceReader();
  VariableReferenceText reference;
  sWORD err = reader ? reader(text, reference) : sWORD(-108);
  VQ7Pointer* pointer = nullptr;
  if (err == 0 && reference.fName[0] != 0)
    pointer = CreateVariablePointer(reference.fScope, reference.fName, reference.fIndex1, reference.fIndex2, context);
  if (outError) *outError = err;
  return pointer;
}

bool VQ7Pointer::Equal(ILanguageContext* context, const VQ7Pointer* a, const VQ7Pointer* b) {
  if (!a || !b) return a == b;
  if (a->fIsVariable != b->fIsVariable) return false;
  if (!a->fIsVariable) {
    if (a->fTable != b->fTable || a->fField != b->fField || a->fPathLength != b->fPathLength) return false;
    return std::equal(a->fPath, a->fPath + a->fPathLength, b->fPath);
  }
  if (a->fIndex1 != b->fIndex1 || a->fIndex2 != b->fIndex2) return false;
  if (!context) {
    // Without a context only the written reference can be compared.
    return a->fScope == b->fScope && a->fOwner == b->fOwner && SameTokenName(a->fName, b->fName);
  }
  champvar* va = context->GetVariableValue(a->fScope, a->fName, a->fOwner);
  champvar* vb = context->GetVariableValue(b->fScope, b->fName, b->fOwner);
  if (va || vb) return va == vb;
  if (a->IsCompiledReference() || b->IsCompiledReference()) return false;
  ILanguageContext* ca = context->GetVariableContext(a->fScope, a->fName, a->fOwner);
  ILanguageContext* cb = context->GetVariableContext(b->fScope, b->fName, b->fOwner);
  if (ca != cb || a->fScope != b->fScope) return false;
  vkit::VString na, nb;
  TokenNameToVString(a->fName, na);
  TokenNameToVString(b->fName, nb);
  return context->GetCollator()->EqualString(na, nb, false);
}

}  // namespace q7
