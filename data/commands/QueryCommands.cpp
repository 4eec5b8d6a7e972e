#include "data/commands/QueryCommands.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "data/commands/CommandContexts.h"
#include "data/TableFunctions.h"
#include "data/VDBQ7TableProxy.h"
#include "data/language/VDBBaseContext.h"
#include "data/language/VDBTableContext.h"
#include "data/language/VQuerySettings.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/ArrayArguments.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/arguments/TableArguments.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/engine/interpreter/Interpreter.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/conversions/ToolboxValues.h"
#include "language/values/forms/JSONValues.h"
#include "language/code/tokens/VQ7FormulaBuilder.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr sWORD kCommandQuerySelection = 341;
constexpr sWORD kCommandQuerySelectionByAttribute = 1424;
constexpr sWORD kCommandQuerySelectionByFormula = 207;
constexpr sWORD kCommandQuerySelectionWithArray = 1050;
constexpr sWORD kErrQ7_NoRelation = -9951;

// A cell freed on leaving.
struct StCell {
  StCell() { BuildEmptyCV(kCV_Undefined, 0, fCell); }
  ~StCell() { effcv(fCell); }
  StCell(const StCell&) = delete;
  StCell& operator=(const StCell&) = delete;
  champvar fCell;
};

// "&", "|" or "#" (except) at argument n: the conjunction and n + 1; else n unchanged.
sLONG ParseLogicalOperator(runtimeq7Link* link, sLONG n, uint8_t& conjunction) {
  switch (GetSymbolParam(link, n)) {
    case kOpAnd: conjunction = kQueryAnd; return n + 1;
    case kOpOr: conjunction = kQueryOr; return n + 1;
    case kOpNotEqual: conjunction = kQueryExcept; return n + 1;
    default: return n;
  }
}

// The comparison at argument n, an operator or a text of the same symbols; any other is
// equality. Returns n + 1.
sLONG ParseComparisonOperator(runtimeq7Link* link, sLONG n, uint8_t& comparison) {
  comparison = kQueryEqual;
  int symbol = GetSymbolParam(link, n);
  if (symbol < 0) {
    VString text;
    if (GetParamKind(link, n) != kCV_Undefined && GetStringOptParam(link, n, text)) {
      static const std::pair<const char*, int> kTexts[] = {{"=", kOpEqual}, {"#", kOpNotEqual}, {">", kOpGreater},
                                                           {">=", kOpGreaterEqual}, {"<", kOpLess}, {"<=", kOpLessEqual},
                                                           {"%", kOpModulo}};
      for (const auto& [symbolText, code] : kTexts)
        if (text == VString(symbolText)) symbol = code;
    }
  }
  switch (symbol) {
    case kOpNotEqual: comparison = kQueryNotEqual; break;
    case kOpGreater: comparison = kQueryGreater; break;
    case kOpGreaterEqual: comparison = kQueryGreaterOrEqual; break;
    case kOpLess: comparison = kQueryLower; break;
    case kOpLessEqual: comparison = kQueryLowerOrEqual; break;
    case kOpModulo: comparison = kQueryKeyword; break;
    default: break;
  }
  return n + 1;
}

// "hh:mm:ss" (or "hh:mm") as seconds; false for anything else.
bool ReadTimeText(const VString& text, sLONG& outSeconds) {
  sLONG parts[3] = {0, 0, 0};
  int count = 0;
  bool digit = false;
  for (VIndex i = 0; i < text.GetLength(); ++i) {
    const UniChar c = text[i];
    if (c >= u'0' && c <= u'9') {
      if (parts[count] > 100000) return false;
      parts[count] = parts[count] * 10 + (c - u'0');
      digit = true;
    } else if (c == u':' && digit && count < 2) {
      ++count;
      digit = false;
    } else {
      return false;
    }
  }
  if (!digit || count == 0 || parts[1] >= 60 || parts[2] >= 60) return false;
  outSeconds = (parts[0] * 60 + parts[1]) * 60 + parts[2];
  return true;
}

// The process's query settings with the scope for one query; put back to 0 afterwards.
class StQueryScope {
 public:
  StQueryScope(VQuerySettings& settings, bool inSelection) : fSettings(settings) {
    fSettings.SetScope(inSelection ? kQueryScopeSelection : kQueryScopeTable);
    fSettings.IncreaseChangeStamp();
  }
  ~StQueryScope() {
    fSettings.SetScope(kQueryScopeTable);
    fSettings.IncreaseChangeStamp();
  }

 private:
  VQuerySettings& fSettings;
};

// Adds a line to the table context's description from the arguments at n (field,
// comparison, value, "*"); runs the description unless it continues. attribute: the
// field must be an object field and a path follows it.
void QueryLine(runtimeq7Link* link, bool attribute, bool inSelection) {
  VDBLanguageContext* language = GetLinkContext(link);
  VDBBaseContext* base = BaseContextOf(link);
  sWORD table = 0;
  sLONG n = ParseFirstTableParam(link, &table, false);
  VDBTableContext* context = table != 0 && base ? base->GetTableContext(table, true) : nullptr;
  if (!context) {
    SetOKVariable(link, false);
    return;
  }
  uint8_t conjunction = kQueryAnd;
  n = ParseLogicalOperator(link, n, conjunction);
  const sLONG following = link->fArgumentCount - n + 1;
  VQueryLines& lines = context->GetQueryLines();
  bool continues = false;
  if (following > 0 && following < (attribute ? 4 : 3)) {
    zsyntax(48, link);
    SetOKVariable(link, false);
    return;
  }
  if (following > 0) {
    VDBQ7TableProxy* fieldTable = nullptr;
    sWORD field = 0;
    if (!GetFieldParam(link, n++, &fieldTable, &field, true)) {
      SetOKVariable(link, false);
      return;
    }
    sWORD length = 0;
    const uint8_t kind = GetFieldKind(fieldTable, field, &length, true);
    std::vector<VString> path;
    if (attribute) {
      // "a[].b" reads as the parts a, [] and b.
      VString text = GetStringParamOrEmpty(link, n++);
      std::u16string spaced;
      for (char16_t c : text.Std()) {
        if (c == u'[' && !spaced.empty() && spaced.back() != u'.') spaced.push_back(u'.');
        spaced.push_back(c);
      }
      size_t start = 0;
      for (size_t i = 0; i <= spaced.size(); ++i) {
        if (i < spaced.size() && spaced[i] != u'.') continue;
        if (i > start) path.emplace_back(spaced.data() + start, VIndex(i - start));
        start = i + 1;
      }
      if (kind != kCV_Object || path.empty()) {
        zsyntax(54, link);
        SetOKVariable(link, false);
        return;
      }
    }
    uint8_t comparison = kQueryEqual;
    n = ParseComparisonOperator(link, n, comparison);
    StCell value, converted;
    GetParamCV(link, n, value.fCell);
    continues = GetSymbolParam(link, n + 1) == kSymbolStar;
    const bool ok = attribute ? copycv(value.fCell, converted.fCell)
                              : copycv_adjustetype_forquery(value.fCell, converted.fCell, kind);
    if (!ok) {
      zsyntax(54, link);
      SetOKVariable(link, false);
      return;
    }
    lines.Add(fieldTable, field, comparison, conjunction, converted.fCell, attribute ? &path : nullptr);
  }
  if (continues) {
    SetOKVariable(link, true);
    return;
  }
  bool ok = false;
  {
    StQueryScope scope(base->GetQuerySettings(), inSelection);
    // The query editor is a dialog not built yet: an empty description answers as cancelled.
    if (lines.GetCount() > 0 || lines.GetFormula()) ok = context->Query(language, lines, base->GetQuerySettings());
  }
  lines.Kill();
  SetOKVariable(link, ok);
}

// The formula with every variable and parameter of the calling method replaced by a
// parameter $k whose value (a copy of the variable's current one) is cell k: the formula
// then no longer depends on the method that asked for it. False (reported) for a
// parameter the method does not have or a variable that cannot be read.
bool ExtractVariablesFromLockedFormula(runtimeq7Link* link, FormulaHandle formula, std::vector<champvar>& outCells,
                                       FormulaHandle& outFormula) {
  VDBLanguageContext* language = GetLinkContext(link);
  outCells.assign(1, champvar());
  BuildEmptyCV(kCV_Undefined, 0, outCells[0]);
  VQ7FormulaBuilder builder;
  bool ok = language != nullptr;
  for (short position = 0; ok;) {
    champoper t;
    getchamp(formula, &t, &position);
    const uint8_t kind = t.GetKind();
    if (kind == plusrien) break;
    const champvar* source = nullptr;
    if (kind == variab || kind == localvar || kind == globglobvar) {
      const uint8_t scope = kind == localvar ? kScopeLocal : kind == variab ? kScopeProcess : kScopeInterprocess;
      source = language->GetVariableValue(scope, t.StringAt(2), scope == kScopeLocal ? language->GetCurrentFrameID() : 0);
    } else if (kind == parametre) {
      const sWORD number = t.Get<sWORD>(2);
      const calcblock* frame = link->fFrame;
      if (!frame || !frame->fParams || number < 1 || number > frame->fParamCount) {
        ReportDataSourceError(link, kDS_OutOfRange, kCV_Untyped);
        ok = false;
        break;
      }
      source = &frame->fParams[number];
    } else {
      ok = builder.Put(t);
      continue;
    }
    if (!source) {
      ReportDataSourceError(link, kDS_OutOfRange, kCV_Untyped);
      ok = false;
      break;
    }
    outCells.emplace_back();
    BuildEmptyCV(kCV_Undefined, 0, outCells.back());
    ok = copycv(*source, outCells.back()) && builder.PutParameter(sWORD(outCells.size() - 1));
  }
  outFormula = ok ? builder.Create() : nullptr;
  return outFormula != nullptr;
}

}  // namespace

bool copycv_adjustetype_forquery(const champvar& source, champvar& dest, uint8_t kind) {
  BuildEmptyCV(kCV_Undefined, 0, dest);
  if (source.GetKind() == kCV_Null) {
    BuildEmptyCV(kCV_Null, 0, dest);
    return true;
  }
  if (copycv_adjustetype_uninitialized(source, dest, kind, 0, 0) && dest.GetKind() != kCV_Undefined) return true;
  effcv(dest);
  BuildEmptyCV(kCV_Undefined, 0, dest);
  // A text is read as the field's kind; a text that does not read wholly converts to nothing.
  const uint8_t from = source.GetKind();
  VString text;
  if ((from != kCV_String && from != kCV_Text && from != kCV_StrFix && from != kCV_Unicode) || !CVToString(source, text))
    return false;
  const std::string ascii = text.ToUTF8();
  const auto number = [&ascii](double& out) {
    const char* begin = ascii.c_str();
    char* end = nullptr;
    out = std::strtod(begin, &end);
    while (end && *end == ' ') ++end;
    return end != begin && end && *end == 0 && std::isfinite(out);
  };
  double value = 0;
  sLONG seconds = 0;
  switch (kind) {
    case kCV_Real:
      if (!number(value)) return false;
      BuildEmptyCV(kind, 0, dest);
      dest.SetReal(value);
      return true;
    case kCV_Short: case kCV_Long:
      if (!number(value) || std::trunc(value) != value || std::fabs(value) > (kind == kCV_Short ? 32767.0 : 2147483647.0))
        return false;
      BuildEmptyCV(kind, 0, dest);
      if (kind == kCV_Short) dest.SetShort(sWORD(value));
      else dest.SetLong(sLONG(value));
      return true;
    case kCV_Boolean: {
      const bool yes = text.EqualToString(VString("true"), false) || text == VString("1");
      if (!yes && !text.EqualToString(VString("false"), false) && text != VString("0")) return false;
      BuildEmptyCV(kind, 0, dest);
      dest.SetBool(yes);
      return true;
    }
    case kCV_Date: {
      const datum date = JSONTextToDate(text, false);
      if (date.IsNull()) return false;
      BuildEmptyCV(kind, 0, dest);
      dest.SetDate(date);
      return true;
    }
    case kCV_Time:
      if (!ReadTimeText(text, seconds)) return false;
      BuildEmptyCV(kind, 0, dest);
      dest.SetLong(seconds);
      return true;
    case kCV_LegacyPicture: case kCV_Picture:
      VStringToCV(text, dest);  // the text itself is the value
      return true;
    default: return false;
  }
}

void do_Query(runtimeq7Link* link) { QueryLine(link, false, link->fCommand == kCommandQuerySelection); }

void do_QueryByAttribute(runtimeq7Link* link) {
  QueryLine(link, true, link->fCommand == kCommandQuerySelectionByAttribute);
}

void do_QueryByFormula(runtimeq7Link* link) {
  VDBLanguageContext* language = GetLinkContext(link);
  VDBBaseContext* base = BaseContextOf(link);
  FormulaHandle formula = nullptr;
  VDBTableContext* context = ReadTableAndFormula(link, formula);
  if (!formula) {
    // Without formula the query editor would open: a dialog not built yet, so cancelled.
    SetOKVariable(link, false);
    return;
  }
  std::vector<champvar> cells;
  FormulaHandle locked = nullptr;
  bool ok = false;
  if (ExtractVariablesFromLockedFormula(link, formula, cells, locked)) {
    StQueryScope scope(base->GetQuerySettings(), link->fCommand == kCommandQuerySelectionByFormula);
    const sLONG count = sLONG(cells.size()) - 1;
    ok = context->QueryByFormula(language, locked, count > 0 ? count : -1, count > 0 ? cells.data() : nullptr,
                                 base->GetQuerySettings());
  }
  for (champvar& cell : cells) effcv(cell);
  DisposeFormula(locked);
  DisposeFormula(formula);
  SetOKVariable(link, ok);
}

void do_QueryByExample(runtimeq7Link* link) {
  // The query-by-example window is a dialog not built yet: it answers as cancelled.
  SetOKVariable(link, false);
}

void do_QueryWithArray(runtimeq7Link* link) {
  VDBLanguageContext* language = GetLinkContext(link);
  VDBBaseContext* base = BaseContextOf(link);
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  if (!GetFieldParam(link, 1, &table, &field, true) || !base) return;
  champvar* array = GetArrayArgumentStorage(link, 2);
  // The array's kind must be the field's.
  const uint8_t type = GetFieldKind(table, field);
  const uint8_t kind = array ? array->GetKind() : 0;
  const bool match = (kind == kCV_ArrayReal && type == kFieldReal) || (kind == kCV_ArrayShort && type == kFieldInteger) ||
                     (kind == kCV_ArrayLong && (type == kFieldLongInteger || type == kFieldTime)) ||
                     (kind == kCV_ArrayDate && type == kFieldDate) ||
                     ((kind == kCV_ArrayText || kind == kCV_ArrayStrFix || kind == kCV_ArrayUnicode) &&
                      (type == kFieldAlpha || type == kFieldText)) ||
                     (kind == kCV_ArrayBoolean && type == kFieldBoolean) || (kind == kCV_ArrayLong8 && type == kFieldInteger64);
  if (!match) {
    zsyntax(54, link);
    SetOKVariable(link, false);
    return;
  }
  VQuerySettings settings(base->GetQuerySettings());
  if (link->fCommand == kCommandQuerySelectionWithArray) settings.SetScope(kQueryScopeSelection);
  VDBTableContext* context = base->GetTableContext(table, true);
  SetOKVariable(link, context && context->QueryWithArray(language, field, *array, settings));
}

void do_FindKey(runtimeq7Link* link) {
  VDBBaseContext* base = BaseContextOf(link);
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  if (!GetFieldParam(link, 1, &table, &field, true) || !base) return;
  sWORD length = 0;
  const uint8_t kind = GetFieldKind(table, field, &length, true);
  StCell value, converted;
  GetParamCV(link, 2, value.fCell);
  effcv(converted.fCell);
  if (!copycv_adjustetype_uninitialized(value.fCell, converted.fCell, kind, length, 0)) {
    BuildEmptyCV(kCV_Undefined, 0, converted.fCell);
    zsyntax(18, link);
    return;
  }
  VValueSingle* raw = nullptr;
  std::unique_ptr<VValueSingle> key(CVToVValue(converted.fCell, &raw) == 0 ? raw : nullptr);
  if (!key) delete raw;
  VDBTableContext* context = base->GetTableContext(table, true);
  VValueSingle* foundRaw = nullptr;
  sLONG record = -1;
  if (key && context) context->QuerySingle(field, *key, false, &foundRaw, &record);
  std::unique_ptr<VValueSingle> found(foundRaw);
  // A text key gets the text as stored.
  const uint8_t type = GetFieldKind(table, field);
  if (record >= 0 && found && (type == kFieldAlpha || type == kFieldText)) {
    VString text;
    found->GetString(text);
    SetStringParam(link, 2, text);
  }
  returnLong(link, record);
}

void do_apply(runtimeq7Link* link) {
  FormulaHandle formula = nullptr;
  VDBTableContext* context = ReadTableAndFormula(link, formula);
  const bool ok = formula && context->ApplyFormula(GetLinkContext(link), formula);
  DisposeFormula(formula);
  SetOKVariable(link, ok);
}

void do_joinsel(runtimeq7Link* link) {
  VDBBaseContext* base = BaseContextOf(link);
  sWORD many = 0, one = 0;
  if (!GetTableParam(link, 1, &many, true) || !GetTableParam(link, 2, &one, true) || !base) {
    SetOKVariable(link, false);
    return;
  }
  VDBTableContext* context = base->GetTableContext(one, true);
  SetOKVariable(link, context && context->RelateOneSelection(GetLinkContext(link), many, base->GetQuerySettings()));
}

void do_groupselect(runtimeq7Link* link) {
  VDBBaseContext* base = BaseContextOf(link);
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  if (!GetFieldParam(link, 1, &table, &field, true) || !base) {
    SetOKVariable(link, false);
    return;
  }
  VDBQ7TableProxy* oneTable = nullptr;
  sWORD oneField = 0;
  if (!GetFieldLinkDestination(table, field, &oneTable, &oneField) || !oneTable) {
    procerr(GetLinkContext(link), 0, kErrQ7_NoRelation);
    SetOKVariable(link, false);
    return;
  }
  VDBTableContext* context = base->GetTableContext(table, true);
  SetOKVariable(link, context && context->RelateManySelection(GetLinkContext(link), field, oneTable, base->GetQuerySettings()));
}

}  // namespace q7
