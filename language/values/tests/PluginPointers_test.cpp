// Language pointers to and from legacy pointer records: single cells and arrays, through
// the kind adjustment and the plug-in conversions, and through the byte buffer in both
// byte orders; real arrays to and from the 10-byte form.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "language/values/arrays/ArrayStorage.h"
#include "language/values/forms/BufferValues.h"
#include "language/values/forms/Extended80.h"
#include "language/values/forms/PluginPointers.h"
#include "language/values/forms/PluginReals.h"
#include "language/values/pointers/ILanguageContext.h"
#include "language/values/pointers/PointerRecord.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "language/values/tests/CellTestHelpers.h"

namespace q7 {
namespace {

using test::Cell;
using Ref = vkit::VRefPtr<VQ7Pointer>;

Ref Variable(uint8_t scope, const char* name, sLONG index, uint32_t owner = 0) {
  uint8_t token[256];
  token[0] = uint8_t(std::strlen(name));
  std::memcpy(token + 1, name, token[0]);
  return vkit::AdoptRef(VQ7Pointer::CreateVariablePointerWithStackFrame(scope, token, index, -1, owner));
}

Ref Field(sWORD table, sWORD field, std::initializer_list<sWORD> path = {}) {
  uint8_t record[kLegacyPointerRecordSize];
  PointerRecordView{record}.SetField(table, field, sWORD(path.size()), path.begin());
  return vkit::AdoptRef(VQ7Pointer::CreateFromLegacy(record));
}

// Every field of a pointer as text, so that failures show what differs.
std::string Describe(const VQ7Pointer* p, bool withOwner = true) {
  if (!p) return "nil";
  std::string s;
  if (p->IsVariable()) {
    const uint8_t* n = p->GetTokenName();
    s = "var " + std::to_string(p->GetScope()) + " " + std::string(reinterpret_cast<const char*>(n + 1), n[0]) +
        " {" + std::to_string(p->GetIndex1()) + "}{" + std::to_string(p->GetIndex2()) + "}";
    if (withOwner) s += " owner " + std::to_string(p->GetOwner());
    return s;
  }
  s = "[" + std::to_string(p->GetTableNo()) + "]" + std::to_string(p->GetFieldNo());
  for (int i = 0; i < p->GetPathLength(); ++i) s += "'" + std::to_string(p->GetPathStep(i));
  return s;
}

champvar PointerCell(const Ref& p) {
  champvar cv = Cell(kCV_Pointer);
  SetPointerOfCell(cv, p.Get());
  return cv;
}

// Elements from..n of a pointer array hold the pointers given.
void ExpectPointers(const champvar& array, const std::vector<Ref>& pointers, sLONG from) {
  for (sLONG i = from; i < sLONG(pointers.size()); ++i) {
    champvar el;
    bool owned = false;
    ASSERT_EQ(GetArrayCVElem(array, i, -1, el, owned), 0);
    EXPECT_EQ(Describe(VQ7Pointer::FromCell(el)), Describe(pointers[size_t(i)].Get())) << i;
    if (owned) effcv(el);
  }
}

struct PointerCase {
  const char* fWhat;
  Ref fPointer;
};

std::vector<PointerCase> Cases() {
  return {{"process variable", Variable(kScopeProcess, "count", -1)},
          {"local array element", Variable(kScopeLocal, "lines", 3, 77)},
          {"interprocess element", Variable(kScopeInterprocess, "list", 2, 5)},
          {"field", Field(2, 3)},
          {"table", Field(5, 0)}};
}

TEST(PluginPointers, SingleCellsGoToRecordsAndBackInBothByteOrders) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.fWhat);
    champvar cv = PointerCell(c.fPointer);
    bool changed = false;
    ASSERT_EQ(ConvertVQ7PointerToPointeurrec(cv, true, &changed), 0);
    EXPECT_TRUE(changed);
    ASSERT_EQ(cv.fKind, kCV_LegacyPointer);
    ASSERT_EQ(GetHandleSize(cv.GetRecordBlock()), kLegacyPointerRecordSize);

    // The record crosses the byte buffer; the buffer form carries no owner.
    for (bool swap : {false, true}) {
      buffertemp out;
      InitBufTempForWrite(out, swap);
      ASSERT_EQ(AddChampVarToBuff(out, cv, nullptr), 0);
      char** bytes = nouvhandle(int(GetBuffLen(out)));
      std::memcpy(*bytes, GetBuffPtr(out), size_t(GetBuffLen(out)));
      KillBuff(out);
      buffertemp in;
      InitBufTempForRead(in, swap, bytes);
      champvar read = Cell(kCV_Undefined);
      ASSERT_EQ(GetChampVarFromBuff(in, read, nullptr), 0);
      effhandle(bytes);
      ASSERT_EQ(read.fKind, kCV_LegacyPointer);
      ASSERT_EQ(ConvertPointeurrecToVQ7Pointer(read, true, &changed), 0);
      ASSERT_EQ(read.fKind, kCV_Pointer);
      EXPECT_EQ(Describe(VQ7Pointer::FromCell(read), false), Describe(c.fPointer.Get(), false)) << "swap " << swap;
      effcv(read);
    }

    ASSERT_EQ(ConvertPointeurrecToVQ7Pointer(cv, true, &changed), 0);
    EXPECT_EQ(Describe(VQ7Pointer::FromCell(cv)), Describe(c.fPointer.Get()));
    effcv(cv);
  }
}

TEST(PluginPointers, ArraysKeepEachElementAndNilStaysNil) {
  champvar array = Cell(kCV_Undefined);
  ASSERT_EQ(NewArray(array, kCV_ArrayPointer, 0, 4), 0);
  std::vector<Ref> pointers = {Ref(), Variable(kScopeLocal, "a", 5, 9), Ref(), Field(2, 1, {4, 2}), Field(7, 0)};
  for (sLONG i = 1; i <= 4; ++i) {
    champvar p = PointerCell(pointers[size_t(i)]);
    ASSERT_EQ(SetArrayCVElem(array, i, -1, p, 0), 0);
    effcv(p);
  }
  // Without release the source array stays as it was (a shallow copy is converted).
  champvar copy = array;
  bool changed = false;
  ASSERT_EQ(ConvertVQ7PointerToPointeurrec(copy, false, &changed), 0);
  ASSERT_EQ(copy.fKind, kCV_ArrayLegacyPointer);
  EXPECT_NE(copy.GetBlock(), array.GetBlock());
  for (sLONG i = 0; i <= 4; ++i) {
    const char* record = *copy.GetBlock() + i * kLegacyPointerRecordSize;
    EXPECT_EQ(IsPointerNull(record), !pointers[size_t(i)]) << i;
  }
  ASSERT_EQ(ConvertPointeurrecToVQ7Pointer(copy, true, &changed), 0);
  ASSERT_EQ(copy.fKind, kCV_ArrayPointer);
  ExpectPointers(copy, pointers, 0);
  effcv(copy);

  // The kind adjustment converts element by element in both directions.
  champvar records = Cell(kCV_ArrayLegacyPointer);
  ASSERT_TRUE(copycv_adjustetype(array, records, false, false));
  ASSERT_EQ(records.GetCount(), 4);
  champvar back = Cell(kCV_ArrayPointer);
  ASSERT_TRUE(copycv_adjustetype(records, back, false, false));
  ExpectPointers(back, pointers, 1);
  effcv(records);
  effcv(back);

  // Rows of a two-dimensional array are converted each.
  champvar rows = Cell(kCV_Undefined);
  ASSERT_EQ(New2DArray(rows, kCV_ArrayPointer, 0), 0);
  ASSERT_EQ(SetArrayCVElem(rows, 0, -1, array, 0), 0);
  bool needs = false;
  TestConvertVQ7PointerToPointeurrec(rows, &needs);
  EXPECT_TRUE(needs);
  ASSERT_EQ(ConvertVQ7PointerToPointeurrec(rows, true, &changed), 0);
  champvar row;
  LoadRow(*rows.GetBlock(), row);
  EXPECT_EQ(row.fKind, kCV_ArrayLegacyPointer);
  ASSERT_EQ(ConvertPointeurrecToVQ7Pointer(rows, true, &changed), 0);
  LoadRow(*rows.GetBlock(), row);
  EXPECT_EQ(row.fKind, kCV_ArrayPointer);
  effcv(rows);
  effcv(array);
}

TEST(PluginPointers, KindAdjustmentAndCVToPointer) {
  Ref element = Variable(kScopeLocal, "lines", 3, 77);
  champvar pointer = PointerCell(element);
  champvar legacy = Cell(kCV_LegacyPointer);
  ASSERT_TRUE(copycv_adjustetype(pointer, legacy, false, false));
  ASSERT_NE(legacy.GetRecordBlock(), nullptr);

  Ref read;
  EXPECT_TRUE(CVToPointer(legacy, read));
  EXPECT_EQ(Describe(read.Get()), Describe(element.Get()));
  EXPECT_TRUE(CVToPointer(pointer, read));
  EXPECT_EQ(read.Get(), element.Get());
  EXPECT_FALSE(CVToPointer(test::LongCell(3), read));
  EXPECT_FALSE(read);

  champvar other = PointerCell(Field(1, 2));
  ASSERT_TRUE(copycv_adjustetype(legacy, other, false, false));
  EXPECT_EQ(Describe(VQ7Pointer::FromCell(other)), Describe(element.Get()));

  champvar built;
  ASSERT_TRUE(copycv_adjustetype_uninitialized(legacy, built, kCV_Pointer, 0, 0));
  EXPECT_EQ(Describe(VQ7Pointer::FromCell(built)), Describe(element.Get()));

  // A nil pointer frees the record; a null cell empties a pointer.
  champvar nil = Cell(kCV_Pointer);
  ASSERT_TRUE(copycv_adjustetype(nil, legacy, false, false));
  EXPECT_EQ(legacy.GetRecordBlock(), nullptr);
  EXPECT_TRUE(CVToPointer(legacy, read));
  EXPECT_FALSE(read);
  EXPECT_FALSE(copycv_adjustetype(test::LongCell(1), other, false, false));
  ASSERT_TRUE(copycv_adjustetype(Cell(kCV_Null), other, false, false));
  EXPECT_EQ(other.GetPointer(), nullptr);

  // A name longer than a record holds becomes the nil record.
  champvar longName = PointerCell(Variable(kScopeProcess, "a_variable_name_of_32_bytes_long", -1));
  bool changed = false;
  ASSERT_EQ(ConvertVQ7PointerToPointeurrec(longName, true, &changed), 0);
  ASSERT_NE(longName.GetRecordBlock(), nullptr);
  EXPECT_TRUE(IsPointerNull(*longName.GetRecordBlock()));
  effcv(longName);
  for (champvar* c : {&pointer, &legacy, &other, &built}) effcv(*c);
}

TEST(PluginReals, RealArraysRoundTripThroughTheTenByteForm) {
  const Real values[] = {0.0, -0.0, std::numeric_limits<Real>::infinity(), -std::numeric_limits<Real>::infinity(),
                         std::numeric_limits<Real>::min(), std::numeric_limits<Real>::quiet_NaN(), 1.5};
  const sLONG n = sLONG(std::size(values));
  char** block = nouvhandle(int(n * 8));
  for (sLONG i = 0; i < n; ++i) StorePacked(*block + i * 8, values[i]);

  char** extended = block;
  ASSERT_EQ(ConvertArray8To10(extended), 0);
  ASSERT_NE(extended, block);
  ASSERT_EQ(GetHandleSize(extended), n * kExtended80Size);
  for (sLONG i = 0; i < n; ++i) {
    uint8_t expected[kExtended80Size];
    Convert8To10(values[i], expected);
    EXPECT_EQ(std::memcmp(*extended + i * kExtended80Size, expected, kExtended80Size), 0) << i;
  }
  char** back = extended;
  ASSERT_EQ(ConvertArray10To8(back), 0);
  ASSERT_EQ(GetHandleSize(back), n * 8);
  for (sLONG i = 0; i < n; ++i) {
    Real r = LoadPacked<Real>(*back + i * 8);
    if (std::isnan(values[i])) EXPECT_TRUE(std::isnan(r));
    else EXPECT_EQ(std::memcmp(&r, &values[i], 8), 0) << i;
  }
  char** none = nullptr;
  EXPECT_EQ(ConvertArray8To10(none), 0);
  EXPECT_EQ(none, nullptr);
  effhandle(block);
  effhandle(extended);
  effhandle(back);
}

TEST(PluginReals, TwoDimensionalRealArraysConvertEveryRow) {
  champvar rows = Cell(kCV_Undefined);
  ASSERT_EQ(New2DArray(rows, kCV_ArrayReal, 0), 0);
  champvar row0;
  LoadRow(*rows.GetBlock(), row0);
  ASSERT_EQ(InsertArrayElems(row0, 1, 2), 0);
  StoreRow(*rows.GetBlock(), row0);
  ASSERT_EQ(InsertArrayElems(rows, 1, 2), 0);
  for (sLONG r = 0; r <= 2; ++r) {
    champvar value = test::RealCell(Real(r) + 0.25);
    ASSERT_EQ(SetArrayCVElem(rows, r, 1, value, 0), 0);
  }
  char** original = rows.GetBlock();
  char** converted = original;
  ASSERT_EQ(ConvertArray2D8To10(converted), 0);
  ASSERT_NE(converted, original);
  for (sLONG r = 0; r <= 2; ++r) {
    champvar row;
    LoadRow(*converted + r * kArrayRecordSize, row);
    ASSERT_EQ(GetHandleSize(row.GetBlock()), 3 * kExtended80Size);
    EXPECT_EQ(Convert10To8(reinterpret_cast<uint8_t*>(*row.GetBlock()) + kExtended80Size), Real(r) + 0.25);
  }
  char** back = converted;
  ASSERT_EQ(ConvertArray2D10To8(back), 0);
  for (sLONG r = 0; r <= 2; ++r) {
    champvar row;
    LoadRow(*converted + r * kArrayRecordSize, row);
    effhandle(row.GetBlock());
    LoadRow(*back + r * kArrayRecordSize, row);
    EXPECT_EQ(LoadPacked<Real>(*row.GetBlock() + 8), Real(r) + 0.25);
    effhandle(row.GetBlock());
  }
  effhandle(converted);
  effhandle(back);

  // Rows of another kind are left alone.
  champvar texts = Cell(kCV_Undefined);
  ASSERT_EQ(New2DArray(texts, kCV_ArrayText, 0), 0);
  char** same = texts.GetBlock();
  EXPECT_EQ(ConvertArray2D8To10(same), 0);
  EXPECT_EQ(same, texts.GetBlock());
  effcv(texts);
  effcv(rows);
}

}  // namespace
}  // namespace q7
