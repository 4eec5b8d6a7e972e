#include "app/VQ7Version.h"

#ifndef Q7_VERSION_TEXT
#define Q7_VERSION_TEXT "0.1.0"
#endif

namespace q7 {

vkit::VString GetVersionText() { return vkit::VString("Q7 " Q7_VERSION_TEXT); }

}  // namespace q7
