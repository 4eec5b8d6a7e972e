#include "language/values/calls/VLanguageParameterList.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/conversions/ToolboxValues.h"
#include "language/values/forms/BufferValues.h"
#include "language/values/forms/JSONValues.h"
#include "language/values/numbers/NumberParsing.h"
#include "language/values/pointers/ILanguageContext.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "language/values/runtime/MacHandles.h"
#include "platform/bedrock/errors/VErrorContext.h"

namespace q7 {

using vkit::VError;
using vkit::VE_OK;

namespace {

constexpr VError kErrBuffer = vkit::VKIT_ERROR(100);
constexpr VError kErrBadCount = vkit::VE_STREAM_BAD_DATA;

// A buffer of L bytes read from the stream: L is checked against what the stream still
// holds before anything is allocated. Allocation failure gives no block and VE_OK.
VError ReadBlock(vkit::VStream& stream, sLONG length, char*** outBlock) {
  *outBlock = nullptr;
  if (length < 0 || length > stream.GetBytesLeft()) return vkit::ThrowError(kErrBadCount);
  char** block = nouvhandle(length);
  if (!block) return VE_OK;
  if (length > 0) {
    VError err = stream.GetBytes(*block, vkit::VSize(length));
    if (err != VE_OK) {
      effhandle(block);
      return err;
    }
  }
  *outBlock = block;
  return VE_OK;
}

VError WriteBuffer(vkit::VStream& stream, sLONG count, buffertemp& b) {
  stream.PutLong(count);
  stream.PutLong(GetBuffLen(b));
  if (GetBuffLen(b) > 0) stream.PutData(GetBuffPtr(b), vkit::VSize(GetBuffLen(b)));
  KillBuff(b);
  return stream.GetLastError();
}

// Assigns value (handed over) to the variable a pointer designates.
void AssignThroughPointer(const VQ7Pointer& pointer, ILanguageContext* context, champvar& value) {
  uint8_t scope = 0;
  uint8_t name[256];
  sLONG index1 = -1, index2 = -1;
  uint32_t owner = 0;
  if (!pointer.ResolveVariablePointer(&scope, name, sizeof name, &index1, &index2, &owner)) return;
  if (index1 < 0) {
    context->SetVariable(scope, name, owner, value, kAssignHandOver | kAssignConvert);
    return;
  }
  if (champvar* array = context->GetVariableValue(scope, name, owner))
    SetArrayCVElem(*array, index1, index2, value, kSetHandOver | kSetConvert);
}

}  // namespace

VLanguageParameterList::VLanguageParameterList(sLONG count, uint8_t resultKind) {
  // Blocks are sized by a 32-bit count of bytes.
  if (count < 1 || int64_t(count) * int64_t(sizeof(champvar)) > INT32_MAX) return;
  fCells = nouvhandle(int(count * sLONG(sizeof(champvar))), 0);
  if (!fCells) return;
  fCount = count;
  champvar* cells = GetCells();
  BuildEmptyCV(resultKind, 0, cells[0]);
  for (sLONG i = 1; i < count; ++i) cells[i].fKind = kCV_Undefined;
}

VLanguageParameterList::~VLanguageParameterList() { _Dispose(fCells, fCount); }

void VLanguageParameterList::_Dispose(char**& cells, sLONG& count) {
  if (cells) {
    auto* c = reinterpret_cast<champvar*>(*cells);
    for (sLONG i = 0; i < count; ++i) effcv(c[i]);
    effhandle(cells);
  }
  cells = nullptr;
  count = 0;
}

void VLanguageParameterList::swap(VLanguageParameterList& other) {
  std::swap(fCells, other.fCells);
  std::swap(fCount, other.fCount);
}

void VLanguageParameterList::_Assign(sLONG index, const champvar& value) {
  champvar* cell = GetCell(index);
  if (!cell) return;
  if (cell->fKind == kCV_Undefined) {
    copycv(value, *cell);
  } else {
    copycv_adjustetype(value, *cell, true, true);
  }
}

void VLanguageParameterList::SetBool(sLONG index, bool value) {
  champvar v;
  v.fKind = kCV_Boolean;
  v.SetBool(value);
  _Assign(index, v);
}

void VLanguageParameterList::SetLong(sLONG index, sLONG value) {
  champvar v;
  v.fKind = kCV_Long;
  v.SetLong(value);
  _Assign(index, v);
}

void VLanguageParameterList::SetText(sLONG index, const vkit::VString& text) {
  champvar v;
  if (VStringToCV(text, v) != 0) return;
  _Assign(index, v);
  DisposeCV(v);
}

VError VLanguageParameterList::SetVValue(sLONG index, const vkit::VValueSingle& value) {
  champvar v;
  if (VValueToCV(value, v) != 0) return kErrBuffer;
  champvar* cell = GetCell(index);
  bool done = false;
  if (cell) {
    if (cell->fKind == kCV_Undefined) {
      done = copycv(v, *cell);
    } else {
      done = copycv_adjustetype(v, *cell, true, true);
    }
  }
  DisposeCV(v);
  return done ? VE_OK : vkit::VKIT_ERROR(3);
}

void VLanguageParameterList::SetJSONValue(sLONG index, const vkit::VJSONValue& value, bool localDates) {
  champvar* cell = GetCell(index);
  if (!cell) return;
  champvar before = *cell;
  bool detached = false;
  VJSONValueToCV(value, *cell, localDates, &detached);
  if (detached) DisposeCV(before);
}

void VLanguageParameterList::SetValue(sLONG index, champvar& value) {
  champvar* cell = GetCell(index);
  if (!cell) return;
  effcv(*cell);
  copy2cv(value, *cell);
}

bool VLanguageParameterList::GetBool(sLONG index) const {
  bool v = false;
  if (const champvar* cell = _Cell(index)) CVToBool(*cell, &v, true);
  return v;
}

sLONG VLanguageParameterList::GetLong(sLONG index) const {
  sLONG v = 0;
  if (const champvar* cell = _Cell(index)) CVToLong(*cell, &v, true);
  return v;
}

void VLanguageParameterList::GetJSONValue(sLONG index, vkit::VJSONValue& value, bool localDates) const {
  value = vkit::VJSONValue();
  const champvar* cell = _Cell(index);
  if (cell && CVToVJSONValue(*cell, value, localDates) != 0) value = vkit::VJSONValue();
}

VError VLanguageParameterList::WriteToStream(vkit::VStream& stream, ILanguageContext* context) const {
  buffertemp b;
  InitBufTempForWrite(b, stream.NeedSwap());
  for (sLONG i = 0; i < fCount; ++i) {
    if (AddChampVarToBuff(b, *_Cell(i), context) != 0) {
      KillBuff(b);
      return vkit::ThrowError(kErrBuffer);
    }
  }
  return WriteBuffer(stream, fCount, b);
}

VError VLanguageParameterList::WriteParamsToStream(vkit::VStream& stream, ILanguageContext* context) const {
  buffertemp b;
  InitBufTempForWrite(b, stream.NeedSwap());
  std::vector<vkit::VRefPtr<VQ7Pointer>> pointers;
  for (sLONG i = 1; i < fCount; ++i) {
    if (AddChampVarToBuff_WithResolvedPointer(b, *_Cell(i), context, pointers) != 0) {
      KillBuff(b);
      return vkit::ThrowError(kErrBuffer);
    }
  }
  return WriteBuffer(stream, fCount, b);
}

VError VLanguageParameterList::ReadFromStream(vkit::VStream& stream) {
  _Dispose(fCells, fCount);
  sLONG count = stream.GetLong();
  sLONG length = stream.GetLong();
  if (VError err = stream.GetLastError(); err != VE_OK) return err;
  if (count == 0) return VE_OK;
  // Every value takes at least its kind byte: a count above the length is no list.
  if (count < 0 || count > length) return vkit::ThrowError(kErrBadCount);
  char** block = nullptr;
  if (VError err = ReadBlock(stream, length, &block); err != VE_OK || !block) return err;
  VLanguageParameterList read(count, kCV_Undefined);
  if (read.fCount != count) {
    effhandle(block);
    return VE_OK;
  }
  buffertemp b;
  InitBufTempForRead(b, stream.NeedSwap(), block);
  VError result = VE_OK;
  for (sLONG i = 0; i < count; ++i) {
    if (GetChampVarFromBuff(b, read.GetCells()[i], nullptr) != 0) {
      result = vkit::ThrowError(kErrBuffer);
      break;
    }
  }
  KillBuff(b);
  if (result == VE_OK) swap(read);
  return result;
}

VError VLanguageParameterList::ReadResultFromStream(vkit::VStream& stream) {
  sLONG length = stream.GetLong();
  if (VError err = stream.GetLastError(); err != VE_OK) return err;
  if (length == 0) return VE_OK;
  char** block = nullptr;
  if (VError err = ReadBlock(stream, length, &block); err != VE_OK || !block) return err;
  buffertemp b;
  InitBufTempForRead(b, stream.NeedSwap(), block);
  champvar value;
  sWORD err = GetChampVarFromBuff(b, value, nullptr);
  KillBuff(b);
  if (err != 0) {
    effcv(value);
    return vkit::ThrowError(kErrBuffer);
  }
  champvar* result = GetCell(0);
  if (!result) {
    effcv(value);
  } else if (result->fKind == kCV_Undefined) {
    copy2cv(value, *result);
  } else if (SameCVKind(*result, value)) {
    DisposeCV(*result);
    copy2cv(value, *result);
  } else {
    copycv_adjustetype(value, *result, false, true);
    effcv(value);
  }
  return VE_OK;
}

VError VLanguageParameterList::ReadPointerValuesFromStream(vkit::VStream& stream, ILanguageContext* context) {
  sLONG count = stream.GetLong();
  sLONG length = stream.GetLong();
  if (VError err = stream.GetLastError(); err != VE_OK) return err;
  if (count <= 0) return VE_OK;
  // Every entry takes at least a length byte and a kind byte.
  if (count > length / 2) return vkit::ThrowError(kErrBadCount);
  char** block = nullptr;
  if (VError err = ReadBlock(stream, length, &block); err != VE_OK || !block) return err;
  buffertemp b;
  InitBufTempForRead(b, stream.NeedSwap(), block);
  for (sLONG i = 0; i < count; ++i) {
    uint8_t name[256] = {};
    champvar value;
    value.fKind = kCV_Undefined;
    if (GetStrFromBuf(b, name) != 0 || GetChampVarFromBuff(b, value, context) != 0) {
      effcv(value);
      break;
    }
    // "p" and the number of the parameter that designated the variable.
    sLONG n = evalint(name);
    champvar* parameter = n >= 1 && n < fCount ? GetCell(n) : nullptr;
    vkit::VRefPtr<VQ7Pointer> pointer;
    if (parameter && parameter->fKind == kCV_Pointer) {
      pointer = vkit::VRefPtr<VQ7Pointer>(const_cast<VQ7Pointer*>(VQ7Pointer::FromCell(*parameter)));
    } else if (parameter && parameter->fKind == kCV_LegacyPointer && parameter->GetRecordBlock()) {
      pointer = vkit::AdoptRef(VQ7Pointer::CreateFromLegacy(*parameter->GetRecordBlock()));
    }
    if (pointer && pointer->IsVariable() && context) AssignThroughPointer(*pointer, context, value);
    effcv(value);
  }
  KillBuff(b);
  return VE_OK;
}

}  // namespace q7
