// A localization read from the XLIFF files of language folders ("en.lproj", ...): the
// application's texts from its resources folder, through the toolbox's localization
// manager (the dialect's folder first, then its language's, then English's).
#pragma once

#include "database/VQ7LocalizationManager.h"
#include "platform/application/VLocalizationManager.h"

namespace q7 {

class VQ7XLIFFLocalizationManager : public VQ7LocalizationManager {
 public:
  // The texts of the dialect found in folder (one reference), or null when the folder
  // holds no language folder for it (nor an English one).
  static VQ7XLIFFLocalizationManager* Create(vkit::DialectCode dialect, const vkit::VFolder& folder);

  bool LocalizeStrSharpCode(vkit::sLONG list, vkit::sLONG item, vkit::VString& outText) const override;
  bool LocalizeStringWithKey(const vkit::VString& key, vkit::VString& outText) const override;

 private:
  explicit VQ7XLIFFLocalizationManager(vkit::VLocalizationManager* manager) : fManager(manager) {}
  vkit::VRefPtr<vkit::VLocalizationManager> fManager;
};

}  // namespace q7
