#include "commands/ArrayCommands.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "commands/ArrayArgument.h"
#include "commands/ArraySortShortcut.h"
#include "commands/CommandArguments.h"
#include "language/code/tokens/TokenKinds.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/arguments/VDataSource_value.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/context/VDBLanguageRoot.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/values/algorithms/ArraySearch.h"
#include "language/values/algorithms/ArraySort.h"
#include "language/values/arrays/ArrayLayout.h"
#include "language/values/arrays/ArrayStorage.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "language/values/runtime/MacHandles.h"

namespace q7 {

namespace {

// Messages of the runtime error list.
constexpr sWORD kMessageArrays = 62;
constexpr sWORD kMessageSort = 68;
// Syntax errors.
constexpr sWORD kErrNotAnArray = 52;
constexpr sWORD kErrArraySizesDiffer = 74;
constexpr sWORD kErrNotASortArray = 76;
constexpr sWORD kErrBadSortOrder = 78;
// A sort lists at most this many arrays (a command call has no more arguments anyway).
constexpr size_t kMaxSortArrays = 128;

using ArrayList = std::vector<std::unique_ptr<VArrayArgument>>;

bool _IsOneDimensionalArray(const champvar* cell) {
  return cell && IsArrayKind(cell->GetKind()) && cell->GetKind() != kCV_Array2D;
}

// ---- Creating arrays ----

// The element array kind of each creating command; 0 for another number.
uint8_t _CreatedKind(sLONG command, bool unicode) {
  switch (command) {
    case 218: return unicode ? kCV_ArrayUnicode : kCV_ArrayStrFix;
    case 219: return kCV_ArrayReal;
    case 220: return kCV_ArrayShort;
    case 221: return kCV_ArrayLong;
    case 222: return unicode ? kCV_ArrayUnicode : kCV_ArrayText;
    case 223: return kCV_ArrayBoolean;
    case 224: return kCV_ArrayDate;
    case 279: return kCV_ArrayPicture;
    case 280: return kCV_ArrayPointer;
    case 1221: return kCV_ArrayObject;
    case 1222: return kCV_ArrayBlob;
    case 1223: return kCV_ArrayTime;
    default: return 0;
  }
}

bool _IsArrayOf(const champvar& cell, uint8_t kind, sWORD length) {
  sWORD cellLength = 0;
  const uint8_t cellKind = GetCVKind(cell, &cellLength);
  return SameCVKind(cellKind, cellLength, kind, kind == kCV_ArrayStrFix ? length : 0);
}

int _Create1D(VArrayArgument& array, uint8_t kind, sWORD length, sLONG count) {
  if (count < 0) return kDS_InvalidArgument;
  if (!array.IsReachable()) return kDS_ReadOnly;
  // An array of the same kind keeps its first elements.
  if (champvar* cell = array.GetCell(); cell && _IsArrayOf(*cell, kind, length)) {
    const int err = ResizeArrayCV(*cell, kCV_Undefined, 0, count, false);
    const int stored = array.CommitChange();
    return err != kDS_OK ? err : stored;
  }
  champvar fresh;
  if (const int err = NewArray(fresh, kind, length, count); err != kDS_OK) return err;
  return array.Replace(fresh);
}

// Resizes rows 1 to the row count to count elements each.
int _ResizeRows(champvar& array, sLONG count) {
  char** block = array.GetBlock();
  const sLONG rows = array.GetCount();
  if (!block || GetHandleSize(block) < (sLONG8(rows) + 1) * kArrayRecordSize) return kDS_WrongKind;
  for (sLONG r = 1; r <= rows; ++r) {
    champvar row;
    LoadRow(*block + size_t(r) * kArrayRecordSize, row);
    const int err = ResizeArrayCV(row, kCV_Undefined, 0, count, false);
    StoreRow(*block + size_t(r) * kArrayRecordSize, row);  // the row's block may have moved
    if (err != kDS_OK) return err;
  }
  return kDS_OK;
}

int _Create2D(VArrayArgument& array, uint8_t kind, sWORD length, sLONG rows, sLONG columns) {
  if (rows < 0 || columns < 0) return kDS_InvalidArgument;
  if (!array.IsReachable()) return kDS_ReadOnly;
  // The whole array is bounded as one array's block is: rows of columns elements beyond
  // that fail as a lack of memory before anything is allocated.
  champvar probe;
  if (const int err = NewArray(probe, kind, length, 0); err != kDS_OK) return err;
  const sLONG8 elementSize = std::max<sLONG8>(1, ArrayElementSize(kind, probe.GetBlock()));
  effcv(probe);
  const sLONG8 perRow = (sLONG8(columns) + 1) * elementSize + kArrayRecordSize;
  if (sLONG8(rows) + 1 > kMaxBlockSize / perRow) return kDS_MemoryFull;

  champvar* cell = array.GetCell();
  bool same = false;
  if (cell && cell->GetKind() == kCV_Array2D && cell->GetBlock() && GetHandleSize(cell->GetBlock()) >= kArrayRecordSize) {
    champvar row0;
    LoadRow(*cell->GetBlock(), row0);
    same = _IsArrayOf(row0, kind, length);
  }
  if (same) {
    int err = ResizeArrayCV(*cell, kCV_Undefined, 0, rows, false);
    if (err == kDS_OK) err = _ResizeRows(*cell, columns);
    const int stored = array.CommitChange();
    return err != kDS_OK ? err : stored;
  }
  champvar fresh;
  int err = New2DArray(fresh, kind, length);
  if (err != kDS_OK) return err;
  err = InsertArrayElems(fresh, 1, rows);
  if (err == kDS_OK) err = _ResizeRows(fresh, columns);
  if (err != kDS_OK) {
    effcv(fresh);
    return err;
  }
  return array.Replace(fresh);
}

// ---- Sorting ----

// Sorts the arrays by the keys (indices into arrays) and stores them back. The same
// array listed twice is sorted once: reordering its elements twice would scramble them.
void _Sort(runtimeq7Link* link, ArrayList& arrays, const std::vector<SortArrayKey>& keys) {
  if (keys.empty()) return;  // no key: every array stays as it is
  std::vector<champvar> cells;
  std::vector<sLONG> position(arrays.size());
  for (size_t i = 0; i < arrays.size(); ++i) {
    const champvar* cell = arrays[i]->GetCell();
    if (!cell) return;
    position[i] = sLONG(cells.size());
    for (size_t j = 0; j < cells.size(); ++j) {
      if (cell->GetBlock() && cells[j].GetBlock() == cell->GetBlock()) {
        position[i] = sLONG(j);
        break;
      }
    }
    if (position[i] == sLONG(cells.size())) cells.push_back(*cell);
  }
  std::vector<SortArrayKey> listed;
  for (const SortArrayKey& key : keys) listed.push_back(SortArrayKey{position[size_t(key.fArray)], key.fAscending});

  VDBLanguageContext* context = GetLinkContext(link);
  bool done = false;
  if (listed.size() == 1) {
    const bool ascending = listed[0].fAscending != 0;
    done = cells.size() == 1 ? SortNumberArrayInPlace(cells[0], ascending)
                             : SortArraysByNumberKey(cells, size_t(listed[0].fArray), ascending);
  }
  if (!done) {
    char** records = nouvhandle(int(cells.size() * kArrayRecordSize), 0);
    if (!records) {
      procerr7(context, kMessageSort, kMemFullErr);
      return;
    }
    for (size_t i = 0; i < cells.size(); ++i) StoreRow(*records + i * kArrayRecordSize, cells[i]);
    sortarraysLink request;
    request.fCollator = context ? context->GetCollator() : nullptr;
    request.fArrayCount = sLONG(cells.size());
    request.fArrays = records;
    request.fKeyCount = sLONG(listed.size());
    request.fKeys = listed.data();
    const int err = QuickSortArrayCV(request);
    effhandle(records);
    if (err != 0) {
      procerr7(context, kMessageSort, sWORD(err));
      return;
    }
  }
  for (auto& array : arrays) {
    if (!ReportDataSourceError(link, array->CommitChange(), kCV_Undefined)) return;
  }
}

// The pointer form of the multi-key sort: arrays designated by the pointers of argument
// 1, keys and directions given by the 32-bit integers of argument 2.
void _MultiSortByPointers(runtimeq7Link* link, const champvar& pointers) {
  VArrayArgument orderArgument(link, 2);
  const champvar* orders = orderArgument.GetCell();
  if (!orders || !IsArrayKind(orders->GetKind()) || !CompatibleKindForArray(orders->GetKind(), kCV_Long)) {
    ReportDataSourceError(link, kDS_WrongKind, kCV_Long);
    return;
  }
  const sLONG count = pointers.GetCount();
  if (orders->GetCount() != count) {
    zsyntax(kErrArraySizesDiffer, link);
    return;
  }
  VDBLanguageContext* context = GetLinkContext(link);
  ArrayList arrays;
  std::vector<SortArrayKey> keys;
  for (sLONG i = 1; i <= count; ++i) {
    const sLONG order = GetLongFromArray(*orders, i);
    if (order < -1 || order > 1) {
      zsyntax(kErrBadSortOrder, link);
      return;
    }
    champvar element;
    bool owned = false;
    vkit::VRefPtr<VQ7Pointer> pointer;
    if (GetArrayCVElem(pointers, i, -1, element, owned) == kDS_OK) {
      VDataSource_const_value reader(&element, VDataSource::kOptionDefault);
      reader.GetPointer(pointer);
      if (owned) effcv(element);
    }
    vkit::VRefPtr<VDataSource> source = vkit::AdoptRef(CreateDataSourceFromPointer(context, pointer.Get()));
    auto array = std::make_unique<VArrayArgument>(link, source);
    if (!source || !_IsOneDimensionalArray(array->GetCell())) {
      zsyntax(kErrNotASortArray, link);
      return;
    }
    if (order != 0) keys.push_back(SortArrayKey{sLONG(arrays.size()), uint8_t(order == 1)});
    arrays.push_back(std::move(array));
  }
  _Sort(link, arrays, keys);
}

// ---- Searching ----

// A copy of argument n's value for a search (freed by the caller).
champvar _SearchedValue(runtimeq7Link* link, sLONG n) {
  champvar value;
  value.fKind = kCV_Undefined;
  GetParamCV(link, n, value);
  return value;
}

}  // namespace

void do_genarray(runtimeq7Link* link) {
  const bool unicode = IsUnicodeMode(link);
  const uint8_t kind = _CreatedKind(link->fCommand, unicode);
  if (kind == 0) return;
  sWORD length = 0;
  sLONG at = 1;  // the array's argument
  if (link->fCommand == 218) {
    // The string length of a fixed-length string array (a Unicode text array has none).
    const sLONG declared = GetLongParam(link, 1);
    if (kind == kCV_ArrayStrFix) {
      if (declared < 1 || declared > 255) {
        ReportDataSourceError(link, kDS_InvalidArgument, kCV_Undefined, kMessageArrays);
        return;
      }
      length = sWORD(declared);
    }
    at = 2;
  }
  const sLONG size = GetLongParam(link, at + 1);
  VArrayArgument array(link, at);
  const int err = HasArgument(link, at + 2) ? _Create2D(array, kind, length, size, GetLongParam(link, at + 2))
                                            : _Create1D(array, kind, length, size);
  ReportDataSourceError(link, err, kCV_Undefined, kMessageArrays);
}

void do_arraysize(runtimeq7Link* link) {
  VArrayArgument array(link, 1);
  const champvar* cell = array.GetCell();
  if (!cell || !IsArrayKind(cell->GetKind())) {
    zsyntax(kErrNotAnArray, link);
    return;
  }
  returnLong(link, cell->GetCount());
}

void do_sortarrays(runtimeq7Link* link) {
  ArrayList arrays;
  arrays.push_back(std::make_unique<VArrayArgument>(link, 1));
  if (!arrays[0]->IsArray()) {
    zsyntax(kErrNotAnArray, link);
    return;
  }
  bool ascending = true;
  for (sLONG n = 2; n <= link->fArgumentCount; ++n) {
    if (const int op = OperatorArgument(link, n); op >= 0) {
      ascending = op == kOpGreater;
      continue;
    }
    auto array = std::make_unique<VArrayArgument>(link, n);
    if (!array->IsArray() || arrays.size() >= kMaxSortArrays) {
      zsyntax(kErrNotAnArray, link);
      return;
    }
    arrays.push_back(std::move(array));
  }
  _Sort(link, arrays, {SortArrayKey{0, uint8_t(ascending)}});
}

void do_multisortarrays(runtimeq7Link* link) {
  if (link->fArgumentCount < 1) {
    zsyntax(kErrNotAnArray, link);
    return;
  }
  ArrayList arrays;
  arrays.push_back(std::make_unique<VArrayArgument>(link, 1));
  if (const champvar* first = arrays[0]->GetCell();
      first && (first->GetKind() == kCV_ArrayPointer || first->GetKind() == kCV_ArrayLegacyPointer)) {
    _MultiSortByPointers(link, *first);
    return;
  }
  std::vector<SortArrayKey> keys;
  sLONG count = -1;
  for (sLONG n = 1; n <= link->fArgumentCount; ++n) {
    if (n > 1) arrays.push_back(std::make_unique<VArrayArgument>(link, n));
    const champvar* cell = OperatorArgument(link, n) < 0 ? arrays.back()->GetCell() : nullptr;
    if (!_IsOneDimensionalArray(cell)) {
      zsyntax(kErrNotASortArray, link);
      return;
    }
    if (count < 0) count = cell->GetCount();
    else if (cell->GetCount() != count) {
      zsyntax(kErrArraySizesDiffer, link);
      return;
    }
    if (const int op = OperatorArgument(link, n + 1); op >= 0 && n < link->fArgumentCount) {
      if (op != kOpGreater && op != kOpLess) {
        zsyntax(kErrBadSortOrder, link);
        return;
      }
      keys.push_back(SortArrayKey{sLONG(arrays.size() - 1), uint8_t(op == kOpGreater)});
      ++n;
    }
  }
  if (keys.empty()) {
    zsyntax(kErrBadSortOrder, link);
    return;
  }
  _Sort(link, arrays, keys);
}

void do_copyarray(runtimeq7Link* link) {
  vkit::VRefPtr<VDataSource> source = vkit::AdoptRef(CreateDataSource(link, 1, true));
  if (!source) {
    ReportDataSourceError(link, kDS_ReadOnly, kCV_Undefined);
    return;
  }
  champvar value;
  int err = source->GetValue(value);
  if (err != kDS_OK) {
    effcv(value);
    if (err == kDS_MemoryFull) procerr7(GetLinkContext(link), kMessageSort, kMemFullErr);
    else ReportDataSourceError(link, err, kCV_Undefined);
    return;
  }
  vkit::VRefPtr<VDataSource> destination = vkit::AdoptRef(CreateDataSource(link, 2, false));
  if (!destination) {
    effcv(value);
    ReportDataSourceError(link, kDS_ReadOnly, kCV_Undefined);
    return;
  }
  err = destination->SetValue(value);  // takes the copy over
  if (err == kDS_MemoryFull) procerr7(GetLinkContext(link), kMessageSort, kMemFullErr);
  else ReportDataSourceError(link, err, kCV_Undefined);
}

void do_insdelrows(runtimeq7Link* link) {
  const sLONG position = GetLongParam(link, 2);
  sLONG count = 1;
  GetLongOptParam(link, 3, count);
  VArrayArgument array(link, 1);
  champvar* cell = array.GetCell();
  if (!cell || !IsArrayKind(cell->GetKind())) {
    zsyntax(kErrNotAnArray, link);
    return;
  }
  const int err = link->fCommand == 227 ? InsertArrayElems(*cell, position, count)
                                        : DeleteArrayElems(*cell, position, count);
  const int stored = array.CommitChange();
  ReportDataSourceError(link, err != kDS_OK ? err : stored, kCV_Undefined, kMessageArrays);
}

void do_AppendToArray(runtimeq7Link* link) {
  VArrayArgument array(link, 1);
  champvar value = _SearchedValue(link, 2);
  int err = kDS_OK;
  if (champvar* cell = array.GetCell()) {
    if (!IsArrayKind(cell->GetKind())) {
      effcv(value);
      zsyntax(kErrNotAnArray, link);
      return;
    }
    err = AddCVToArray(*cell, value);
    const int stored = array.CommitChange();
    if (err == kDS_OK) err = stored;
  } else if (!array.IsReachable()) {
    err = kDS_ReadOnly;
  } else if (array.GetReadError() != kDS_OK) {
    err = array.GetReadError();  // a value is there but could not be read: left alone
  } else {
    // An undefined variable becomes an array of the kind that best holds the value.
    sWORD length = 0;
    uint8_t kind = GetCVKind(value, &length);
    if (IsArrayKind(kind) || !GuessBestArrayKind(kind, length)) {
      err = kDS_WrongKind;
    } else {
      champvar fresh;
      err = NewArray(fresh, kind, kind == kCV_ArrayStrFix ? length : 0, 0);
      if (err == kDS_OK) err = AddCVToArray(fresh, value);
      if (err == kDS_OK) err = array.Replace(fresh);
      else if (fresh.GetKind() != kCV_Undefined) effcv(fresh);
    }
  }
  effcv(value);
  ReportDataSourceError(link, err, kCV_Undefined, kMessageArrays);
}

void do_findinarray(runtimeq7Link* link) {
  const bool counting = link->fCommand == 907;
  sLONG start = 1;
  GetLongOptParam(link, 3, start);
  sLONG index = -1, matches = 0;
  if (start >= 0) {
    VArrayArgument array(link, 1);
    const champvar* cell = array.GetCell();
    if (!cell || !IsArrayKind(cell->GetKind())) {
      if (array.GetReadError() != kDS_OK) ReportDataSourceError(link, array.GetReadError(), kCV_Undefined);
      else zsyntax(kErrNotAnArray, link);
    } else {
      champvar value = _SearchedValue(link, 2);
      const int err = FindCVInArray(*cell, value, start, index, counting ? &matches : nullptr, GetLinkContext(link),
                                    false, false, nullptr);
      effcv(value);
      ReportDataSourceError(link, err, kCV_Undefined);
    }
  }
  returnLong(link, counting ? matches : index);
}

void do_FindInSortedArray(runtimeq7Link* link) {
  const int op = OperatorArgument(link, 3);
  const bool sorted = op == kOpGreater || op == kOpLess;
  const bool wantsLast = HasArgument(link, 5);
  sLONG index = -1, matches = 0;
  bool found = false;
  {
    VArrayArgument array(link, 1);
    const champvar* cell = array.GetCell();
    if (!cell || !IsArrayKind(cell->GetKind())) {
      if (array.GetReadError() != kDS_OK) ReportDataSourceError(link, array.GetReadError(), kCV_Undefined);
      else zsyntax(kErrNotAnArray, link);
    } else {
      champvar value = _SearchedValue(link, 2);
      const int err = FindCVInArray(*cell, value, 1, index, wantsLast ? &matches : nullptr, GetLinkContext(link),
                                    sorted, op == kOpGreater, &found);
      effcv(value);
      ReportDataSourceError(link, err, kCV_Undefined);
    }
  }
  if (HasArgument(link, 4)) SetLongParam(link, 4, index);
  if (wantsLast) SetLongParam(link, 5, found ? index + matches - 1 : index);
  returnBool(link, found);
}

}  // namespace q7
