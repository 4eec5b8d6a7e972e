#include "platform/markup/VXercesDomAccess.h"

#include <mutex>

#include "platform/markup/VXMLParser.h"
#include "platform/markup/VXercesModuleLoader.h"

namespace vkit {

const VXercesDom* GetXercesDom(VString* outWhy) {
  static std::mutex sMutex;
  static const VXercesDom* sDom = nullptr;
  static std::string sWhy;
  std::lock_guard lock(sMutex);
  if (!sDom && sWhy.empty()) {
    // One start of the library that is never matched by a stop.
    const VXercesModule* module = VXercesModuleLoader::Get(sWhy);
    if (module && VXMLParser::Init())
      sDom = module->fDom;
    else if (sWhy.empty())
      sWhy = "the XML library could not be started";
  }
  if (!sDom && outWhy) *outWhy = VString(sWhy);
  return sDom;
}

}  // namespace vkit
