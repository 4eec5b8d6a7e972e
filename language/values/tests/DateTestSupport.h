// Shared helpers of the date tests: settings with a given date order and separator, a
// fixed time zone, and an installed localization with the date texts.
#pragma once

#include <cstdlib>
#include <ctime>
#include <map>
#include <string>

#include "database/VQ7LocalizationManager.h"
#include "language/values/text/LegacyIntlSettings.h"

namespace q7test {

inline q7::LegacyIntlSettings DateSettings(vkit::sLONG order, const char* separator = "/",
                                           vkit::DialectCode dialect = vkit::DC_ENGLISH_US) {
  // Managers are made once per dialect: ICU's locale data are slow to load.
  static std::map<vkit::DialectCode, vkit::VRefPtr<vkit::VIntlMgr>> sManagers;
  auto& mgr = sManagers[dialect];
  if (!mgr) mgr = vkit::AdoptRef(vkit::VIntlMgr::Create(dialect));
  q7::LegacyIntlSettings s = q7::LegacyIntlSettings::FromMgr(mgr.Get());
  s.fDateOrder = order;
  s.fDateSeparator = vkit::VString(separator);
  return s;
}

// Runs the scope in a fixed time zone (Paris: +1 in winter, +2 in summer).
class StTimeZone {
 public:
  explicit StTimeZone(const char* tz) {
    const char* old = std::getenv("TZ");
    fHad = old != nullptr;
    if (fHad) fOld = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~StTimeZone() {
    if (fHad)
      setenv("TZ", fOld.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool fHad;
  std::string fOld;
};

// A localization holding string lists and keyed texts, installed for a scope.
class TableLocalization : public q7::VQ7LocalizationManager {
 public:
  bool LocalizeStrSharpCode(vkit::sLONG list, vkit::sLONG item, vkit::VString& out) const override {
    auto it = fLists.find({list, item});
    if (it == fLists.end()) return false;
    out = vkit::VString(it->second);
    return true;
  }
  bool LocalizeStringWithKey(const vkit::VString& key, vkit::VString& out) const override {
    auto it = fKeys.find(key.ToUTF8());
    if (it == fKeys.end()) return false;
    out = vkit::VString(it->second);
    return true;
  }
  std::map<std::pair<vkit::sLONG, vkit::sLONG>, std::string> fLists;
  std::map<std::string, std::string> fKeys;
};

class StLocalization {
 public:
  explicit StLocalization(TableLocalization* manager) {
    q7::VQ7LocalizationManager::SetApplicationManager(manager);
    manager->Release();
  }
  ~StLocalization() { q7::VQ7LocalizationManager::SetApplicationManager(nullptr); }
};

}  // namespace q7test
