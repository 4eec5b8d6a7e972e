// The international settings the legacy number and date code reads on every call: the
// separators, the date order and the manager for system formats and collation. They come
// from the current international manager; a scoped override (StLegacyIntlSettings) stands
// in for another process's settings, or for settings no locale offers (every date order).
#pragma once

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VIntlMgr.h"

namespace q7 {

struct LegacyIntlSettings {
  vkit::VString fDecimalSeparator{"."};
  vkit::VString fThousandsSeparator{","};
  vkit::VString fDateSeparator{"/"};
  vkit::sLONG fDateOrder = vkit::DO_MONTH_DAY_YEAR;  // 0 to 5; anything else reads as 0
  vkit::VRefPtr<vkit::VIntlMgr> fMgr;                 // system date/time formats, collation, digits

  // Settings of a manager.
  static LegacyIntlSettings FromMgr(vkit::VIntlMgr* mgr);
  // The settings in force on this thread: the innermost override, else those of the
  // default international manager.
  static const LegacyIntlSettings& Current();
  vkit::VIntlMgr* GetMgr() const { return fMgr ? fMgr.Get() : vkit::VIntlMgr::GetDefaultMgr(); }
  // The first character of the decimal separator ("." when it is empty).
  vkit::UniChar GetDecimalChar() const { return fDecimalSeparator.IsEmpty() ? u'.' : fDecimalSeparator[0]; }
};

// Puts settings in force on the current thread for the guard's lifetime.
class StLegacyIntlSettings {
 public:
  explicit StLegacyIntlSettings(const LegacyIntlSettings& settings);
  ~StLegacyIntlSettings();
  StLegacyIntlSettings(const StLegacyIntlSettings&) = delete;
  StLegacyIntlSettings& operator=(const StLegacyIntlSettings&) = delete;

 private:
  LegacyIntlSettings fSettings;
  const LegacyIntlSettings* fPrevious;
};

}  // namespace q7
