// Storage in expressions and assignments: variables of the three scopes, parameters,
// array elements, BLOB bytes, characters of texts, and pointers to them.
#include <cstring>

#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/interpreter/CellFree.h"
#include "language/engine/interpreter/Interpreter.h"
#include "language/engine/interpreter/RecordStores.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/arrays/TextChars.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CCRecord.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/numbers/NumericUtils.h"
#include "language/values/pointers/VQ7Pointer.h"

namespace q7 {

namespace {

inline uint8_t _ScopeOf(uint8_t kind) {
  return kind == localvar ? kScopeLocal : (kind == variab ? kScopeProcess : kScopeInterprocess);
}
inline bool _IsVariableKind(uint8_t k) { return k == variab || k == localvar || k == globglobvar; }
inline bool _IsIndexable(uint8_t k) { return IsArrayKind(k) || k == kCV_Blob; }
inline bool _IsTextKind(uint8_t k) { return k == kCV_Text || k == kCV_StrFix || k == kCV_Unicode; }
inline bool _IsIndexNumber(uint8_t k) { return k == kCV_Real || k == kCV_Long || k == kCV_Long8; }

// An array's value in an expression: its current element number, as a real.
void _CurrentElement(const champvar& array, champvar& out) {
  out.fKind = kCV_Real;
  out.fFlag = 0;
  out.SetReal(Real(array.GetCurrent()));
}

}  // namespace

AttributedValue* cctLink::FindVariable(VQ7Variables* table, const uint8_t* name) {
  if (!table) return nullptr;
  const uintptr_t key = reinterpret_cast<uintptr_t>(name);
  const size_t n = ((key * 0x9E3779B97F4A7C15ull) >> 58) % kVariableSlots;
  VariableSlot& slot = fVariables[n];
  if ((fSlotsUsed >> n) & 1u && slot.fName == name && slot.fTable == table && slot.fShape == table->GetShape())
    return slot.fRecord;
  AttributedValue* record = table->GetVariableAttributedValue(*fContext->GetCollator(), name);
  // A name not found is not kept: the variable may be created by the next statement.
  if (record) {
    slot = VariableSlot{name, table, table->GetShape(), record};
    fSlotsUsed = uint16_t(fSlotsUsed | (1u << n));
  }
  return record;
}

AttributedValue* calculLink::_Record(VQ7Variables* table, const uint8_t* name, const uint8_t* tokenName) {
  if (fLoop && tokenName) return fLoop->FindVariable(table, tokenName);
  return table ? table->GetVariableAttributedValue(*fContext->GetCollator(), name) : nullptr;
}

VQ7Variables* calculLink::_Table(uint8_t scope, uint32_t owner) {
  if (owner == 0) return fContext->GetVariables(scope, 0);
  if (scope == kScopeLocal) return fContext->GetVariables(kScopeLocal, owner);
  auto* holder = static_cast<VDBLanguageContext*>(fContext->GetVariableContext(scope, nullptr, owner));
  return holder ? holder->GetVariables(scope, 0) : nullptr;
}

bool calculLink::_ParseArrayIndex(uint8_t openKind, sLONG* index) {
  *index = -1;
  if (_Peek()->GetKind() != openKind) return false;
  _Next();
  champvar v;
  _Walk(v, false);
  if (_Failed()) {
    FreeCell(v);
    return false;
  }
  sLONG n;
  const bool ok = CVToLong(v, &n, false);
  FreeCell(v);
  if (!ok) {
    _Syntax(7);
    return false;
  }
  if (n == -1) {
    _Syntax(53);
    return false;
  }
  *index = n;
  return true;
}

void calculLink::_GetTabVar(const champvar& array, champvar& out, sLONG i1, sLONG i2) {
  out.fKind = kCV_Undefined;
  out.fFlag = 0;
  if (array.GetKind() == kCV_Blob) {
    if (GetByteInBlob(array, i1, out) != 0) {
      out.fKind = kCV_Undefined;
      _Syntax(53);
    }
    return;
  }
  champvar scratch;
  bool owned = false;
  const int err = GetArrayCVElem(array, i1, i2, scratch, owned, true);
  if (err != 0) {
    _Syntax(err == -7 ? 53 : 54);
    return;
  }
  if (owned || IsArrayKind(scratch.GetKind())) copy2cv(scratch, out);
  else if (!copycv(scratch, out)) out.fKind = kCV_Undefined;
  if (out.GetKind() == kCV_StrFix) {
    const uint8_t* p = out.FixPString();
    ccrecord r;
    ccrecord_FromConcat(p + 1, nullptr, p[0], 0, r);
    out.fKind = kCV_Text;
    out.SetText(r);
  } else if (out.GetKind() == kCV_Short) {
    const sLONG v = out.GetShort();
    out.fKind = kCV_Long;
    out.SetLong(v);
  }
}

void calculLink::_ReadVariable(uint8_t scope, const uint8_t* name, uint32_t owner, sLONG i1, sLONG i2, champvar& out,
                               const uint8_t* tokenName) {
  out.fKind = kCV_Undefined;
  out.fFlag = 0;
  const champvar* storage;
  if (owner == 0 && tokenName && fLoop) {
    // The holder and table the context's own lookup would use, the record from the slots.
    VDBLanguageContext* holder = fContext->GetVariableContextOf(scope, tokenName, 0);
    AttributedValue* record = holder ? fLoop->FindVariable(holder->GetVariables(scope, 0), tokenName) : nullptr;
    storage = record ? &record->fValue : nullptr;
  } else {
    storage = fContext->GetVariableValue(scope, name, owner);
  }
  if (i1 != -1 && (!storage || !_IsIndexable(storage->GetKind()))) {
    _Syntax(52);
    i1 = i2 = -1;
  }
  if (!storage) return;
  if (i1 == -1) {
    if (IsArrayKind(storage->GetKind())) _CurrentElement(*storage, out);
    else if (!copycv(*storage, out)) out.fKind = kCV_Undefined;
    return;
  }
  _GetTabVar(*storage, out, i1, i2);
  if (IsArrayKind(out.GetKind())) {
    // A row of a two-dimensional array: a further index reads its element.
    champvar row;
    copy2cv(out, row);
    sLONG j;
    if (_ParseArrayIndex(leftbracket, &j)) _GetTabVar(row, out, j, -1);
    else _CurrentElement(row, out);
    if (IsArrayKind(out.GetKind())) _CurrentElement(out, out);
  }
}

const champvar* calculLink::_StoredVariable(const champoper* t) {
  const uint8_t scope = _ScopeOf(t->GetKind());
  const uint8_t* name = t->StringAt(2);
  VDBLanguageContext* holder = fContext->GetVariableContextOf(scope, name, 0);
  AttributedValue* record = holder ? fLoop->FindVariable(holder->GetVariables(scope, 0), name) : nullptr;
  return record ? &record->fValue : nullptr;
}

void calculLink::_VariableOperand(const champoper* t, champvar& operand, const Walk& w) {
  const uint8_t scope = _ScopeOf(t->GetKind());
  const uint8_t* name = t->StringAt(2);
  sLONG i1 = -1;
  if (_Peek()->GetKind() == leftbracket) _ParseArrayIndex(leftbracket, &i1);
  if (_Failed()) return;
  _ReadVariable(scope, name, 0, i1, -1, operand, name);
  _PostTargetsAndMembers(operand, w);
  _PostCharacter(operand);
}

void calculLink::_PostTargetsAndMembers(champvar& operand, const Walk& w) {
  _PostTarget(operand, w);
  _Member(operand, nullptr, false, w);
  _MembersBehindPointers(operand, w);
}

void calculLink::_MembersBehindPointers(champvar& operand, const Walk& w) {
  // A member path goes on behind a pointer it reaches (o.p->.a.b): the members that follow
  // belong to this operand, not to the value accumulated so far, so 1+o.p->.a adds a.
  while (_PostTarget(operand, w)) _Member(operand, nullptr, false, w);
}

void calculLink::_ParameterOperand(const champoper* t, champvar& operand, const Walk& w) {
  sLONG n = t->Get<sWORD>(2);
  if (n == -1 && _Peek()->GetKind() == leftbracket) {
    _Next();
    champvar v;
    _Walk(v, false);
    if (_IsIndexNumber(v.GetKind())) n = cv2long(v);
    else _Syntax(46);
    FreeCell(v);
    if (_Failed()) return;
  }
  if (n >= 0 && n <= fFrame->fParamCount && fFrame->fParams) {
    const champvar& cell = fFrame->fParams[n];
    if (IsArrayKind(cell.GetKind())) {
      sLONG i;
      if (_ParseArrayIndex(leftbracket, &i)) {
        _GetTabVar(cell, operand, i, -1);
        if (IsArrayKind(operand.GetKind())) _CurrentElement(operand, operand);
      } else if (!_Failed()) {
        _CurrentElement(cell, operand);
      }
    } else if (!copycv(cell, operand)) {
      operand.fKind = kCV_Undefined;
    }
    _PostTargetsAndMembers(operand, w);
    _PostCharacter(operand);
    return;
  }
  operand.fKind = kCV_Undefined;  // beyond the parameters: an undefined value
  _PostTarget(operand, w);
  _PostCharacter(operand);
}

void calculLink::_PointerOperand(champvar& operand) {
  const champoper* t = _Peek();
  operand.fKind = kCV_Pointer;
  operand.fFlag = 0;
  operand.SetPointer(nullptr);
  if (t->GetKind() == xcritere) {
    _Next();
    if (t->Get<sWORD>(4) != 0) operand.SetPointer(VQ7Pointer::CreateFieldPointer(t->fBytes));
    return;
  }
  if (!_IsVariableKind(t->GetKind())) {
    operand.fKind = kCV_Undefined;
    _Syntax(56);
    return;
  }
  _Next();
  const uint8_t scope = _ScopeOf(t->GetKind());
  const uint8_t* name = t->StringAt(2);
  sLONG i1 = -1, i2 = -1;
  if (_ParseArrayIndex(leftbracket, &i1)) _ParseArrayIndex(leftbracket, &i2);
  if (_Failed()) return;
  if (i1 != -1) {
    const champvar* storage = fContext->GetVariableValue(scope, name, 0);
    if (!storage || !_IsIndexable(storage->GetKind())) {
      _Syntax(52);
      i1 = i2 = -1;
      return;
    }
  }
  const uint8_t k = _Peek()->GetKind();
  if (k == tokenMember || k == tokenLeftSubscript || k == 45) {
    _Syntax(-10717);
    return;
  }
  operand.SetPointer(fContext->CreateVariablePointer(scope, name, i1, i2));
}

bool calculLink::_PostTarget(champvar& operand, const Walk& w) {
  if (w.fStopBeforeAssign || operand.GetKind() != kCV_Pointer || _Failed()) return false;
  const VQ7Pointer* p = VQ7Pointer::FromCell(operand);
  if (!p || _Peek()->GetKind() != pointeur) return false;
  vkit::VRefPtr<const VQ7Pointer> hold(p);
  _Next();
  if (p->IsVariable()) {
    uint8_t scope;
    uint8_t name[256];
    sLONG i1, i2;
    uint32_t owner;
    p->ResolveVariablePointer(&scope, name, sizeof name, &i1, &i2, &owner);
    FreeCell(operand);
    if (i1 == -1) _ParseArrayIndex(leftbracket, &i1);
    if (_Failed()) {
      operand.fKind = kCV_Undefined;
      return false;
    }
    _ReadVariable(scope, name, owner, i1, i2, operand);
  } else {
    const sWORD table = p->GetTableNo(), field = p->GetFieldNo();
    FreeCell(operand);
    if (!fServices->ReadField(fContext, table, field, operand)) operand.fKind = kCV_Undefined;
  }
  return !_Failed();
}

void calculLink::_CharOfText(champvar& text, sLONG index) {
  champvar out;
  out.fKind = kCV_Undefined;
  out.fFlag = 0;
  if (GetCVIndexedChar(text, index, out, fEnv->fUnicode) != 0) {
    FreeCell(out);
    _Syntax(53);
    return;
  }
  FreeCell(text);
  copy2cv(out, text);
}

void calculLink::_PostCharacter(champvar& operand) {
  if (_Failed()) return;
  const uint8_t k = operand.GetKind();
  sLONG i;
  if (_IsTextKind(k)) {
    if (_ParseArrayIndex(leftstring, &i)) _CharOfText(operand, i);
  } else if (k == kCV_Blob) {
    if (_ParseArrayIndex(leftbracket, &i)) {
      champvar byte;
      const int err = GetByteInBlob(operand, i, byte);
      FreeCell(operand);
      operand.fKind = kCV_Long;
      operand.fFlag = 0;
      operand.SetLong(err == 0 ? byte.GetLong() : 0);
      if (err != 0) _Syntax(53);
    }
  }
}

void calculLink::_CharOfAccumulator(champvar& acc) {
  if (!_IsTextKind(acc.GetKind())) {
    _Syntax(8);
    return;
  }
  champvar v;
  _Walk(v, false);
  if (_Failed()) {
    FreeCell(v);
    return;
  }
  if (!_IsIndexNumber(v.GetKind())) {
    FreeCell(v);
    _Syntax(7);
    return;
  }
  const sLONG n = cv2long(v);
  FreeCell(v);
  _CharOfText(acc, n);
}

// --- assignment targets

bool calculLink::_TargetFromPointer(const champvar& cell, Target& t) {
  const VQ7Pointer* p = VQ7Pointer::FromCell(cell);
  if (!p) return false;
  if (p->IsVariable()) {
    t.fKind = variab;
    p->ResolveVariablePointer(&t.fScope, t.fName, sizeof t.fName, &t.fIndex1, &t.fIndex2, &t.fOwner);
    if (t.fIndex1 == -1) {
      if (_ParseArrayIndex(leftbracket, &t.fIndex1)) _ParseArrayIndex(leftbracket, &t.fIndex2);
    } else if (t.fIndex2 == -1) {
      _ParseArrayIndex(leftbracket, &t.fIndex2);
    }
    return t.fName[0] != 0;
  }
  t.fKind = xcritere;
  t.fTable = p->GetTableNo();
  t.fField = p->GetFieldNo();
  return true;
}

bool calculLink::_GetVar(Target& t) {
  t.fKind = variab;
  t.fName[0] = 0;
  const champoper* tok = _Peek();
  champvar scratch;
  scratch.fKind = kCV_Undefined;
  bool haveName = false;
  if (_IsVariableKind(tok->GetKind())) {
    _Next();
    t.fScope = _ScopeOf(tok->GetKind());
    std::memcpy(t.fName, tok->StringAt(2), size_t(tok->StringAt(2)[0]) + 1);
    t.fTokenName = tok->StringAt(2);
    if (_ParseArrayIndex(leftbracket, &t.fIndex1)) _ParseArrayIndex(leftbracket, &t.fIndex2);
    haveName = true;
  } else if (tok->GetKind() == parametre) {
    _Walk(scratch, true);
  } else {
    return true;
  }
  bool result = true;
  while (!_Failed() && _Peek()->GetKind() == pointeur) {
    if (haveName) {
      FreeCell(scratch);
      _ReadVariable(t.fScope, t.fName, t.fOwner, t.fIndex1, t.fIndex2, scratch, t.fTokenName);
    }
    if (scratch.GetKind() != kCV_Pointer || !VQ7Pointer::FromCell(scratch)) break;
    _Next();
    Target next;
    if (!_TargetFromPointer(scratch, next)) break;
    t = next;
    haveName = t.fKind == variab;
    if (!haveName) {
      result = false;
      break;
    }
  }
  if (!haveName && result) t.fName[0] = 0;
  FreeCell(scratch);
  return result;
}

bool calculLink::_ParseTarget(Target& t) {
  t = Target();
  const champoper* tok = _Peek();
  switch (tok->GetKind()) {
    case xcritere:
      _Next();
      t.fKind = xcritere;
      t.fField = tok->Get<sWORD>(2);
      t.fTable = tok->Get<sWORD>(4);
      return true;
    case pareng: case fonction: case xproc: {
      champvar v;
      _Walk(v, true);
      bool ok = false;
      if (!_Failed() && v.GetKind() == kCV_Pointer && _Peek()->GetKind() == pointeur) {
        _Next();
        ok = _TargetFromPointer(v, t);
      }
      FreeCell(v);
      if (!ok) t.fKind = 22;
      return ok;
    }
    case variab: case localvar: case globglobvar: {
      const bool isVar = _GetVar(t);
      if (isVar && t.fName[0] == 0) t.fKind = 22;
      return t.fKind != 22;
    }
    case parametre: {
      const short saved = fPos;
      const bool isVar = _GetVar(t);
      if (isVar && t.fName[0] == 0) {
        fPos = saved;  // the parameter itself is the target
        t.fKind = 22;
      }
      return t.fKind != 22;
    }
    default:
      return false;
  }
}

// --- storing

bool calculLink::_AdjustType(champvar& value, champvar& dest) {
  if (SameCVKind(value, dest)) {
    FreeCell(dest);
    copy2cv(value, dest);
    value.fKind = kCV_Undefined;
    return true;
  }
  const bool ok = copycv_adjustetype(value, dest, false, true);
  if (!ok) _Syntax(54);
  FreeCell(value);
  return ok;
}

void calculLink::_SetTabVar(champvar& array, champvar& value, sLONG i, sLONG j) {
  if (array.GetKind() == kCV_Blob) {
    champvar n;
    if (!copycv_adjustetype_uninitialized(value, n, kCV_Long, 0, 0)) {
      _Syntax(54);
      return;
    }
    champvar byte;
    byte.fKind = kCV_Long;
    byte.SetLong(n.GetLong() & 0xFF);
    if (SetByteInBlob(array, i, byte) != 0) _Syntax(53);
    return;
  }
  const int err = SetArrayCVElem(array, i, j, value, kSetConvert);
  if (err == -7) _Syntax(53);
  else if (err != 0) _Syntax(54);
}

void calculLink::_StoreVariable(const Target& t, champvar& v, sLONG c) {
  VQ7Variables* table = _Table(t.fScope, t.fOwner);
  const vkit::VCollator& collator = *fContext->GetCollator();
  if (!table) {
    FreeCell(v);
    return;
  }
  AttributedValue* rec = _Record(table, t.fName, t.fOwner == 0 ? t.fTokenName : nullptr);
  sLONG i1 = t.fIndex1, i2 = t.fIndex2;
  if (i1 != -1) {
    if (!rec || !_IsIndexable(rec->fValue.GetKind())) {
      _Syntax(52);
      FreeCell(v);
      return;
    }
    champvar& array = rec->fValue;
    if (c == -1) {
      _SetTabVar(array, v, i1, i2);
      FreeCell(v);
    } else {
      champvar element;
      _GetTabVar(array, element, i1, i2);
      if (!_Failed() && SetCVIndexedChar(element, c, v, fEnv->fUnicode) == -2) _Syntax(8);
      if (!_Failed()) _SetTabVar(array, element, i1, i2);
      FreeCell(element);
      FreeCell(v);
    }
    StampChange(*rec);
    return;
  }
  if (c != -1) {
    if (rec) {
      if (SetCVIndexedChar(rec->fValue, c, v, fEnv->fUnicode) == -2) _Syntax(8);
      else StampChange(*rec);
    }
    FreeCell(v);
    return;
  }
  const uint8_t vk = v.GetKind();
  if (vk == kCV_Undefined) return;
  const uint8_t ck = rec ? rec->fValue.GetKind() : uint8_t(kCV_Undefined);
  if (vk == kCV_Null && ck != kCV_Picture && ck != kCV_Object && ck != kCV_Pointer && ck != kCV_Collection) {
    _Syntax(-10718);
    FreeCell(v);
    return;
  }
  if (vk == kCV_Long8 && (ck == kCV_Undefined || !(rec->fAttributes & kAttrFrozen))) {
    const Real r = Real(v.GetLong8());
    v.fKind = kCV_Real;
    v.SetReal(r);
  }
  if (ck == kCV_Undefined) {
    if (table->ReplaceValue(collator, t.fName, &v) != 0) FreeCell(v);
    return;
  }
  champvar& c0 = rec->fValue;
  if (IsArrayKind(ck)) {
    sWORD current = 0;
    bool set = true;
    switch (v.GetKind()) {
      case kCV_Long: current = sWORD(v.GetLong()); break;
      case kCV_Long8: current = sWORD(v.GetLong8()); break;
      case kCV_Real: { const Real r = v.GetReal(); current = Num2Integer(&r); break; }
      default: set = false; break;
    }
    if (set) {
      c0.SetCurrent(current);
      StampChange(*rec);
    }
    FreeCell(v);
    return;
  }
  // Same scalar kind: the value is overwritten in place.
  if (InKinds(vk, kStoredInPlaceKinds) && StoreInPlace(rec, vk, v.fPayload)) return;
  if (!(rec->fAttributes & kAttrFrozen) && !(ck == kCV_Text && IsAlphaKind(vk))) {
    champvar old;
    copy2cv(c0, old);
    if (table->ReplaceValue(collator, t.fName, &v) != 0) {
      FreeCell(v);
      return;
    }
    FreeCell(old);
    return;
  }
  champvar dest;
  copy2cv(c0, dest);
  if (_AdjustType(v, dest)) {
    // dest holds c0's storage with the new contents; store it back as the record.
    copy2cv(dest, c0);
    StampChange(*rec);
  }
}

void calculLink::_StoreParameter(sLONG n, champvar& v, sLONG c) {
  if (n < 0 || n > fFrame->fParamCount || !fFrame->fParams) {
    FreeCell(v);
    return;
  }
  champvar& cell = fFrame->fParams[n];
  if (c != -1) {
    if (SetCVIndexedChar(cell, c, v, fEnv->fUnicode) == -2) _Syntax(8);
    FreeCell(v);
    return;
  }
  if (cell.fFlag == 0 || cell.GetKind() == v.GetKind()) {
    if (v.GetKind() == kCV_Null) {
      _Syntax(84);
      return;
    }
    if (v.GetKind() == kCV_Undefined) return;
    if (v.GetKind() == kCV_StrFix && cell.GetKind() == kCV_StrFix && v.GetFixLength() != cell.GetFixLength()) {
      _AdjustType(v, cell);
      cell.fFlag = 1;
      return;
    }
    const uint8_t flag = cell.fFlag;
    FreeCell(cell);
    copy2cv(v, cell);
    cell.fFlag = flag;
    return;
  }
  _AdjustType(v, cell);
  cell.fFlag = 1;
}

void calculLink::_StoreField(const Target& t, champvar& v) {
  if (t.fField == 0) {
    FreeCell(v);
    return;
  }
  const int r = fServices->WriteField(fContext, t.fTable, t.fField, v);
  if (r == -7) _Syntax(53);
  else if (r == -2) _Syntax(18);
  else if (r != 0) _Syntax(54);
}

}  // namespace q7
