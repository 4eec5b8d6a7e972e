#include "language/code/tokens/VQ7FormulaBuilder.h"

#include <algorithm>
#include <cstring>

#include "language/code/tokens/ExtendedReal.h"
#include "language/code/tokens/TokenStrings.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/runtime/MacHandles.h"

namespace q7 {

namespace {

champoper _Token(uint8_t kind) {
  champoper t;
  std::memset(t.fBytes, 0, 16);
  t.SetKind(kind);
  return t;
}

bool _IsTwoByteKind(uint8_t kind) {
  switch (kind) {
    case pareng: case parend: case virgule: case assigne: case spec1: case leftbracket:
    case rightbracket: case pointeur: case leftstring: case rightstring: case beginSQL:
    case endSQL: case tokenLeftSubscript: case tokenRightSubscript:
      return true;
    default:
      return IsKeywordKind(kind);
  }
}

}  // namespace

bool VQ7FormulaBuilder::Put(const champoper& token) {
  const int size = GetTokenSize(&token);
  if (size == 0) return true;
  if (token.GetKind() == constante && token.GetSubtype() == kCV_Real) {
    uint8_t stored[14];
    std::memcpy(stored, token.fBytes, 4);
    Convert8To10(token.Get<double>(4), stored + 4);
    return fBuffer.AddData(stored, sizeof stored);
  }
  return fBuffer.AddData(token.fBytes, vkit::VSize(size));
}

bool VQ7FormulaBuilder::PutOperation(uint8_t op) {
  champoper t = _Token(operation);
  t.fBytes[2] = op;
  return Put(t);
}

bool VQ7FormulaBuilder::PutKeyword(uint8_t kind) {
  if (!_IsTwoByteKind(kind)) return false;
  return Put(_Token(kind));
}

bool VQ7FormulaBuilder::PutCommand(sWORD command) {
  champoper t = _Token(fonction);
  t.Set(2, command);
  return Put(t);
}

bool VQ7FormulaBuilder::PutParameter(sWORD parameter) {
  champoper t = _Token(parametre);
  t.Set(2, parameter);
  return Put(t);
}

bool VQ7FormulaBuilder::PutField(sWORD table, sWORD field) {
  champoper t = _Token(xcritere);
  t.Set(2, field);
  t.Set(4, table);
  t.Set<sWORD>(6, 0);
  return Put(t);
}

bool VQ7FormulaBuilder::PutConstant(double value) {
  champoper t = _Token(constante);
  t.fBytes[2] = kCV_Real;
  t.Set(4, value);
  return Put(t);
}

bool VQ7FormulaBuilder::_PutStringToken(uint8_t kind, int offset, const vkit::VString& text) {
  champoper t = _Token(kind);
  VStringToTokenString(text, t.StringAt(offset), 256);
  return Put(t);
}

bool VQ7FormulaBuilder::PutConstant(const vkit::VString& text) {
  champoper t = _Token(constante);
  t.fBytes[2] = kCV_String;
  VStringToTokenString(text, t.StringAt(4), 256);
  return Put(t);
}

bool VQ7FormulaBuilder::PutConstant(const champvar& value) {
  const uint8_t kind = value.GetKind();
  if (kind == kCV_Date) {
    const datum d = value.GetDate();
    champoper t = _Token(constante);
    t.fBytes[2] = kCV_Date;
    t.Set(4, d.day);
    t.Set(6, d.month);
    t.Set(8, d.year);
    return Put(t);
  }
  if (kind == kCV_Time) {
    champoper t = _Token(constante);
    t.fBytes[2] = kCV_Time;
    t.Set(4, value.GetLong());
    return Put(t);
  }
  if (IsAlphaKind(kind)) {
    vkit::VString text;
    return CVToString(value, text) && PutConstant(text);
  }
  if (IsNumericalKind(kind)) {
    Real real;
    return CVToReal(value, &real, false) && PutConstant(real);
  }
  return false;
}

bool VQ7FormulaBuilder::PutComment(const vkit::VString& text) { return _PutStringToken(comment, 4, text); }

bool VQ7FormulaBuilder::PutMember(const vkit::VString& name) { return _PutStringToken(tokenMember, 2, name); }

bool VQ7FormulaBuilder::PutVariable(const vardef& variable) {
  static constexpr uint8_t kKinds[] = {localvar, variab, globglobvar};
  if (variable.fScope > kScopeInterprocess) return false;
  champoper t = _Token(kKinds[variable.fScope]);
  std::memcpy(t.StringAt(2), variable.fName, size_t(variable.fName[0]) + 1);
  bool ok = Put(t);
  for (sLONG index : {variable.fIndex, variable.fIndex2}) {
    if (index == -1) break;
    ok = PutKeyword(leftbracket) && ok;
    ok = PutConstant(double(index)) && ok;
    ok = PutKeyword(rightbracket) && ok;
  }
  return ok;
}

bool VQ7FormulaBuilder::PutFormula(FormulaHandle formula) {
  const int length = GetReadableTokenLength(formula);
  if (length > 0) fBuffer.AddData(GetFormulaBytes(formula) + kFormulaHeaderSize, vkit::VSize(length));
  return true;
}

FormulaHandle VQ7FormulaBuilder::Create() const {
  const vkit::VSize count = fBuffer.GetDataSize();
  if (count > vkit::VSize(kMaxTokenAreaLength)) return nullptr;
  const int size = std::max(kFormulaMinBlockSize, kFormulaHeaderSize + int(count));
  char** block = nouvhandle(size, 0);
  if (!block) return nullptr;
  auto* bytes = reinterpret_cast<uint8_t*>(*block);
  WriteFormulaHeader(bytes, sWORD(count));
  if (count) std::memcpy(bytes + kFormulaHeaderSize, fBuffer.GetDataPtr(), count);
  return reinterpret_cast<FormulaHandle>(block);
}

}  // namespace q7
