#include "database/application/AllowDenySettings.h"

#include <cstdio>

#include "app/settings/Q7SettingsKeys.h"
#include "clientserver/VAllowDenyTable.h"
#include "platform/application/VPreferences.h"
#include "platform/bedrock/values/VBagArray.h"

namespace q7 {

using namespace vkit;

namespace {

// The elements of the node in the first layer, from the most specific, whose bag has them.
VRefPtr<VValueBag> RetainNodeLayer(const VPreferences* settings, const VBagArray*& outElements) {
  const auto& key = SettingsServer::IPConfig::allow_deny;
  for (const VPreferences* layer = settings; layer; layer = layer->GetParent()) {
    VRefPtr<VValueBag> bag = AdoptRef(layer->RetainBag());
    const VValueBag* node = bag ? bag->GetUniqueElementByPath(key.GetPath()) : nullptr;
    if (!node) continue;
    outElements = node->GetElements(key.GetName());
    return bag;
  }
  outElements = nullptr;
  return {};
}

}  // namespace

std::vector<std::optional<std::string>> BuildAllowDenyTable(const VPreferences* settings,
                                                           std::vector<std::string>* outSkipped) {
  std::vector<std::optional<std::string>> table;
  const VBagArray* elements = nullptr;
  VRefPtr<VValueBag> holder = RetainNodeLayer(settings, elements);
  const VIndex count = elements ? elements->GetCount() : 0;
  bool anyEntry = false;
  for (VIndex i = 1; i <= count; ++i) {
    table.emplace_back();
    const VValueBag* element = elements->GetNth(i);
    VString address;
    bool allow = false;
    if (!element || !element->GetString(SettingsServer::IPConfig::address, address) || address.IsEmpty() ||
        !element->GetBool(SettingsServer::IPConfig::allow, allow))
      continue;
    // A single element that allows everyone means no restriction.
    if (count == 1 && allow && address == VString("*")) continue;
    std::string text = address.ToUTF8();
    if (text.size() > kMaxAllowDenyAddress) {
      if (outSkipped) outSkipped->push_back(std::move(text));
      continue;
    }
    table.back() = (allow ? "+" : "-") + text;
    anyEntry = true;
  }
  if (!anyEntry) table.clear();
  return table;
}

void SetupServerAllowDenyForSettings(const VPreferences* settings) {
  if (!settings) return;
  std::vector<std::string> skipped;
  const std::vector<std::optional<std::string>> table = BuildAllowDenyTable(settings, &skipped);
  for (const std::string& address : skipped)
    std::fprintf(stderr, "q7: an allowed or denied address longer than %zu bytes is left out: %s\n",
                 kMaxAllowDenyAddress, address.c_str());
  std::vector<const char*> patterns;
  for (const auto& entry : table) patterns.push_back(entry ? entry->c_str() : nullptr);
  SetAllowDenyTable(patterns.data(), sLONG(patterns.size()));
}

}  // namespace q7
