// The carrier of the two binary forms of values (the byte buffer and the value stream),
// and the one writer and reader of values over it. The forms share their layout; where
// they differ (error codes, the null value, legacy pictures, JSON parse failures,
// pointers without a language context) the carrier's form decides.
#pragma once

#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/errors/VError.h"

namespace vkit {
class VJSONValue;
}

namespace q7 {

class ILanguageContext;

enum class EValueForm : uint8_t { kBuffer, kStream };

// The one-dimensional array kinds that have a binary form (the rows of a two-dimensional
// array are of these kinds); with kCV_Array2D, every array kind that has one.
inline bool IsRowKind(uint8_t kind) {
  switch (kind) {
    case kCV_ArrayReal:
    case kCV_ArrayShort:
    case kCV_ArrayLong:
    case kCV_ArrayDate:
    case kCV_ArrayText:
    case kCV_ArrayPicture:
    case kCV_ArrayStrFix:
    case kCV_ArrayBoolean:
    case kCV_ArrayBlob:
    case kCV_ArrayTime:
    case kCV_ArrayUnicode:
    case kCV_ArrayObject: return true;
    default: return false;
  }
}
inline bool HasArrayBinaryForm(uint8_t kind) { return kind == kCV_Array2D || IsRowKind(kind); }

// How a value write or read ended; the entry points turn it into their form's codes.
enum class ECodecStatus : uint8_t {
  kOK,
  kCarrierFailed,  // the carrier's own error (past the end, no room, the stream's error)
  kNoForm,         // a kind without binary form
  kVariablePointerFailed,  // a variable pointer whose name could not be flattened
  kFieldPointerFailed,     // a pointer that is no writable variable pointer nor a field pointer
  kNoMemory,
  kNameTooLong,    // a flattened variable name of 512 bytes or more
  kBadData,        // counts or lengths that the bytes cannot hold, or malformed items
  kJSONFailed,     // the JSON text could not be made or parsed (fJSONError tells why)
};

class ValueCarrier {
 public:
  ValueCarrier(EValueForm form, bool swap) : fForm(form), fSwap(swap) {}
  virtual ~ValueCarrier() = default;

  EValueForm GetForm() const { return fForm; }
  bool NeedSwap() const { return fSwap; }

  // False when the bytes could not be written or read (the carrier keeps its error).
  virtual bool Put(const void* bytes, sLONG n) = 0;
  virtual bool Get(void* bytes, sLONG n) = 0;
  // Bytes left to read.
  virtual sLONG8 Remaining() = 0;

  vkit::VError fJSONError = vkit::VE_OK;

 private:
  EValueForm fForm;
  bool fSwap;
};

// One value: its kind byte and its body.
ECodecStatus WriteValue(ValueCarrier& carrier, const champvar& cv, ILanguageContext* context);
// Fills the cell (previous contents not freed); on failure the cell is freed and undefined.
ECodecStatus ReadValue(ValueCarrier& carrier, champvar& cv, ILanguageContext* context);
// The JSON value form alone.
ECodecStatus WriteJSONValue(ValueCarrier& carrier, const vkit::VJSONValue& value, ILanguageContext* context);
ECodecStatus ReadJSONValue(ValueCarrier& carrier, vkit::VJSONValue& value);

}  // namespace q7
