#include "language/code/parser/PluginReferences.h"

#include <cstring>

#include "language/code/tokens/ICodeSymbols.h"
#include "language/code/tokens/TokenStrings.h"

namespace q7 {

namespace {

sWORD _ToShort(const vkit::VString& text) { return sWORD(text.GetLong()); }

}  // namespace

void SetReferencePayload(uint8_t* payload, sWORD first, sWORD second) {
  payload[0] = 5;
  payload[1] = 2;
  StorePacked(payload + 2, first);
  StorePacked(payload + 4, second);
}

bool calctoeknextname(uint8_t* payload, const vkit::VString& text) {
  const vkit::VIndex semicolon = text.FindUniChar(u';');
  if (semicolon == 0) {
    SetReferencePayload(payload, _ToShort(text), 0);
    return false;
  }
  vkit::VIndex k = text.FindUniChar(u'k');
  if (k == 0 || k > semicolon) k = text.FindUniChar(u'K');
  const bool constant = k > 0 && k < semicolon;
  const vkit::VString first = constant ? text.GetSubString(k + 1, semicolon - k - 1)
                                       : text.GetSubString(1, semicolon - 1);
  const vkit::VString second = text.GetSubString(semicolon + 1, text.GetLength() - semicolon);
  SetReferencePayload(payload, _ToShort(first), _ToShort(second));
  return constant;
}

void calcexterntoken(const ICodeSymbols* symbols, uint8_t* payload, vkit::sLONG command) {
  sWORD plugin = 0, index = 0;
  if (symbols && symbols->GetPluginCommandReference(command, &plugin, &index) && plugin >= kFirstReferencedPlugin &&
      plugin <= kLastReferencedPlugin) {
    SetReferencePayload(payload, plugin, index);
    return;
  }
  vkit::VString name;
  if (symbols) symbols->GetPluginCommandNameByNumber(command, name);
  VStringToTokenString(name, payload, 32);
}

vkit::sLONG FindPluginCommandByTokenString(const ICodeSymbols* symbols, const uint8_t* payload) {
  if (!symbols) return 0;
  if (payload[0] == 5 && payload[1] == 2)
    return symbols->GetPluginCommandNumber(LoadPacked<sWORD>(payload + 2), LoadPacked<sWORD>(payload + 4));
  vkit::VString name;
  TokenStringToVString(payload, name);
  return symbols->FindPluginCommandByName(name);
}

void calcexternname(const ICodeSymbols* symbols, vkit::VString& outText, const uint8_t* payload) {
  outText.Clear();
  if (!(payload[0] == 5 && payload[1] == 2)) {
    TokenStringToVString(payload, outText);
    return;
  }
  const vkit::sLONG command = FindPluginCommandByTokenString(symbols, payload);
  if (command > 0) {
    symbols->GetPluginCommandNameByNumber(command, outText);
    if (!outText.IsEmpty()) return;
  }
  outText.AppendUniChar(0x2018);
  outText.AppendLong(LoadPacked<sWORD>(payload + 2));
  outText.AppendUniChar(u';');
  outText.AppendLong(LoadPacked<sWORD>(payload + 4));
  outText.AppendUniChar(0x2018);
}

}  // namespace q7
