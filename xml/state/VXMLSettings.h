// The XML encoding options: one set for the process, a copy for each DOM document and
// each SAX writer. Option numbers are those of the options commands.
#pragma once

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VXMLSettings : public vkit::VRefCountedObject {
 public:
  VXMLSettings() = default;
  VXMLSettings(const VXMLSettings& other)
      : vkit::VRefCountedObject(),
        fEncoding(other.fEncoding),
        fIndent(other.fIndent),
        fStandalone(other.fStandalone),
        fStringEncoding(other.fStringEncoding),
        fDateEncoding(other.fDateEncoding),
        fTimeEncoding(other.fTimeEncoding),
        fDataPrefix(other.fDataPrefix),
        fPNG(other.fPNG),
        fStrictNames(other.fStrictNames) {}
  VXMLSettings& operator=(const VXMLSettings& other) {
    if (this != &other) {
      fEncoding = other.fEncoding;
      fIndent = other.fIndent;
      fStandalone = other.fStandalone;
      fStringEncoding = other.fStringEncoding;
      fDateEncoding = other.fDateEncoding;
      fTimeEncoding = other.fTimeEncoding;
      fDataPrefix = other.fDataPrefix;
      fPNG = other.fPNG;
      fStrictNames = other.fStrictNames;
    }
    return *this;
  }

  vkit::VString fEncoding = vkit::VString("UTF-8");
  bool fIndent = true;            // option 4
  bool fStandalone = false;
  vkit::sLONG fStringEncoding = 1;  // option 1: 1 escaped, 2 raw
  vkit::sLONG fDateEncoding = 1;    // option 2: 1 to 5
  vkit::sLONG fTimeEncoding = 1;    // option 3: 1 to 5
  bool fDataPrefix = false;       // option 5: "data:;base64," before Base64 data
  bool fPNG = true;               // option 6: pictures as PNG
  bool fStrictNames = true;       // option 8: element names compared with case and accents
};

// The prefix of Base64 data when the data-prefix option is on.
inline constexpr const char* kXMLDataPrefix = "data:;base64,";

}  // namespace q7
