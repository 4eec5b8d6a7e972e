#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "ArgumentsTestSupport.h"
#include "data/tests/TestStructure.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArrayArguments.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/interpreter/IInterpreterServices.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "language/values/runtime/MacHandles.h"
#include "platform/bedrock/json/VJSONValue.h"

namespace q7::test {
namespace {

// Fields of the current record: table 1 has "Name" (text) and "Count" (number).
class RecordServices : public IInterpreterServices {
 public:
  champvar fName = Text("Ann");
  champvar fCount = Long(3);
  ~RecordServices() override {
    effcv(fName);
    effcv(fCount);
  }
  champvar* _Field(sWORD table, sWORD field) {
    if (table != 1) return nullptr;
    return field == 1 ? &fName : field == 2 ? &fCount : nullptr;
  }
  bool ReadField(VDBLanguageContext*, sWORD table, sWORD field, champvar& out) override {
    champvar* f = _Field(table, field);
    return f && copycv(*f, out);
  }
  int WriteField(VDBLanguageContext*, sWORD table, sWORD field, champvar& value) override {
    champvar* f = _Field(table, field);
    if (!f) {
      effcv(value);
      return -2;
    }
    return DataSourceSetValue(*f, value, false, kAssignHandOver | kAssignConvert);
  }
};

class ScalarArguments : public ArgumentTest {
 protected:
  ScalarArguments() {
    vkit::DBQ7StructureDef def;
    def.fTables = {TestTableDef("People", {{"Name"}, {"Count"}})};
    fStructure = std::make_unique<TestStructure>(def);
    fPrevious = SetInterpreterServices(&fRecords);
    fFrame.fTable = 1;
  }
  ~ScalarArguments() override {
    SetInterpreterServices(fPrevious);
    ClearApplicationTables();
  }
  RecordServices fRecords;
  IInterpreterServices* fPrevious = nullptr;
  std::unique_ptr<TestStructure> fStructure;
};

TEST_F(ScalarArguments, ReadersConvertValuesAndReportWhatDoesNotConvert) {
  Call call(&fFrame);
  call.Value(Text("abc")).Value(Long(40000)).Value(Long(-32768)).Value(RealCell(2.75)).Operand(FieldToken(0, 1));
  EXPECT_EQ(GetLongParam(call.Get(), 1), 0);
  EXPECT_EQ(TakeError(), 7);
  EXPECT_EQ(GetShortParam(call.Get(), 2), 0);
  EXPECT_EQ(TakeError(), 53);
  EXPECT_EQ(GetShortParam(call.Get(), 3), -32768);
  EXPECT_EQ(GetRealParam(call.Get(), 2), 40000.0);  // a number converts through the source
  EXPECT_EQ(GetLongParam(call.Get(), 4), 3);        // rounds
  EXPECT_EQ(TakeError(), 0);
  // A field holding text read as a number: the data source refuses, error 7.
  EXPECT_EQ(GetLongParam(call.Get(), 5), 0);
  EXPECT_EQ(TakeError(), 7);
  vkit::VString s;
  EXPECT_TRUE(GetStringParam(call.Get(), 5, s));
  EXPECT_EQ(s, vkit::VString("Ann"));
  EXPECT_FALSE(GetStringParam(call.Get(), 2, s));
  EXPECT_EQ(TakeError(), 8);
  EXPECT_EQ(GetRealParam(call.Get(), 1), 0.0);
  EXPECT_EQ(TakeError(), 7);
  // Past the arguments: the empty value, silently.
  EXPECT_EQ(GetLongParam(call.Get(), 9), 0);
  EXPECT_FALSE(GetStringParam(call.Get(), 0, s));
  EXPECT_EQ(TakeError(), 0);
}

TEST_F(ScalarArguments, OptionalReadersTellWhetherTheArgumentWasTaken) {
  Call call(&fFrame);
  call.Value(Text("abc")).Value(Long(7)).Value(Bool(true));
  bool b = false;
  EXPECT_TRUE(GetBoolOptParam(call.Get(), 1, b));
  EXPECT_FALSE(b);  // a text is taken without changing the output
  EXPECT_TRUE(GetBoolOptParam(call.Get(), 3, b));
  EXPECT_TRUE(b);
  sWORD w = 99;
  EXPECT_FALSE(GetShortOptParam(call.Get(), 1, w));
  EXPECT_TRUE(GetShortOptParam(call.Get(), 2, w));
  EXPECT_EQ(w, 7);
  sLONG l = 99;
  EXPECT_FALSE(GetLongOptParam(call.Get(), 1, l));
  EXPECT_EQ(l, 99);
  EXPECT_FALSE(GetLongOptParam(call.Get(), 4, l));
  vkit::VString s("keep");
  EXPECT_FALSE(GetStringOptParam(call.Get(), 2, s));
  EXPECT_EQ(s, vkit::VString("keep"));
  EXPECT_EQ(TakeError(), 0);
  EXPECT_EQ(GetParamKind(call.Get(), 0), kCV_Undefined);
  EXPECT_EQ(GetParamKind(call.Get(), 4), kCV_Undefined);
  EXPECT_EQ(GetParamKind(call.Get(), 2), kCV_Long);
}

TEST_F(ScalarArguments, OperandsReadWhatTheyDesignate) {
  SetProcessVariable("count", Long(12));
  champvar array;
  NewLongArray(array, 3);
  champvar two = Long(22);
  SetArrayCVElem(array, 2, -1, two, 0);
  SetProcessVariable("list", array);
  Call call(&fFrame);
  call.Operand(VariableToken(kScopeProcess, "count"))
      .Operand(VariableToken(kScopeProcess, "list", 2))
      .Operand(ParameterToken(1))
      .Operand(FieldToken(1, 2))
      .Operand(VariableToken(kScopeProcess, "list", 9))
      .Operand(FieldToken(1, 7));
  EXPECT_EQ(GetLongParam(call.Get(), 1), 12);
  EXPECT_EQ(GetLongParam(call.Get(), 2), 22);
  EXPECT_EQ(GetLongParam(call.Get(), 3), 5);
  EXPECT_EQ(GetLongParam(call.Get(), 4), 3);
  EXPECT_EQ(GetParamKind(call.Get(), 1), kCV_Long);
  EXPECT_EQ(TakeError(), 0);
  EXPECT_EQ(GetLongParam(call.Get(), 5), 0);  // element 9 of 3
  EXPECT_EQ(TakeError(), 53);
  EXPECT_EQ(GetParamKind(call.Get(), 6), kCV_Undefined);  // no field 7: no source
  EXPECT_EQ(GetLongParam(call.Get(), 6), 0);
  EXPECT_EQ(TakeError(), 0);
}

TEST_F(ScalarArguments, WritersAssignWhatOperandsDesignate) {
  champvar array;
  NewLongArray(array, 3);
  SetProcessVariable("list", array);
  Call call(&fFrame);
  call.Value(Long(1))
      .Operand(VariableToken(kScopeProcess, "total"))
      .Operand(VariableToken(kScopeProcess, "list", 3))
      .Operand(ParameterToken(2))
      .Operand(FieldToken(0, 1))
      .Value(Long(4), true)
      .Operand(VariableToken(kScopeProcess, "list", 4));
  EXPECT_FALSE(SetLongParam(call.Get(), 1, 8));  // a literal designates nothing
  EXPECT_EQ(TakeError(), 45);
  EXPECT_TRUE(SetLongParam(call.Get(), 2, 8));
  EXPECT_EQ(ProcessVariable("total")->GetLong(), 8);
  EXPECT_TRUE(SetRealParam(call.Get(), 3, 31.0));  // converts into the element kind
  EXPECT_EQ(GetLongFromArray(*ProcessVariable("list"), 3), 31);
  EXPECT_FALSE(SetStringParam(call.Get(), 3, "32"));  // a text never reads as a number
  EXPECT_EQ(TakeError(), 8);
  EXPECT_TRUE(SetRealParam(call.Get(), 4, 1.5));
  EXPECT_EQ(fParams[2].GetKind(), kCV_Real);
  EXPECT_TRUE(SetStringParam(call.Get(), 5, "Bea"));
  EXPECT_EQ(TextOf(fRecords.fName), "Bea");
  EXPECT_EQ(TakeError(), 0);
  // The writable mark: the first write takes the cell, which is written in place.
  EXPECT_TRUE(SetLongParam(call.Get(), 6, 40));
  EXPECT_EQ(call->GetArgumentMark(5), kArgumentValue);
  EXPECT_EQ(call.Cell(1).GetLong(), 40);
  EXPECT_FALSE(SetLongParam(call.Get(), 6, 41));  // now a plain value again
  EXPECT_EQ(TakeError(), 45);
  EXPECT_FALSE(SetLongParam(call.Get(), 7, 1));  // element 4 of 3
  EXPECT_EQ(TakeError(), 53);
  EXPECT_FALSE(SetBoolParam(call.Get(), 3, true));  // a Boolean into an integer element
  EXPECT_EQ(TakeError(), 55);
  EXPECT_FALSE(SetLongParam(call.Get(), 8, 1));  // past the arguments
  EXPECT_EQ(TakeError(), 45);
  EXPECT_FALSE(SetLongParam(call.Get(), 0, 1));
  EXPECT_EQ(TakeError(), 45);
}

TEST_F(ScalarArguments, ArrayWriterResizesAndFills) {
  Call call(&fFrame);
  call.Operand(VariableToken(kScopeProcess, "ids")).Value(Long(0));
  EXPECT_TRUE(SetParam_ArrayLong(call.Get(), 1, {4, 5, 6}));
  const champvar* ids = ProcessVariable("ids");
  ASSERT_NE(ids, nullptr);
  EXPECT_EQ(ids->GetKind(), kCV_ArrayLong);
  EXPECT_EQ(ids->GetCount(), 3);
  EXPECT_EQ(GetLongFromArray(*ids, 3), 6);
  EXPECT_TRUE(SetParam_ArrayLong(call.Get(), 1, {9}));
  EXPECT_EQ(ProcessVariable("ids")->GetCount(), 1);
  EXPECT_FALSE(SetParam_ArrayLong(call.Get(), 2, {1}));
  EXPECT_EQ(TakeError(), 45);
}

TEST_F(ScalarArguments, ResultsAreStoredDirectlyOrConverted) {
  {
    Call call(&fFrame);
    returnLong(call.Get(), 1);
    returnLong(call.Get(), 2);
    EXPECT_EQ(call.Result().GetKind(), kCV_Long);
    EXPECT_EQ(call.Result().GetLong(), 2);
  }
  {
    Call call(&fFrame);
    call.Result() = RealCell(0);
    returnLong(call.Get(), 3);
    EXPECT_EQ(call.Result().GetKind(), kCV_Real);
    EXPECT_EQ(call.Result().GetReal(), 3.0);
  }
  {
    Call call(&fFrame);
    champvar& r = call.Result();
    r.fKind = kCV_StrFix;
    r.SetFixLength(10);
    r.FixPString()[0] = 0;
    const char* twenty = "\x14" "abcdefghijklmnopqrst";
    returnMacPString(call.Get(), reinterpret_cast<const uint8_t*>(twenty));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.FixPString() + 1), r.FixPString()[0]), "abcdefghij");
  }
  {
    Call call(&fFrame);
    call.Result() = Long(1);
    returnString(call.Get(), "x");  // a text does not convert into an integer result
    EXPECT_EQ(TakeError(), 8);
  }
}

TEST_F(ScalarArguments, EverySetterGivesItsKindToAnUndefinedResult) {
  VDBQ7TableProxy* table = GetCritHandle(1);
  struct Case {
    uint8_t kind;
    std::function<void(runtimeq7Link*)> set;
  };
  const Case cases[] = {
      {kCV_Long, [](runtimeq7Link* l) { returnLong(l, 1); }},
      {kCV_Real, [](runtimeq7Link* l) { returnReal(l, 1.5); }},
      {kCV_Unicode, [](runtimeq7Link* l) { returnString(l, "a"); }},
      {kCV_Unicode, [](runtimeq7Link* l) { returnMacPString(l, reinterpret_cast<const uint8_t*>("\x01z")); }},
      {kCV_Boolean, [](runtimeq7Link* l) { returnBool(l, true); }},
      {kCV_Date, [](runtimeq7Link* l) { returnDate(l, datum{1, 2, 2020}); }},
      {kCV_Time, [](runtimeq7Link* l) { returnTime(l, 60); }},
      {kCV_Object, [](runtimeq7Link* l) { returnJSONObject(l, vkit::AdoptRef(new vkit::VJSONObject).Get()); }},
      {kCV_Collection, [](runtimeq7Link* l) { returnJSONArray(l, vkit::AdoptRef(new vkit::VJSONArray).Get()); }},
      {kCV_Unicode, [](runtimeq7Link* l) { returnJSONValue(l, vkit::VJSONValue("t"), kCV_Text); }},
      {kCV_Real, [](runtimeq7Link* l) { returnJSONValue(l, vkit::VJSONValue(Real(2)), kCV_Real); }},
      {kCV_Text, [](runtimeq7Link* l) { returnMacTextHandle(l, nullptr, true); }},
      {kCV_Pointer, [&](runtimeq7Link* l) { returnTablePointer(l, table); }},
      {kCV_Pointer, [&](runtimeq7Link* l) { returnFieldPointer(l, table, 2); }},
  };
  for (const Case& c : cases) {
    Call call(&fFrame);
    c.set(call.Get());
    EXPECT_EQ(call.Result().GetKind(), c.kind) << int(c.kind);
    EXPECT_EQ(TakeError(), 0);
  }
  Call call(&fFrame);
  returnFieldPointer(call.Get(), table, 2);
  const VQ7Pointer* p = VQ7Pointer::FromCell(call.Result());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetFieldNo(), 2);
}

TEST_F(ScalarArguments, ObjectsAndCollectionsMustBeOfTheirKind) {
  auto object = vkit::AdoptRef(new vkit::VJSONObject);
  champvar cell;
  cell.fKind = kCV_Object;
  cell.fFlag = 0;
  object->Retain();
  cell.SetObject(object.Get());
  Call call(&fFrame);
  call.Value(Long(1)).Value(cell);
  EXPECT_EQ(RetainJSONObjectParam(call.Get(), 1), nullptr);
  EXPECT_EQ(TakeError(), 54);
  EXPECT_EQ(RetainJSONObjectParam(call.Get(), 5), nullptr);
  EXPECT_EQ(TakeError(), 0);
  vkit::VRefPtr<vkit::VJSONObject> got = vkit::AdoptRef(RetainJSONObjectParam(call.Get(), 2));
  EXPECT_EQ(got.Get(), object.Get());
  EXPECT_EQ(RetainJSONArrayParam(call.Get(), 2), nullptr);
  EXPECT_EQ(TakeError(), 54);
}

TEST_F(ScalarArguments, DataSourceErrorsBecomeTheirLanguageErrors) {
  struct Case {
    int error;
    uint8_t kind;
    sWORD number;
  };
  const Case cases[] = {
      {-1, kCV_Long, 48},          {-2, kCV_Unicode, 8},       {-2, kCV_StrFix, 8},  {-2, kCV_Short, 7},
      {-2, kCV_Picture, 64},       {-2, kCV_Date, 32},         {-2, kCV_Boolean, 55}, {-2, kCV_ArrayLong, 73},
      {-2, kCV_ArrayPointer, 72},  {-2, kCV_ArrayText, 52},    {-2, kCV_Object, 54}, {-5, kCV_Long, 59},
      {-6, kCV_Long, 45},          {-7, kCV_Long, 53},         {-3, kCV_Long, -108}, {-9, kCV_Long, -108},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ReportDataSourceError(&fFrame, c.error, c.kind));
    EXPECT_EQ(TakeError(), c.number) << c.error << " " << int(c.kind);
  }
  EXPECT_TRUE(ReportDataSourceError(&fFrame, 0, kCV_Long));
  EXPECT_EQ(TakeError(), 0);
}

TEST_F(ScalarArguments, BlobsAndPointersTravelThroughTheirArguments) {
  Call call(&fFrame);
  call.Operand(VariableToken(kScopeProcess, "data")).Operand(VariableToken(kScopeProcess, "target"));
  EXPECT_TRUE(SetBlobParam(call.Get(), 1, "abc", 3));
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(GetBlobParam(call.Get(), 1, bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc");
  char** copy = GetBlobParam(call.Get(), 1);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(GetHandleSize(copy), 3);
  effhandle(&copy);
  uint8_t name[32];
  VStringToTokenName("data", name);
  auto pointer = vkit::AdoptRef(VQ7Pointer::CreateVariablePointer(kScopeProcess, name, -1, -1, &fContext));
  EXPECT_TRUE(SetPointerParam(call.Get(), 2, pointer.Get()));
  vkit::VRefPtr<VQ7Pointer> read;
  GetPointerParam(call.Get(), 2, read);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->IsVariable());
  // Through the pointer, the BLOB again.
  vkit::VRefPtr<VDataSource> target = vkit::AdoptRef(CreateDataSourceFromPointerParam(call.Get(), 2));
  ASSERT_TRUE(target);
  EXPECT_EQ(target->GetValueKind(), kCV_Blob);
  EXPECT_EQ(GetLongParam(call.Get(), 1), 0);
  EXPECT_EQ(TakeError(), 7);
}

TEST_F(ScalarArguments, JSONValuesOfCellsAndVariables) {
  champvar object;
  object.fKind = kCV_Object;
  object.fFlag = 0;
  object.SetObject(new vkit::VJSONObject);
  SetProcessVariable("o", object);
  champvar date;
  BuildEmptyCV(kCV_Date, 0, date);
  date.SetDate(datum{2, 3, 2021});
  Call call(&fFrame);
  call.Value(Text("t")).Operand(VariableToken(kScopeProcess, "o")).Value(date);
  vkit::VJSONValue json;
  GetParamJSONValue(call.Get(), 1, json);
  EXPECT_TRUE(json.IsString());
  GetParamJSONValue(call.Get(), 2, json);
  EXPECT_TRUE(json.IsObject());
  EXPECT_EQ(json.GetObject(), ProcessVariable("o")->GetObject());  // shared, not copied
  GetParamJSONValue(call.Get(), 3, json);
  EXPECT_TRUE(json.IsString());
  EXPECT_EQ(TakeError(), 0);
  // A JSON text into a text result; a number into an integer result converts.
  Call result(&fFrame);
  result.Result() = Long(0);
  returnJSONValue(result.Get(), vkit::VJSONValue(Real(4)), kCV_Long);
  EXPECT_EQ(result.Result().GetKind(), kCV_Long);
  EXPECT_EQ(result.Result().GetLong(), 4);
}

TEST_F(ScalarArguments, VariablesResolveInTheContextAsked) {
  VDBLanguageContext other(fRoot.Get());
  uint8_t name[32];
  VStringToTokenName("shared", name);
  champvar mine = Long(1), theirs = Long(2);
  fContext.SetVariable(kScopeProcess, name, 0, mine, kAssignHandOver);
  other.SetVariable(kScopeProcess, name, 0, theirs, kAssignHandOver);
  champoper_runtime owned = VariableToken(kScopeProcess, "shared");
  StorePacked<uint32_t>(owned.fBytes + 40, fContext.GetContextID());
  champoper_runtime unknown = owned;
  StorePacked<uint32_t>(unknown.fBytes + 40, 0x7FFFFFF0);
  Call call(&fFrame);
  call.Operand(VariableToken(kScopeProcess, "shared")).Operand(owned).Operand(unknown).Value(Long(3));
  sLONG v = 0;
  // Without owner: the variable of the context asked.
  vkit::VRefPtr<VDataSource> s1 = vkit::AdoptRef(CreateVariableDataSource(call.Get(), 1, &other));
  ASSERT_TRUE(s1);
  EXPECT_EQ(s1->GetLong(v), 0);
  EXPECT_EQ(v, 2);
  // With the owner's identifier: the owner's variable, reached from the other context.
  vkit::VRefPtr<VDataSource> s2 = vkit::AdoptRef(CreateVariableDataSource(call.Get(), 2, &other));
  ASSERT_TRUE(s2);
  EXPECT_EQ(s2->GetLong(v), 0);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(CreateVariableDataSource(call.Get(), 3, &other), nullptr);  // no such owner
  EXPECT_EQ(CreateVariableDataSource(call.Get(), 4, &other), nullptr);  // no variable token
}

TEST_F(ScalarArguments, ArrayAndBlobArgumentsChangeInPlace) {
  SetProcessVariable("note", Text("x"));
  Call call(&fFrame);
  call.Operand(VariableToken(kScopeProcess, "names")).Operand(VariableToken(kScopeProcess, "note")).Value(Long(1));
  champvar* names = GetArrayArgumentStorage(call.Get(), 1);
  ASSERT_NE(names, nullptr);  // created for the command
  EXPECT_TRUE(ResizeArrayForKindAndReport(*names, call.Get(), 4, kCV_Text, 0, true));
  EXPECT_EQ(ProcessVariable("names")->GetKind(), kCV_ArrayUnicode);
  EXPECT_EQ(ProcessVariable("names")->GetCount(), 4);
  EXPECT_FALSE(ResizeArrayForKindAndReport(*names, call.Get(), -1, kCV_Text, 0, true));
  EXPECT_EQ(TakeError(), 59);
  EXPECT_TRUE(CompatibleKindAndReport(call.Get(), *names, kCV_Unicode));
  EXPECT_FALSE(CompatibleKindAndReport(call.Get(), *names, kCV_Long));
  EXPECT_EQ(TakeError(), 73);
  EXPECT_EQ(GetArrayArgumentStorage(call.Get(), 3), nullptr);
  // A text variable is no BLOB; cleared, it becomes an empty one.
  EXPECT_FALSE(IsValidBlobAndReport(call.Get(), 2, false));
  EXPECT_EQ(TakeError(), 54);
  EXPECT_TRUE(IsValidBlobAndReport(call.Get(), 2, true));
  EXPECT_EQ(ProcessVariable("note")->GetKind(), kCV_Blob);
  EXPECT_FALSE(IsValidBlobAndReport(call.Get(), 3, true));
  EXPECT_EQ(TakeError(), 45);
}

}  // namespace
}  // namespace q7::test
