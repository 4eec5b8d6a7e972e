#include "language/values/forms/ValueStreams.h"

#include "language/values/cell/ValueCell.h"
#include "language/values/forms/ValueCarrier.h"
#include "platform/bedrock/errors/VErrorContext.h"

namespace q7 {

namespace {

constexpr vkit::VError kErrPointer = vkit::VKIT_ERROR(1);
constexpr vkit::VError kErrNoForm = vkit::VKIT_ERROR(3);
constexpr vkit::VError kErrMemory = vkit::VKIT_ERROR(100);
constexpr vkit::VError kErrNameTooLong = vkit::VKIT_ERROR(203);

class StreamCarrier : public ValueCarrier {
 public:
  explicit StreamCarrier(vkit::VStream* s) : ValueCarrier(EValueForm::kStream, s->NeedSwap()), fS(s) {}
  bool Put(const void* bytes, sLONG n) override { return fS->PutData(bytes, vkit::VSize(n)) == vkit::VE_OK; }
  bool Get(void* bytes, sLONG n) override { return fS->GetBytes(bytes, vkit::VSize(n)) == vkit::VE_OK; }
  sLONG8 Remaining() override { return fS->GetBytesLeft(); }

 private:
  vkit::VStream* fS;
};

// Pushes the error and makes it the stream's own when the stream has none.
vkit::VError StreamFailure(vkit::VStream* s, vkit::VError err) {
  vkit::ThrowError(err);
  if (s->GetLastError() == vkit::VE_OK) s->SetError(err);
  return err;
}

vkit::VError ToStreamError(vkit::VStream* s, const ValueCarrier& c, ECodecStatus status) {
  switch (status) {
    case ECodecStatus::kOK: return vkit::VE_OK;
    case ECodecStatus::kCarrierFailed: {
      // A count beyond the bytes left fails as the read past the end it would have been.
      if (s->GetLastError() == vkit::VE_OK) s->SetError(vkit::VE_STREAM_EOF);
      return s->GetLastError();
    }
    case ECodecStatus::kNoForm: return vkit::ThrowError(kErrNoForm);
    case ECodecStatus::kVariablePointerFailed: return StreamFailure(s, kErrNoForm);
    case ECodecStatus::kFieldPointerFailed: return StreamFailure(s, kErrPointer);
    case ECodecStatus::kNoMemory: return vkit::ThrowError(kErrMemory);
    case ECodecStatus::kNameTooLong: return StreamFailure(s, kErrNameTooLong);
    case ECodecStatus::kBadData: return StreamFailure(s, vkit::VE_STREAM_BAD_DATA);
    case ECodecStatus::kJSONFailed: return c.fJSONError ? c.fJSONError : vkit::VE_JSON_PARSE;
  }
  return vkit::VE_UNKNOWN_ERROR;
}

}  // namespace

vkit::VError WriteChampVarToStream(vkit::VStream* stream, const champvar& cv, ILanguageContext* context) {
  StreamCarrier c(stream);
  return ToStreamError(stream, c, WriteValue(c, cv, context));
}

vkit::VError ReadChampVarFromStream(vkit::VStream* stream, champvar& cv, ILanguageContext* context) {
  if (vkit::VError err = stream->GetLastError(); err != vkit::VE_OK) {
    BuildEmptyCV(kCV_Undefined, 0, cv);
    return err;
  }
  StreamCarrier c(stream);
  return ToStreamError(stream, c, ReadValue(c, cv, context));
}

vkit::VError WriteChampVarToStream_JSONValue(vkit::VStream* stream, const vkit::VJSONValue& value,
                                             ILanguageContext* context) {
  StreamCarrier c(stream);
  return ToStreamError(stream, c, WriteJSONValue(c, value, context));
}

vkit::VError ReadChampVarFromStream_JSONValue(vkit::VStream* stream, vkit::VJSONValue& value) {
  StreamCarrier c(stream);
  return ToStreamError(stream, c, ReadJSONValue(c, value));
}

}  // namespace q7
