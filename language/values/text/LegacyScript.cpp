#include "language/values/text/LegacyScript.h"

#include <map>
#include <mutex>
#include <vector>

#include "language/values/text/VConverterData.h"

namespace q7 {

using namespace vkit;

bool scriptmanager = false;

namespace {

std::mutex gMutex;
// Converters live until the process ends: callers hold borrowed pointers.
std::map<sLONG, VUniToMacConverter*>* gConverters = nullptr;
// Scripts without tables, with the resources folder stamp at which they were searched.
std::map<sLONG, uLONG>* gMissing = nullptr;
VUniToMacConverter* gDefault = nullptr;
bool gDefaultChosen = false;
std::vector<VRefPtr<VUniToMacConverter>>* gKept = nullptr;  // defaults set from outside

VUniToMacConverter* Locked_Get(sLONG script) {
  if (!gConverters) gConverters = new std::map<sLONG, VUniToMacConverter*>();
  auto it = gConverters->find(script);
  if (it != gConverters->end()) return it->second;
  // A missing table is remembered until the resources folder changes: searching the folder
  // costs file system calls, and the default converter is asked for at every conversion.
  const uLONG stamp = VConverterData::GetResourcesFolderStamp();
  if (!gMissing) gMissing = new std::map<sLONG, uLONG>();
  auto missing = gMissing->find(script);
  if (missing != gMissing->end() && missing->second == stamp) return nullptr;
  VUniToMacConverter* converter = VUniToMacConverter::CreateWithScript(script);
  if (converter) {
    (*gConverters)[script] = converter;
    gMissing->erase(script);
  } else {
    (*gMissing)[script] = stamp;
  }
  return converter;
}

}  // namespace

VUniToMacConverter* GetUniToMacConverter(sLONG script) {
  std::lock_guard<std::mutex> lock(gMutex);
  return Locked_Get(script);
}

// The script of the last dialect asked for: the default converter is asked for at every
// conversion, and while it has no table the dialect is looked up again each time.
DialectCode gLastDialect = 0;
sLONG gLastScript = -1;

VUniToMacConverter* InitLegacyScript(DialectCode dialect) {
  std::lock_guard<std::mutex> lock(gMutex);
  sLONG script;
  if (gLastScript >= 0 && gLastDialect == dialect) {
    script = gLastScript;
  } else {
    script = VUniToMacConverter::GetScriptFromDialect(dialect);
    // The system's and user's dialects follow the process locale: not kept.
    if (dialect != DC_SYSTEM && dialect != DC_USER && dialect != DC_NONE) {
      gLastDialect = dialect;
      gLastScript = script;
    }
  }
  gDefault = Locked_Get(script);
  gDefaultChosen = gDefault != nullptr;
  scriptmanager = script != 0;
  return gDefault;
}

VUniToMacConverter* GetDefaultUniToMacConverter() {
  {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gDefaultChosen) return gDefault;
  }
  return InitLegacyScript(VIntlMgr::GetDefaultMgr()->GetDialectCode());
}

void SetDefaultUniToMacConverter(VUniToMacConverter* converter) {
  std::lock_guard<std::mutex> lock(gMutex);
  if (converter) {
    // Kept for the process, as the application's own converters: callers borrow them.
    if (!gKept) gKept = new std::vector<VRefPtr<VUniToMacConverter>>();
    gKept->emplace_back(converter);
    gDefault = converter;
    gDefaultChosen = true;
    scriptmanager = converter->GetScript() != 0;
  } else {
    gDefault = nullptr;
    gDefaultChosen = false;
    scriptmanager = false;
  }
}

}  // namespace q7
