#include "language/values/text/LegacyIntlSettings.h"

#include <memory>

namespace q7 {

using namespace vkit;

namespace {

thread_local const LegacyIntlSettings* tOverride = nullptr;
// The settings of the default manager, rebuilt when another manager becomes the default.
thread_local std::unique_ptr<LegacyIntlSettings> tCached;
thread_local VIntlMgr* tCachedMgr = nullptr;

}  // namespace

LegacyIntlSettings LegacyIntlSettings::FromMgr(VIntlMgr* mgr) {
  LegacyIntlSettings s;
  if (!mgr) mgr = VIntlMgr::GetDefaultMgr();
  s.fDecimalSeparator = mgr->GetDecimalSeparator();
  s.fThousandsSeparator = mgr->GetThousandsSeparator();
  s.fDateSeparator = mgr->GetDateSeparator();
  s.fDateOrder = mgr->GetDateOrder();
  s.fMgr = VRefPtr<VIntlMgr>(mgr);
  return s;
}

const LegacyIntlSettings& LegacyIntlSettings::Current() {
  if (tOverride) return *tOverride;
  VIntlMgr* mgr = VIntlMgr::GetDefaultMgr();
  if (!tCached || tCachedMgr != mgr) {
    tCached = std::make_unique<LegacyIntlSettings>(FromMgr(mgr));
    tCachedMgr = mgr;
  }
  return *tCached;
}

StLegacyIntlSettings::StLegacyIntlSettings(const LegacyIntlSettings& settings)
    : fSettings(settings), fPrevious(tOverride) {
  tOverride = &fSettings;
}

StLegacyIntlSettings::~StLegacyIntlSettings() { tOverride = fPrevious; }

}  // namespace q7
