// VValue::NewValueFromValueKind: the one place that maps a kind to its value class.
#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/time/VDuration.h"
#include "platform/bedrock/time/VTime.h"
#include "platform/bedrock/values/VBlobWithPtr.h"
#include "platform/bedrock/values/VBoolean.h"
#include "platform/bedrock/values/VByte.h"
#include "platform/bedrock/values/VEmpty.h"
#include "platform/bedrock/values/VLong.h"
#include "platform/bedrock/values/VLong8.h"
#include "platform/bedrock/values/VReal.h"
#include "platform/bedrock/values/VUUID.h"
#include "platform/bedrock/values/VWord.h"

namespace vkit {

VValueSingle* VValue::NewValueFromValueKind(ValueKind kind) {
  switch (kind) {
    case VK_EMPTY: return new VEmpty();
    case VK_BOOLEAN: return new VBoolean();
    case VK_BYTE: return new VByte();
    case VK_WORD: return new VWord();
    case VK_LONG: return new VLong();
    case VK_LONG8: return new VLong8();
    case VK_REAL: return new VReal();
    case VK_TIME: return new VTime();
    case VK_DURATION: return new VDuration();
    case VK_STRING: return new VString();
    case VK_BLOB: return new VBlobWithPtr();
    case VK_UUID: return new VUUID();
    // VK_TIME and VK_DURATION belong to the time classes (platform/bedrock/time/) and
    // are added here with them.
    default: return nullptr;
  }
}

}  // namespace vkit
