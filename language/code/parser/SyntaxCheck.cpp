#include "language/code/parser/SyntaxCheck.h"

#include <cstring>

#include "database/VQ7Database.h"
#include "language/code/tokens/ICodeStructure.h"
#include "language/code/tokens/ILanguageCatalogue.h"
#include "language/code/tokens/TokenStrings.h"
#include "language/code/tokens/VQ7FormulaBuilder.h"
#include "language/code/tokens/VQ7Tokens.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

namespace {

// Subtable paths deeper than this are refused by the check.
constexpr int kMaxCheckedDepth = 5;

bool _IsStoredConstantSubtype(uint8_t subtype) {
  switch (subtype) {
    case kCV_String: case kCV_Real: case kCV_Date: case kCV_Long: case kCV_Time: case 24: case kCV_Long8: return true;
    default: return false;
  }
}

bool _FieldExists(const ICodeStructure& structure, const VDBQ7TableProxy* table, sWORD field) {
  return field >= 1 && field <= structure.GetFieldCount(table) && structure.HasField(table, field);
}

bool _CheckField(const champoper& token, const VDBQ7TableProxy* defaultTable) {
  const ICodeStructure* structure = GetCodeStructure();
  const sWORD field = token.Get<sWORD>(2), tableNo = token.Get<sWORD>(4), depth = token.Get<sWORD>(6);
  if (field < 0 || tableNo < 0 || depth < 0) return false;
  if (!structure) return true;
  const VDBQ7TableProxy* table = nullptr;
  if (tableNo != 0) {
    if (tableNo > structure->GetLastTableNo()) return false;
    table = structure->GetCritHandle(tableNo);
    if (!table) return false;
    if (field != 0 && !_FieldExists(*structure, table, field)) return false;
  } else if (defaultTable) {
    table = defaultTable;
    if (!_FieldExists(*structure, table, field)) return false;
  }
  if (depth == 0) return true;
  if (depth > kMaxCheckedDepth || !table) return false;
  const VDBQ7TableProxy* current = structure->GetSubtable(table, field);
  for (int level = 0; level < depth; ++level) {
    if (!current) return false;
    const sWORD next = token.Get<sWORD>(8 + 2 * level);
    if (next < 1 || next > structure->GetFieldCount(current)) return false;
    if (level + 1 < depth) current = structure->GetSubtable(current, next);
  }
  return true;
}

void _RecordName(const champoper& token, VariableLineMap* names, vkit::sLONG lineNumber) {
  vkit::VString name;
  TokenStringToVString(token.StringAt(2), name);
  const std::u16string_view view = name.View();
  if (view.find_first_of(u".[]") == std::u16string_view::npos) return;
  vkit::VString key;
  if (token.GetKind() == localvar) key = "$";
  else if (token.GetKind() == globglobvar) key = "<>";
  key.AppendString(name);
  names->emplace(key, lineNumber);  // a name already there keeps its first line
}

}  // namespace

sWORD checkoneline(const VDBQ7TableProxy* table, FormulaHandle line, VariableLineMap* names,
                   vkit::sLONG lineNumber) {
  const ILanguageCatalogue* catalogue = GetLanguageCatalogue();
  const vkit::sLONG commandCount = catalogue ? catalogue->GetCommandCount() : 0;
  const int length = GetReadableTokenLength(line);
  const uint8_t* area = length > 0 ? GetFormulaBytes(line) + kFormulaHeaderSize : nullptr;
  for (int position = 0; position < length;) {
    const uint8_t* stored = area + position;
    const uint8_t kind = stored[0];
    if (kind >= lastTokenConst) return kCheckBadKind;
    if (kind == constante && length - position >= 4 && !_IsStoredConstantSubtype(stored[2])) return kCheckBadConstant;
    const int size = GetStoredTokenSize(stored, length - position);
    if (size == 0) return kind == xcritere ? kCheckBadField : kCheckBadPosition;
    champoper token;
    std::memcpy(token.fBytes, stored, size_t(size));
    switch (kind) {
      case operation:
        if (token.fBytes[2] > kLastOperatorCode) return kCheckBadOperator;
        break;
      case fonction:
        if (token.Get<sWORD>(2) > commandCount) return kCheckBadCommand;
        break;
      case parametre:
        if (token.Get<sWORD>(2) < -1) return kCheckBadParameter;
        break;
      case xcritere:
        if (!_CheckField(token, table)) return kCheckBadField;
        break;
      case variab:
      case localvar:
      case globglobvar:
        if (names) _RecordName(token, names, lineNumber);
        break;
      default: break;
    }
    position += size;
  }
  return kCheckOK;
}

sWORD checkonemethod(const VQ7Database* database, const VDBQ7TableProxy* table, vkit::sLONG methodID,
                     VariableLineMap* names) {
  if (!database || methodID == 0 || !database->GetResourceContainer()) return kCheckMissingCode;
  sWORD error = 0;
  vkit::VRefPtr<VQ7Tokens> code = vkit::AdoptRef(LoadTokens(database, methodID, &error));
  if (error != 0) return kCheckMissingCode;
  if (!code) return kCheckOK;  // a method without lines
  sWORD result = kCheckOK;
  for (vkit::sLONG i = 1; i <= code->GetCount(); ++i) {
    const FormulaHandle line = code->GetLine(i);
    const sWORD lineResult = line ? checkoneline(table, line, names, i) : sWORD(kCheckMissingCode);
    if (result == kCheckOK) result = lineResult;  // the first error is the one reported
  }
  return result;
}

FormulaHandle ExtractFirstFunctionCallParameterFormula(FormulaHandle formula, short start) {
  VQ7FormulaBuilder builder;
  int depth = 0;
  int copied = 0;
  short position = start;
  champoper token;
  for (;;) {
    getchamp(formula, &token, &position);
    const uint8_t kind = token.GetKind();
    if (kind == plusrien) break;
    if (depth == 0) {
      if (kind == pareng) depth = 1;
      continue;
    }
    if (kind == pareng) {
      ++depth;
    } else if (kind == parend) {
      if (--depth == 0) break;
    } else if (kind == virgule && depth == 1) {
      break;
    }
    builder.Put(token);
    ++copied;
  }
  return copied > 0 ? builder.Create() : nullptr;
}

}  // namespace q7
