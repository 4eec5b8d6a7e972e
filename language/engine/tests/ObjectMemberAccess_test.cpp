#include <gtest/gtest.h>

#include "language/engine/commands/ObjectMemberAccess.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/forms/JSONValues.h"
#include "platform/bedrock/errors/VErrorContext.h"

using namespace q7;

namespace {

using vkit::VJSONArray;
using vkit::VJSONObject;
using vkit::VJSONValue;
using vkit::VString;

// A value cell owned for the length of a test.
class Cell {
 public:
  Cell() { BuildEmptyCV(kCV_Undefined, 0, fCV); }
  explicit Cell(sLONG n) {
    BuildEmptyCV(kCV_Long, 0, fCV);
    fCV.SetLong(n);
  }
  explicit Cell(Real r) {
    BuildEmptyCV(kCV_Real, 0, fCV);
    fCV.SetReal(r);
  }
  explicit Cell(const char* text) {
    BuildEmptyCV(kCV_Unicode, 0, fCV);
    vkit::VInlineString s = fCV.GetInline();
    s.FromString(VString(text));
    fCV.SetInline(s);
  }
  // Holds one more reference to the object (none: the null object).
  explicit Cell(VJSONObject* object) {
    BuildEmptyCV(kCV_Object, 0, fCV);
    if (object) object->Retain();
    fCV.SetObject(object);
  }
  explicit Cell(VJSONArray* array) {
    BuildEmptyCV(kCV_Collection, 0, fCV);
    if (array) array->Retain();
    fCV.SetCollection(array);
  }
  // A value with no JSON form.
  static Cell Blob() {
    Cell c;
    BuildEmptyCV(kCV_Blob, 0, c.fCV);
    return c;
  }
  Cell(Cell&& other) noexcept : fCV(other.fCV) { BuildEmptyCV(kCV_Undefined, 0, other.fCV); }
  Cell(const Cell&) = delete;
  Cell& operator=(const Cell&) = delete;
  ~Cell() { effcv(fCV); }

  champvar& operator*() { return fCV; }
  uint8_t Kind() const { return fCV.GetKind(); }
  // The value in JSON form.
  std::u16string Json() const {
    VJSONValue value;
    VString s;
    if (CVToVJSONValue(fCV, value, true) == 0) value.Stringify(s);
    return s.Std();
  }

 private:
  champvar fCV;
};

vkit::VRefPtr<VJSONObject> NewObject(std::initializer_list<std::pair<const char*, VJSONValue>> properties) {
  auto o = vkit::AdoptRef(new VJSONObject);
  for (auto& [name, value] : properties) o->SetProperty(VString(name), value);
  return o;
}

vkit::VRefPtr<VJSONArray> NewCollection(std::initializer_list<VJSONValue> values) {
  auto a = vkit::AdoptRef(new VJSONArray);
  for (auto& v : values) a->Push(v);
  return a;
}

class ObjectMemberAccess : public ::testing::Test {
 protected:
  // The language error number raised since the test began, 0 for none.
  sWORD RaisedError() const {
    vkit::VError e = fErrors.GetLastError();
    return e == vkit::VE_OK ? 0 : GetErrorQ7Number(e);
  }
  void ClearErrors() {
    fErrors.Flush();
    fContext.SetError(0);
  }

  vkit::StErrorContextInstaller fErrors{false, true};
  vkit::VRefPtr<VDBLanguageRoot> fRoot = vkit::AdoptRef(new VDBLanguageRoot(true));
  VDBLanguageContext fContext{fRoot.Get()};
};

TEST_F(ObjectMemberAccess, ReadsOfObjectsAndCollections) {
  auto object = NewObject({{"a", VJSONValue(sLONG(1))}, {"b", VJSONValue("x")}});
  auto empty = NewObject({});
  auto collection = NewCollection({VJSONValue(sLONG(10)), VJSONValue("two"), VJSONValue(vkit::JSON_null)});

  struct Case {
    const char* name;
    Cell target;
    Cell key;
    bool stop;
    sWORD error;
    uint8_t kind;
    const char16_t* json;  // the result in JSON form, when it has one
  };
  Case cases[] = {
      {"property by name", Cell(object.Get()), Cell("a"), false, 0, kCV_Real, u"1"},
      {"missing name", Cell(object.Get()), Cell("zz"), false, 0, kCV_Undefined, nullptr},
      {"property by position", Cell(object.Get()), Cell(sLONG(1)), false, 0, kCV_Unicode, u"\"x\""},
      {"position past the end", Cell(object.Get()), Cell(sLONG(2)), false, kErrObjectMemberByNumber, kCV_Undefined,
       nullptr},
      {"position 0 of an empty object", Cell(empty.Get()), Cell(sLONG(0)), false, kErrObjectMemberByNumber,
       kCV_Undefined, nullptr},
      {"negative position", Cell(object.Get()), Cell(sLONG(-1)), false, kErrObjectMemberByNumber, kCV_Undefined,
       nullptr},
      {"null object", Cell(static_cast<VJSONObject*>(nullptr)), Cell("a"), true, 0, kCV_Undefined, nullptr},
      {"object, key of another kind", Cell(object.Get()), Cell(1.0), true, 0, kCV_Undefined, nullptr},
      {"element", Cell(collection.Get()), Cell(sLONG(1)), false, 0, kCV_Unicode, u"\"two\""},
      {"null element", Cell(collection.Get()), Cell(sLONG(2)), false, 0, kCV_Null, u"null"},
      {"length", Cell(collection.Get()), Cell("length"), false, 0, kCV_Long, u"3"},
      {"Length", Cell(collection.Get()), Cell("Length"), false, kErrCollectionKey, kCV_Undefined, nullptr},
      {"negative index", Cell(collection.Get()), Cell(sLONG(-1)), false, kErrNegativeIndex, kCV_Undefined, nullptr},
      {"index at the end", Cell(collection.Get()), Cell(sLONG(3)), false, kErrIndexPastEnd, kCV_Undefined, nullptr},
      {"null collection", Cell(static_cast<VJSONArray*>(nullptr)), Cell(sLONG(0)), false, kErrNullCollection,
       kCV_Undefined, nullptr},
      {"collection, key of another kind", Cell(collection.Get()), Cell(1.0), true, 0, kCV_Undefined, nullptr},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearErrors();
    Cell result;
    EXPECT_EQ(do_ObGet(&fContext, *c.target, *c.key, *result), c.stop);
    EXPECT_EQ(RaisedError(), c.error);
    EXPECT_EQ(fContext.GetError(), c.error);
    EXPECT_EQ(result.Kind(), c.kind);
    if (c.json) {
      EXPECT_EQ(result.Json(), c.json);
    }
  }
}

TEST_F(ObjectMemberAccess, ReadsOfOtherKindsLeaveTheResultAlone) {
  Cell target(sLONG(4)), key("a"), result(sLONG(7));
  EXPECT_FALSE(do_ObGet(&fContext, *target, *key, *result));
  EXPECT_EQ(result.Json(), u"7");
  EXPECT_EQ(RaisedError(), 0);
}

TEST_F(ObjectMemberAccess, ErrorsStopOnlyAnAbortingProcess) {
  auto collection = NewCollection({});
  Cell target(collection.Get()), key(sLONG(0)), result;
  EXPECT_FALSE(do_ObGet(&fContext, *target, *key, *result));
  fContext.Abort(false);
  Cell again;
  EXPECT_TRUE(do_ObGet(&fContext, *target, *key, *again));
  EXPECT_TRUE(do_ObSet(&fContext, *target, Cell("x").operator*(), *Cell(sLONG(1))));
}

TEST_F(ObjectMemberAccess, WritesIntoObjects) {
  auto object = NewObject({{"a", VJSONValue(sLONG(1))}});
  struct Case {
    const char* name;
    Cell key;
    Cell value;
    bool stop;
    sWORD error;
    const char* json;  // the object afterwards
  };
  Case cases[] = {
      {"new property", Cell("b"), Cell("x"), false, 0, R"({"a":1,"b":"x"})"},
      {"replaced property", Cell("a"), Cell(sLONG(5)), false, 0, R"({"a":5,"b":"x"})"},
      {"undefined value", Cell("a"), Cell(), false, 0, R"({"a":5,"b":"x"})"},
      {"by number", Cell(sLONG(0)), Cell(sLONG(2)), false, kErrObjectMemberByNumber, R"({"a":5,"b":"x"})"},
      {"key of another kind", Cell(1.0), Cell(sLONG(2)), true, 0, R"({"a":5,"b":"x"})"},
      {"value with no JSON form", Cell("c"), Cell::Blob(), false, kErrValueNotJSON, R"({"a":5,"b":"x"})"},
  };
  Cell target(object.Get());
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearErrors();
    EXPECT_EQ(do_ObSet(&fContext, *target, *c.key, *c.value), c.stop);
    EXPECT_EQ(RaisedError(), c.error);
    VString json;
    VJSONValue(object.Get()).Stringify(json);
    EXPECT_EQ(json.Std(), VString(c.json).Std());
  }

  ClearErrors();
  Cell nullObject(static_cast<VJSONObject*>(nullptr));
  EXPECT_FALSE(do_ObSet(&fContext, *nullObject, *Cell("a"), *Cell(sLONG(1))));
  EXPECT_TRUE(do_ObSet(&fContext, *Cell(sLONG(3)), *Cell("a"), *Cell(sLONG(1))));
  EXPECT_EQ(RaisedError(), 0);
}

TEST_F(ObjectMemberAccess, WritesIntoCollections) {
  struct Case {
    const char* name;
    Cell key;
    Cell value;
    sWORD error;
    const char* json;  // the collection [1,2] afterwards
  };
  Case cases[] = {
      {"replaced element", Cell(sLONG(1)), Cell("b"), 0, R"([1,"b"])"},
      {"grown with nulls", Cell(sLONG(5)), Cell("z"), 0, R"([1,2,null,null,null,"z"])"},
      {"undefined stored as null", Cell(sLONG(0)), Cell(), 0, R"([null,2])"},
      {"negative index", Cell(sLONG(-1)), Cell(sLONG(9)), kErrNegativeIndex, "[1,2]"},
      {"text key", Cell("length"), Cell(sLONG(9)), kErrCollectionKey, "[1,2]"},
      {"real key", Cell(1.0), Cell(sLONG(9)), kErrCollectionKey, "[1,2]"},
      {"absurd index", Cell(sLONG(0x7FFFFFFF)), Cell(sLONG(9)), -108, "[1,2]"},
      {"value with no JSON form", Cell(sLONG(0)), Cell::Blob(), kErrValueNotJSON, "[1,2]"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearErrors();
    auto collection = NewCollection({VJSONValue(sLONG(1)), VJSONValue(sLONG(2))});
    Cell target(collection.Get());
    EXPECT_FALSE(do_ObSet(&fContext, *target, *c.key, *c.value));
    EXPECT_EQ(RaisedError(), c.error);
    VString json;
    VJSONValue(collection.Get()).Stringify(json);
    EXPECT_EQ(json.Std(), VString(c.json).Std());
  }

  ClearErrors();
  Cell nullCollection(static_cast<VJSONArray*>(nullptr));
  EXPECT_FALSE(do_ObSet(&fContext, *nullCollection, *Cell(sLONG(0)), *Cell(sLONG(1))));
  EXPECT_EQ(RaisedError(), kErrNullCollection);
}

TEST_F(ObjectMemberAccess, WrittenObjectsAreSharedNotCopied) {
  auto inner = NewObject({});
  auto outer = NewCollection({});
  Cell target(outer.Get()), innerCell(inner.Get());
  ASSERT_FALSE(do_ObSet(&fContext, *target, *Cell(sLONG(0)), *innerCell));
  inner->SetProperty(VString("k"), VJSONValue(true));
  Cell element;
  ASSERT_FALSE(do_ObGet(&fContext, *target, *Cell(sLONG(0)), *element));
  ASSERT_EQ(element.Kind(), kCV_Object);
  EXPECT_EQ((*element).GetObject(), inner.Get());
}

TEST_F(ObjectMemberAccess, CommandsTakeTheirArgumentCells) {
  auto collection = NewCollection({VJSONValue(sLONG(1))});
  champvar args[3];
  BuildEmptyCV(kCV_Collection, 0, args[0]);
  args[0].SetCollection(collection.Get());  // borrowed: the test's reference keeps it
  BuildEmptyCV(kCV_Long, 0, args[1]);
  args[1].SetLong(2);
  BuildEmptyCV(kCV_Long, 0, args[2]);
  args[2].SetLong(7);

  EXPECT_FALSE(do_Q7_OB_SET(&fContext, args, 3));
  Cell result;
  EXPECT_FALSE(do_Q7_OB_GET(&fContext, args, 2, *result));
  EXPECT_EQ(result.Json(), u"7");
  // A missing key is an undefined cell: a key of no usable kind.
  Cell none;
  EXPECT_TRUE(do_Q7_OB_GET(&fContext, args, 1, *none));
  EXPECT_EQ(collection->GetCount(), 3);
}

}  // namespace
