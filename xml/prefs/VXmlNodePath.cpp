#include "xml/prefs/VXmlNodePath.h"

namespace q7 {

VXmlNodePath::VXmlNodePath(const vkit::VString& path) : fRest(path), fSingleName(path.FindUniChar(u'/') == 0) {}

bool VXmlNodePath::GetNextToken(vkit::VString& outToken) {
  ++fTokenCount;
  vkit::VIndex slash = fRest.FindUniChar(u'/');
  if (slash == 1) {
    fRest.Remove(1, 1);
    slash = fRest.FindUniChar(u'/');
  }
  if (fRest.IsEmpty()) return false;
  if (slash > 0) {
    outToken = fRest.GetSubString(1, slash - 1);
    fRest.Remove(1, slash);
  } else {
    outToken = fRest;
    fRest.Clear();
  }
  return true;
}

}  // namespace q7
