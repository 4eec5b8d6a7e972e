// Code tips and smart constants for the method editor.
#include <deque>

#include "language/code/parser/CParser.h"
#include "language/code/parser/CTipInfo.h"
#include "language/code/parser/PluginReferences.h"
#include "language/code/tokens/ICodeStructure.h"
#include "language/code/tokens/ICodeSymbols.h"
#include "language/code/tokens/ILanguageCatalogue.h"
#include "language/code/tokens/TokenStrings.h"
#include "language/values/constants/VQ7ConstantsManager.h"
#include "platform/bedrock/text/VIntlMgr.h"

namespace q7 {

namespace {

// Prototype parameter types that a table or an asterisk may stand for.
constexpr vkit::sLONG kPrototypeTable = 17;
constexpr vkit::sLONG kPrototypeAsterisk = 23;
// The command whose table parameter is counted even when not given.
constexpr vkit::sLONG kCommandWithOptionalTable = 675;
// Without `all`, a family gives at most this many names.
constexpr size_t kFamilyLimit = 3;

bool _IsASCIILetter(vkit::UniChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool _Matches(const vkit::VString& name, const vkit::VString& pattern) {
  return name.EqualToString_Like(pattern, false);
}

void _AddNames(CTipInfoArray& tips, const std::vector<vkit::VString>& names, vkit::sWORD style,
               const vkit::VString& prefix = vkit::VString()) {
  for (const vkit::VString& name : names) {
    vkit::VString text = prefix;
    if (style == kTipTable) {
      text.AppendUniChar(u'[');
      text.AppendString(name);
      text.AppendUniChar(u']');
    } else {
      text.AppendString(name);
    }
    tips.AddTip(new CTipInfo(style, text));
  }
}

// The open calls of a line, for the smart constants.
struct MethodParameter {
  vkit::sLONG fIndex;
  vkit::sLONG fCommand;
  bool fAsterisk = false;
  bool fTable = false;
};

}  // namespace

void TrimSpace(vkit::VString& text) {
  std::u16string& s = text.StdForModify();
  while (!s.empty() && (s.back() == u' ' || s.back() == 0x00A0 || s.back() == u'\r')) s.pop_back();
  size_t start = 0;
  while (start < s.size() && (s[start] < 0x21 || s[start] == 0x00A0)) ++start;
  s.erase(0, start);
}

CTipInfoArray* CParser::FindAllTips(const ILanguageCatalogue* catalogue, const ICodeSymbols* database,
                                    const vkit::VString& word, const vkit::VString& lineBefore,
                                    const VDBQ7TableProxy* table, bool* outExpectConstant, bool inSQLBlock,
                                    bool all) {
  const bool filtering = !word.IsEmpty() && (_IsASCIILetter(word[0]) || word[0] == u'$' || word[0] == u'[' ||
                                             (word[0] >= u'0' && word[0] <= u'9'));
  bool expect = false;
  const bool bracketWord = word.GetLength() >= 2 && word[0] == u'[';
  if (lineBefore.GetLength() >= 3 && !bracketWord) {
    vkit::VString list;
    FindSmartConstants(catalogue, database, lineBefore, table, list, &expect);
    if (expect && !list.IsEmpty()) {
      vkit::VString prefix = word;
      const bool bracketAdded = list[0] == u'[' && !word.IsEmpty() && word[0] != u'[';
      if (bracketAdded) prefix.Insert(u'[', 1);
      std::vector<vkit::VString> items;
      list.GetSubStrings(u'|', items, false, false);
      auto* tips = new CTipInfoArray();
      for (const vkit::VString& item : items) {
        if (filtering && !item.BeginsWith(prefix, false)) continue;
        tips->AddTip(new CTipInfo(item[0] == u'[' ? kTipTable : kTipConstant, item));
      }
      if (bracketAdded && tips->GetCount() == 1) {
        vkit::VString text = (*tips)[0]->GetDisplayText();
        text.Remove(1, 1);
        (*tips)[0]->SetDisplayText(text);
      }
      if (tips->GetCount() == 0) {
        tips->Release();
        return nullptr;
      }
      return tips;
    }
  }
  if (word.IsEmpty()) return nullptr;
  if (outExpectConstant) *outExpectConstant = expect;
  const vkit::UniChar wild = vkit::VIntlMgr::GetDefaultMgr()->GetWildChar();
  vkit::VString pattern = word;
  if (pattern[pattern.GetLength() - 1] != wild) pattern.AppendUniChar(wild);
  if (pattern.FindUniChar(u'[') > 0 && pattern.FindUniChar(u']') == 0) pattern.AppendUniChar(u']');
  TrimSpace(pattern);
  if (pattern.GetLength() < 2 || pattern[0] == u'"' || pattern[0] == u'`' || pattern.BeginsWithRaw(vkit::VString("//")))
    return nullptr;
  CParser parser(true, database, false, catalogue, CLex::kObjectSyntaxOfDatabase);
  return parser.FindAllIdentifiers(pattern, table, inSQLBlock, all);
}

CTipInfoArray* CParser::FindAllIdentifiers(const vkit::VString& word, const VDBQ7TableProxy* table, bool inSQLBlock,
                                           bool all) {
  fDefaultTable = table;
  auto* tips = new CTipInfoArray();
  const bool shortWord = word.GetLength() < 256;
  std::vector<vkit::VString> names;
  auto more = [&] { return all || tips->GetCount() <= 2; };
  auto limit = [&] {
    if (!all && names.size() > kFamilyLimit) names.resize(kFamilyLimit);
  };
  if (inSQLBlock) {
    if (shortWord && fCatalogue) {
      fCatalogue->FindAllCommand(word, true, names, all);
      limit();
      _AddNames(*tips, names, kTipCommand);
    }
  } else {
    const ICodeStructure* structure = GetCodeStructure();
    // 1. tables and fields
    if (structure) {
      vkit::VString tablePattern, fieldPattern = word;
      const VDBQ7TableProxy* fieldTable = table;
      vkit::VString fieldPrefix;
      bool searchFields = true;
      const vkit::VIndex close = word.FindUniChar(u']');
      if (word.GetLength() > 0 && word[0] == u'[') {
        tablePattern = word.GetSubString(2, (close ? close : word.GetLength() + 1) - 2);
        fieldPattern = close ? word.GetSubString(close + 1, word.GetLength() - close) : vkit::VString();
        searchFields = !fieldPattern.IsEmpty();
        fieldTable = nullptr;
      } else {
        tablePattern = word;
      }
      std::vector<vkit::VString> tableNames;
      for (vkit::sLONG n = 1; n <= structure->GetLastTableNo(); ++n) {
        const VDBQ7TableProxy* t = structure->GetCritHandle(n);
        if (!t || structure->IsTableInTrash(t)) continue;
        vkit::VString name;
        structure->GetDecoratedTableName(t, fVirtualStructure, name);
        if (name.GetLength() >= 2) name = name.GetSubString(2, name.GetLength() - 2);
        if (!_Matches(name, tablePattern)) continue;
        if (word[0] == u'[' && searchFields) {
          fieldTable = t;
          fieldPrefix = vkit::VString(u"[") + name + vkit::VString(u"]");
        } else if (all || tableNames.size() < kFamilyLimit) {
          tableNames.push_back(name);
        }
      }
      _AddNames(*tips, tableNames, kTipTable);
      if (searchFields && fieldTable && fieldPattern.GetLength() <= 254) {
        std::vector<vkit::VString> fieldNames;
        const sWORD count = structure->GetFieldCount(fieldTable);
        for (sWORD f = 1; f <= count && (all || fieldNames.size() < kFamilyLimit); ++f) {
          if (!structure->HasField(fieldTable, f)) continue;
          vkit::VString name;
          structure->GetFieldName(fieldTable, f, fVirtualStructure, name);
          if (_Matches(name, fieldPattern)) fieldNames.push_back(name);
        }
        _AddNames(*tips, fieldNames, kTipField, fieldPrefix);
      }
    }
    // 2. commands
    if (more() && shortWord && fCatalogue) {
      names.clear();
      fCatalogue->FindAllCommand(word, false, names, all);
      limit();
      _AddNames(*tips, names, kTipCommand);
    }
    // 3. project methods
    if (more() && shortWord && fDatabase) {
      std::vector<vkit::VString> methods;
      fDatabase->GetProjectMethodNames(true, methods);
      names.clear();
      for (const vkit::VString& name : methods)
        if (_Matches(name, word) && (all || names.size() < kFamilyLimit)) names.push_back(name);
      _AddNames(*tips, names, kTipMethod);
    }
    // 4. plug-in commands
    if (more() && shortWord && fDatabase && word[0] != u'%' && word[0] != u'_') {
      names.clear();
      for (vkit::sLONG n = 1; n <= fDatabase->GetPluginCommandCount() && (all || names.size() < kFamilyLimit); ++n) {
        vkit::VString name;
        fDatabase->GetPluginCommandNameByNumber(n, name);
        if (!name.IsEmpty() && _Matches(name, word)) names.push_back(name);
      }
      _AddNames(*tips, names, kTipPlugin);
    }
    // 5. keywords
    if (more() && shortWord && fCatalogue) {
      names.clear();
      fCatalogue->FindAllKeywords(word, names, all);
      limit();
      _AddNames(*tips, names, kTipKeyword);
    }
    // 6. constants
    if (more() && shortWord) {
      vkit::VString prefix = word;
      const vkit::UniChar wild = vkit::VIntlMgr::GetDefaultMgr()->GetWildChar();
      if (!prefix.IsEmpty() && prefix[prefix.GetLength() - 1] == wild) prefix.Truncate(prefix.GetLength() - 1);
      names.clear();
      VQ7ConstantsManager::Get()->FindBeginsWith(prefix, names, all);
      limit();
      _AddNames(*tips, names, kTipConstant);
    }
  }
  tips->Sort();
  tips->Unique();
  if (tips->GetCount() == 1 && !word.IsEmpty() && word[0] != u'[' && (*tips)[0]->StyleID() == kTipTable) {
    vkit::VString text = (*tips)[0]->GetDisplayText();
    text.Remove(1, 1);
    (*tips)[0]->SetDisplayText(text);
  }
  return tips;
}

void CParser::FindSmartConstants(const ILanguageCatalogue* catalogue, const ICodeSymbols* database,
                                 const vkit::VString& line, const VDBQ7TableProxy* table, vkit::VString& outList,
                                 bool* outExpectConstant) {
  outList.Clear();
  bool expect = false;
  if (line.GetLength() < 3) {
    if (outExpectConstant) *outExpectConstant = false;
    return;
  }
  CParser parser(true, database, false, catalogue, CLex::kObjectSyntaxOfDatabase);
  parser.Parse(table, line);
  vkit::sLONG pending = 0, list = 0, index = 0;
  std::deque<MethodParameter> stack;
  for (const CToken& t : parser.GetTokenArray()) {
    const champoper& token = t.fToken;
    const uint8_t kind = token.GetKind();
    bool keepConstant = false;
    switch (kind) {
      case operation: {
        const uint8_t op = token.fBytes[2];
        if (op == kOpEqual || op == kOpNotEqual) {
          if (pending) {
            stack.push_back({0, pending});
            expect = true;
          } else {
            expect = false;
          }
        } else if (op == kOpTimes) {
          if (!stack.empty()) stack.back().fAsterisk = stack.back().fIndex == 1;
          expect = false;
        } else {
          expect = op == kOpPlus;
        }
        break;
      }
      case fonction:
        pending = token.Get<sWORD>(2);
        expect = false;
        break;
      case externq7: {
        pending = 0;
        if (token.IsReferenceForm()) {
          pending = vkit::sLONG(uint16_t(token.Get<sWORD>(4))) * 65536 + token.Get<sWORD>(6);
        } else if (database) {
          sWORD plugin = 0, number = 0;
          if (database->GetPluginCommandReference(FindPluginCommandByTokenString(database, token.fBytes + 2), &plugin,
                                                  &number))
            pending = vkit::sLONG(uint16_t(plugin)) * 65536 + number;
        }
        expect = false;
        break;
      }
      case xconstant:
        if (token.IsReferenceForm()) {
          list = token.Get<sWORD>(4);
          index = token.Get<sWORD>(6);
          keepConstant = true;
        }
        pending = 0;
        expect = false;
        break;
      case xcritere:
        if (!stack.empty()) stack.back().fTable = stack.back().fIndex == 1;
        pending = 0;
        expect = false;
        break;
      case pareng:
        stack.push_back({1, pending});
        expect = true;
        break;
      case parend:
        if (!stack.empty()) {
          pending = stack.back().fCommand;
          stack.pop_back();
        }
        expect = false;
        break;
      case virgule:
        if (!stack.empty()) ++stack.back().fIndex;
        expect = true;
        keepConstant = true;
        break;
      case assigne:
        pending = 0;
        expect = true;
        break;
      default:
        pending = 0;
        expect = false;
        break;
    }
    if (!keepConstant) list = index = 0;
  }
  if (!stack.empty() && catalogue) {
    MethodParameter top = stack.back();
    vkit::sLONG count = 0, firstType = 0, firstValue = 0;
    if (top.fCommand >= 1 && top.fCommand <= 65535 && top.fIndex > 0 &&
        catalogue->GetCommandPrototypeStart(top.fCommand, &count, &firstType, &firstValue) && count > 1) {
      if ((firstType == kPrototypeTable && firstValue > 0 && !top.fTable) ||
          (firstType == kPrototypeAsterisk && firstValue > 0 && !top.fAsterisk))
        ++top.fIndex;
      if (top.fCommand == kCommandWithOptionalTable && !top.fTable) ++top.fIndex;
    }
    catalogue->GetCommandConstants(top.fCommand, top.fIndex, list, index, outList);
  }
  if (outExpectConstant) *outExpectConstant = expect;
}

}  // namespace q7
