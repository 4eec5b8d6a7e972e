#include "language/engine/arguments/ArgumentWriters.h"

#include "language/engine/arguments/VDataSource_variable.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/runtime/MacHandles.h"
#include "platform/bedrock/files/VFile.h"

namespace q7 {

namespace {

constexpr sWORD kActionArrays = 62;

template <class Write>
bool _Write(runtimeq7Link* link, sLONG n, uint8_t kind, Write write) {
  vkit::VRefPtr<VDataSource> source = vkit::AdoptRef(CreateWritableDataSource(link, n));
  if (!source) return false;
  return ReportDataSourceError(link, write(*source), kind);
}

}  // namespace

bool SetLongParam(runtimeq7Link* link, sLONG n, sLONG value) {
  return _Write(link, n, kCV_Long, [&](VDataSource& s) { return s.SetLong(value); });
}

bool SetBoolParam(runtimeq7Link* link, sLONG n, bool value) {
  return _Write(link, n, kCV_Boolean, [&](VDataSource& s) { return s.SetBool(value); });
}

bool SetTimeParam(runtimeq7Link* link, sLONG n, sLONG seconds) {
  return _Write(link, n, kCV_Time, [&](VDataSource& s) { return s.SetTime(seconds); });
}

bool SetDateParam(runtimeq7Link* link, sLONG n, const datum& value) {
  return _Write(link, n, kCV_Date, [&](VDataSource& s) { return s.SetDate(value); });
}

bool SetRealParam(runtimeq7Link* link, sLONG n, Real value) {
  return _Write(link, n, kCV_Real, [&](VDataSource& s) { return s.SetReal(value); });
}

bool SetStringParam(runtimeq7Link* link, sLONG n, const vkit::VString& text) {
  return _Write(link, n, kCV_Text, [&](VDataSource& s) { return s.SetString(text); });
}

bool SetMacPStringParam(runtimeq7Link* link, sLONG n, const uint8_t* pascalText) {
  const uint8_t empty = 0;
  if (!pascalText) pascalText = &empty;
  return _Write(link, n, kCV_Text, [&](VDataSource& s) { return s.SetMacBytes(pascalText + 1, pascalText[0]); });
}

bool SetTextParamFromMacBytes(runtimeq7Link* link, sLONG n, const void* bytes, sLONG length) {
  return _Write(link, n, kCV_Text, [&](VDataSource& s) { return s.SetMacBytes(bytes, length); });
}

bool SetBlobParam(runtimeq7Link* link, sLONG n, char** block) {
  vkit::VRefPtr<VDataSource> source = vkit::AdoptRef(CreateWritableDataSource(link, n));
  if (!source) {
    effhandle(&block);
    return false;
  }
  return ReportDataSourceError(link, source->SetBlob(block), kCV_Blob);
}

bool SetBlobParam(runtimeq7Link* link, sLONG n, const void* bytes, sLONG length) {
  return _Write(link, n, kCV_Blob, [&](VDataSource& s) { return s.SetBlobBytes(bytes, length); });
}

bool SetVPictureParam(runtimeq7Link* link, sLONG n, const vkit::VPicture& picture) {
  return _Write(link, n, kCV_Picture, [&](VDataSource& s) { return s.SetPicture(picture); });
}

bool SetPointerParam(runtimeq7Link* link, sLONG n, const VQ7Pointer* pointer) {
  return _Write(link, n, kCV_LegacyPointer, [&](VDataSource& s) { return s.SetPointer(pointer); });
}

bool SetParam_ArrayLong(runtimeq7Link* link, sLONG n, const std::vector<sLONG>& values) {
  VDBLanguageContext* context = GetLinkContext(link);
  const champoper_runtime* token = GetOperandArgument(link, n);
  vardef variable;
  uint32_t owner = 0;
  if (!context || !GetVarDef(token, variable, &owner) || variable.fIndex >= 0) {
    return ReportDataSourceError(link, kDS_ReadOnly, kCV_ArrayLong, kActionArrays);
  }
  if (values.size() > size_t(0x7FFFFFFE)) return ReportDataSourceError(link, kDS_MemoryFull, kCV_ArrayLong, kActionArrays);
  const sLONG count = sLONG(values.size());
  auto fill = [&](champvar& array) {
    for (sLONG i = 0; i < count; ++i) {
      champvar v;
      BuildEmptyCV(kCV_Long, 0, v);
      v.SetLong(values[size_t(i)]);
      if (int err = SetArrayCVElem(array, i + 1, -1, v, 0); err != kDS_OK) return err;
    }
    return int(kDS_OK);
  };
  int err = kDS_OK;
  if (champvar* cell = context->GetVariableValue(variable.fScope, variable.fName, owner);
      cell && cell->GetKind() != kCV_Undefined) {
    if (!IsArrayKind(cell->GetKind())) err = kDS_WrongKind;
    else if ((err = ResizeArrayCV(*cell, kCV_ArrayLong, 0, count, true)) == kDS_OK) err = fill(*cell);
  } else {
    champvar array;
    err = NewLongArray(array, count);
    if (err == kDS_OK) err = fill(array);
    if (err == kDS_OK) {
      err = context->SetVariable(variable.fScope, variable.fName, owner, array, 2);
      if (err == -1) {
        effcv(array);
        err = kDS_ReadOnly;
      }
    } else {
      effcv(array);
    }
  }
  return ReportDataSourceError(link, err, kCV_ArrayLong, kActionArrays);
}

void SetOKVariable(runtimeq7Link* link, bool ok) {
  if (VDBLanguageContext* context = GetLinkContext(link)) context->SetOKVariable(ok);
}

void SetDocumentVariable(runtimeq7Link* link, const vkit::VString& path) {
  if (VDBLanguageContext* context = GetLinkContext(link)) context->SetDocumentVariable(path);
}

void SetDocumentVariable(runtimeq7Link* link, const vkit::VFile* file) {
  vkit::VString path;
  if (file) file->GetPath(path);  // the native full path, which file arguments read back
  SetDocumentVariable(link, path);
}

}  // namespace q7
