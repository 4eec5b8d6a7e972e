// Members and subscripts of objects and collections: read in expressions, followed and
// assigned at the start of statements. Containers are shared, never copied.
#include "language/code/tokens/TokenStrings.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/interpreter/CellFree.h"
#include "language/engine/interpreter/Interpreter.h"
#include "language/engine/interpreter/MemberPath.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/forms/JSONValues.h"
#include "language/values/pointers/VQ7Pointer.h"

namespace q7 {

namespace {

const vkit::VString& _LengthName() {
  static const vkit::VString s("length");
  return s;
}

bool _IsNumberKind(uint8_t k) { return InKinds(k, kNumberKinds | KindBit(kCV_Short)); }

}  // namespace

bool calculLink::_SubscriptKey(champvar& cell, vkit::VString& textKey, sLONG& numKey, bool& isText,
                               bool inExpression) {
  champvar scratch;
  _Walk(scratch, false);
  bool ok = !_Failed();
  if (ok) {
    if (CVToLong(scratch, &numKey, false)) {
      isText = false;
    } else if (IsAlphaKind(scratch.GetKind())) {
      CVToString(scratch, textKey);
      isText = true;
    } else {
      ok = false;
      if (!inExpression) _Syntax(-10707);
      else if (_IsNumberKind(scratch.GetKind())) _Syntax(-10712);
      else _Syntax(cell.GetKind() == kCV_Object ? -10707 : -10714);
    }
  }
  FreeCell(scratch);
  return ok;
}

void calculLink::_Member(champvar& cell, const champoper* token, bool given, const Walk& w) {
  if (w.fStatement || _Failed()) return;
  const champoper* t = given ? token : _Peek();
  bool firstGiven = given;
  const bool localDates = fContext->IsLocalDates();
  while ((t->GetKind() == tokenMember || t->GetKind() == tokenLeftSubscript) && !_Failed()) {
    if (!firstGiven) t = _Next();
    firstGiven = false;
    vkit::VString textKey;
    sLONG num = 0;
    bool isText = true;
    if (t->GetKind() == tokenMember) TokenStringToVString(t->StringAt(2), textKey);
    else if (!_SubscriptKey(cell, textKey, num, isText, true)) break;
    vkit::VJSONValue member;
    bool took = false;
    switch (cell.GetKind()) {
      case kCV_Collection: {
        vkit::VJSONArray* a = cell.GetCollection();
        if (!a) { _Syntax(-10708); break; }
        if (isText) {
          if (textKey == _LengthName()) {
            const sLONG n = sLONG(a->GetCount());
            FreeCell(cell);
            cell.fKind = kCV_Long;
            cell.fFlag = 0;
            cell.SetLong(n);
          } else {
            _Syntax(-10715);
          }
          break;
        }
        if (num >= 0 && num < a->GetCount()) member = a->GetAt(num);
        else _Syntax(num < 0 ? -10712 : -10713);
        took = true;
        break;
      }
      case kCV_Object: {
        vkit::VJSONObject* o = cell.GetObject();
        if (!o) { _Syntax(-10701); break; }
        if (isText) {
          member = o->GetProperty(textKey);
        } else {
          bool found = false;
          member = o->GetPropertyByIndex(num, &found);
          if (!found) { _Syntax(-10706); break; }
        }
        took = true;
        break;
      }
      default:
        _Syntax(-10716);
        break;
    }
    if (took) {
      FreeCell(cell);
      cell.fKind = kCV_Undefined;
      cell.fFlag = 0;
      VJSONValueToCV(member, cell, localDates);
    }
    t = _Peek();
  }
}

bool calculLink::_OpenMemberPath(champvar& walked, const champoper* stop) {
  if (!fPath) fPath = new MemberPath;
  MemberPath& p = *fPath;
  p.fOpen = false;
  const uint8_t kind = walked.GetKind();
  vkit::VJSONValue c;
  CVToVJSONValue(walked, c, fContext->IsLocalDates());
  FreeCell(walked);
  if (!c.IsObject() && !c.IsArray()) {
    _Syntax(kind == kCV_Object ? -10701 : (kind == kCV_Collection ? -10708 : -10716));
    return false;
  }
  p.fContainer = std::move(c);
  auto keyFrom = [&](const champoper* t) {
    if (t->GetKind() == tokenMember) {
      TokenStringToVString(t->StringAt(2), p.fTextKey);
      p.fIsText = true;
      return true;
    }
    champvar none;
    none.fKind = kCV_Undefined;
    return _SubscriptKey(none, p.fTextKey, p.fNumberKey, p.fIsText, false);
  };
  if (!keyFrom(stop)) return false;
  for (;;) {
    const uint8_t k = _Peek()->GetKind();
    if (k == pareng) {
      _Syntax(-10716);
      return false;
    }
    if (k != tokenMember && k != tokenLeftSubscript) break;
    const champoper* t = _Next();
    vkit::VJSONValue next;
    if (vkit::VJSONObject* o = p.fContainer.GetObject()) {
      if (p.fIsText) {
        next = o->GetProperty(p.fTextKey);
      } else {
        bool found = false;
        next = o->GetPropertyByIndex(p.fNumberKey, &found);
        if (!found) {
          _Syntax(-10706);
          return false;
        }
      }
    } else {
      vkit::VJSONArray* a = p.fContainer.GetArray();
      if (p.fIsText) { _Syntax(-10709); return false; }
      if (p.fNumberKey < 0) { _Syntax(-10712); return false; }
      if (p.fNumberKey >= a->GetCount()) { _Syntax(-10713); return false; }
      next = a->GetAt(p.fNumberKey);
    }
    if (!next.IsObject() && !next.IsArray()) {
      _Syntax(-10716);
      return false;
    }
    p.fContainer = std::move(next);
    if (!keyFrom(t)) return false;
  }
  if (_Peek()->GetKind() == leftbracket) {
    _Syntax(-10726);
    return false;
  }
  p.fOpen = true;
  return true;
}

void calculLink::_AssignMember(champvar& v) {
  MemberPath& p = *fPath;
  vkit::VJSONValue w;
  const int err = CVToVJSONValue(v, w, fContext->IsLocalDates());
  FreeCell(v);
  if (err != 0) {
    _Syntax(-10707);
    return;
  }
  if (vkit::VJSONArray* a = p.fContainer.GetArray()) {
    if (p.fIsText) {
      _Syntax(p.fTextKey == _LengthName() ? -10711 : -10709);
      return;
    }
    if (p.fNumberKey < 0) {
      _Syntax(-10712);
      return;
    }
    if (p.fNumberKey >= a->GetCount()) a->Resize(p.fNumberKey + 1, vkit::JSON_null);
    if (w.IsUndefined()) w.SetNull();
    a->SetNth(p.fNumberKey + 1, w);
  } else if (vkit::VJSONObject* o = p.fContainer.GetObject()) {
    if (!p.fIsText) {
      _Syntax(-10706);
      return;
    }
    if (!w.IsUndefined()) o->SetProperty(p.fTextKey, w);
  }
}

bool calculLink::_MemberPointerTarget(Target& t) {
  MemberPath& p = *fPath;
  vkit::VJSONValue value;
  if (vkit::VJSONArray* a = p.fContainer.GetArray()) {
    if (p.fIsText) { _Syntax(-10709); return false; }
    if (p.fNumberKey < 0 || p.fNumberKey >= a->GetCount()) {
      _Syntax(p.fNumberKey < 0 ? -10712 : -10713);
      return false;
    }
    value = a->GetAt(p.fNumberKey);
  } else if (vkit::VJSONObject* o = p.fContainer.GetObject()) {
    if (p.fIsText) {
      value = o->GetProperty(p.fTextKey);
    } else {
      bool found = false;
      value = o->GetPropertyByIndex(p.fNumberKey, &found);
      if (!found) { _Syntax(-10706); return false; }
    }
  }
  champvar cell;
  cell.fKind = kCV_Undefined;
  cell.fFlag = 0;
  VJSONValueToCV(value, cell, fContext->IsLocalDates());
  bool ok = false;
  if (cell.GetKind() == kCV_Pointer) {
    _Next();  // the pointer sign
    p.fOpen = false;
    ok = _TargetFromPointer(cell, t);
    const uint8_t k = _Peek()->GetKind();
    if (ok && !_Failed() && (k == tokenMember || k == tokenLeftSubscript)) {
      // The path goes on behind the pointer (o.p->.a.b): the pointed value is the next
      // container, followed as at the start of the statement, to its last member.
      champvar pointed;
      if (t.fKind == variab) {
        _ReadVariable(t.fScope, t.fName, t.fOwner, t.fIndex1, t.fIndex2, pointed);
      } else if (!fServices->ReadField(fContext, t.fTable, t.fField, pointed)) {
        pointed.fKind = kCV_Undefined;
        pointed.fFlag = 0;
      }
      t = Target();
      if (_Failed()) {
        FreeCell(pointed);
        ok = false;
      } else {
        ok = _OpenMemberPath(pointed, _Next());  // takes the value over
      }
    }
  }
  FreeCell(cell);
  return ok;
}

}  // namespace q7
