#include "language/engine/commands/ObjectMemberAccess.h"

#include <new>

#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/forms/JSONValues.h"
#include "platform/bedrock/errors/VErrorContext.h"

namespace q7 {

namespace {

constexpr sWORD kErrMemoryFull = -108;
const vkit::VString kLength("length");

void _SetUndefined(champvar& cv) { BuildEmptyCV(kCV_Undefined, 0, cv); }

// Whether errors are pending once the process's error handling has seen them.
bool _ErrorPending() { return vkit::GetLastError() != vkit::VE_OK; }

vkit::VString _KeyText(const champvar& key) { return key.GetInline().ToString(); }

bool _GetFromObject(VDBLanguageContext* context, const vkit::VJSONObject* object, const champvar& key,
                    champvar& result) {
  if (!object) {
    _SetUndefined(result);
    return true;
  }
  switch (key.GetKind()) {
    case kCV_Long: {
      bool found = false;
      vkit::VJSONValue value = object->GetPropertyByIndex(key.GetLong(), &found);
      if (!found) {
        _SetUndefined(result);
        return ThrowCompiledModeError(context, kErrObjectMemberByNumber);
      }
      VJSONValueToCV_uninitialized(value, result);
      break;
    }
    case kCV_Unicode: VJSONValueToCV_uninitialized(object->GetProperty(_KeyText(key)), result); break;
    default: _SetUndefined(result); return true;
  }
  return result.GetKind() == kCV_Undefined && _ErrorPending();
}

bool _GetFromCollection(VDBLanguageContext* context, const vkit::VJSONArray* array, const champvar& key,
                        champvar& result) {
  _SetUndefined(result);
  if (!array) return ThrowCompiledModeError(context, kErrNullCollection);
  switch (key.GetKind()) {
    case kCV_Long: {
      sLONG index = key.GetLong();
      if (index < 0) return ThrowCompiledModeError(context, kErrNegativeIndex);
      if (index >= array->GetCount()) return ThrowCompiledModeError(context, kErrIndexPastEnd);
      VJSONValueToCV_uninitialized(array->GetAt(index), result);
      return false;
    }
    case kCV_Unicode:
      if (_KeyText(key) != kLength) return ThrowCompiledModeError(context, kErrCollectionKey);
      BuildEmptyCV(kCV_Long, 0, result);
      result.SetLong(sLONG(array->GetCount()));
      return false;
    default: return true;
  }
}

bool _SetInObject(VDBLanguageContext* context, vkit::VJSONObject* object, const champvar& key,
                  const vkit::VJSONValue& value) {
  if (!object) return false;
  if (key.GetKind() == kCV_Long) return ThrowCompiledModeError(context, kErrObjectMemberByNumber);
  if (key.GetKind() != kCV_Unicode) return true;
  if (value.IsUndefined()) return false;
  if (!object->SetProperty(_KeyText(key), value)) return _ErrorPending();
  return false;
}

bool _SetInCollection(VDBLanguageContext* context, vkit::VJSONArray* array, const champvar& key,
                      const vkit::VJSONValue& value) {
  if (!array) return ThrowCompiledModeError(context, kErrNullCollection);
  if (key.GetKind() != kCV_Long) return ThrowCompiledModeError(context, kErrCollectionKey);
  sLONG index = key.GetLong();
  if (index < 0) return ThrowCompiledModeError(context, kErrNegativeIndex);
  if (index >= array->GetCount()) {
    if (index >= kMaxCollectionGrowth) return ThrowCompiledModeError(context, kErrMemoryFull);
    try {
      if (!array->Resize(index + 1, vkit::JSON_null)) return ThrowCompiledModeError(context, kErrMemoryFull);
    } catch (const std::bad_alloc&) {
      return ThrowCompiledModeError(context, kErrMemoryFull);
    }
  }
  array->SetAt(index, value.IsUndefined() ? vkit::VJSONValue(vkit::JSON_null) : value);
  return false;
}

const champvar& _Argument(const champvar* arguments, sLONG count, sLONG n, champvar& undefined) {
  return arguments && n <= count ? arguments[n - 1] : undefined;
}

}  // namespace

bool ThrowCompiledModeError(VDBLanguageContext* context, sWORD number) {
  ThrowErrorQ7(context, number);
  if (!context) return false;
  context->SetError(number);
  return context->IsAborting();
}

bool do_ObGet(VDBLanguageContext* context, const champvar& object, const champvar& key, champvar& result) {
  switch (object.GetKind()) {
    case kCV_Object: return _GetFromObject(context, object.GetObject(), key, result);
    case kCV_Collection: return _GetFromCollection(context, object.GetCollection(), key, result);
    default: return false;
  }
}

bool do_ObSet(VDBLanguageContext* context, const champvar& object, const champvar& key, const champvar& value) {
  vkit::VJSONValue json;
  bool localDates = context ? context->IsLocalDates() : true;
  if (CVToVJSONValue(value, json, localDates) != 0) return ThrowCompiledModeError(context, kErrValueNotJSON);
  switch (object.GetKind()) {
    case kCV_Object: return _SetInObject(context, object.GetObject(), key, json);
    case kCV_Collection: return _SetInCollection(context, object.GetCollection(), key, json);
    default: return true;
  }
}

bool do_Q7_OB_GET(VDBLanguageContext* context, const champvar* arguments, sLONG count, champvar& result) {
  champvar undefined;
  _SetUndefined(undefined);
  return do_ObGet(context, _Argument(arguments, count, 1, undefined), _Argument(arguments, count, 2, undefined),
                  result);
}

bool do_Q7_OB_SET(VDBLanguageContext* context, const champvar* arguments, sLONG count) {
  champvar undefined;
  _SetUndefined(undefined);
  return do_ObSet(context, _Argument(arguments, count, 1, undefined), _Argument(arguments, count, 2, undefined),
                  _Argument(arguments, count, 3, undefined));
}

}  // namespace q7
