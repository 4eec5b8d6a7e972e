#include "InterpreterTestSupport.h"

#include "language/values/arrays/Arrays.h"
#include "language/values/runtime/MacHandles.h"

namespace q7::test {
namespace {

class Storage : public InterpreterTest {
 protected:
  // Sets a process variable to a value whose contents it takes over.
  void SetProcess(const char* name, champvar& value) {
    uint8_t token[256];
    VStringToTokenString(vkit::VString(name), token, 256);
    fContext.GetVariables(kScopeProcess, 0)->ReplaceValue(*fContext.GetCollator(), token, &value);
  }
};

TEST_F(Storage, ArrayElementsCurrentElementAndIndexErrors) {
  champvar a;
  NewLongArray(a, 3);
  SetProcess("a", a);
  EXPECT_EQ(Run({"a{1}:=10", "a{2}:=20", "a{3}:=a{1}+a{2}", "s:=a{3}", "a:=2", "cur:=a"}), 0);
  EXPECT_EQ(ProcessText("s"), "30");
  EXPECT_EQ(ProcessText("cur"), "2");
  EXPECT_EQ(Run({"a:=\"x\"", "cur:=a"}), 0);  // a text changes nothing
  EXPECT_EQ(ProcessText("cur"), "2");
  EXPECT_EQ(Run({"v:=a{4}"}), 53);
  EXPECT_EQ(Run({"a{4}:=1"}), 53);
  EXPECT_EQ(Run({"n:=5", "v:=n{1}"}), 52);
  EXPECT_EQ(Run({"a{\"x\"}:=1"}), 7);
}

// Records kept by a run for the names of its lines: variables created between two passes
// (process and local) are found on the next pass, and array elements written through a
// kept record are read back.
TEST_F(Storage, VariablesCreatedOrResizedWhileARunGoesOn) {
  EXPECT_EQ(Run({"n:=0", "For($i;1;3)", "If($i>1)", "n:=n+z+$k", "End_if", "z:=$i", "$k:=10*$i", "End_for"}), 0);
  EXPECT_EQ(ProcessText("n"), "33");  // (0+1+10) + (11+2+20)
  champvar a;
  NewLongArray(a, 1);
  SetProcess("a", a);
  EXPECT_EQ(Run({"For($i;1;3)", "a{1}:=a{1}+$i", "s:=a{1}", "End_for"}), 0);
  EXPECT_EQ(ProcessText("s"), "6");
}

TEST_F(Storage, TwoDimensionalArrays) {
  champvar a;
  New2DArray(a, kCV_ArrayLong, 0);
  ASSERT_EQ(ResizeArrayCV(a, kCV_Undefined, 0, 2, true), 0);
  for (sLONG row = 1; row <= 2; ++row) {
    champvar r;
    LoadRow(*a.GetBlock() + row * kArrayRecordSize, r);
    ASSERT_EQ(ResizeArrayCV(r, kCV_Undefined, 0, 3, true), 0);
    StoreRow(*a.GetBlock() + row * kArrayRecordSize, r);
  }
  SetProcess("m", a);
  EXPECT_EQ(Run({"m{2}{3}:=7", "v:=m{2}{3}", "row:=m{2}"}), 0);
  EXPECT_EQ(ProcessText("v"), "7");
  EXPECT_EQ(ProcessText("row"), "0");
}

TEST_F(Storage, TextCharactersAndBlobBytes) {
  EXPECT_EQ(Run({"t:=\"abc\"", "c:=t[[1]]", "t[[2]]:=\"X\"", "t[[10]]:=\"Y\""}), 0);
  EXPECT_EQ(ProcessText("c"), "a");
  EXPECT_EQ(ProcessText("t"), "aXc");
  EXPECT_EQ(Run({"c:=t[[0]]"}), 53);

  champvar blob;
  blob.fKind = kCV_Blob;
  blob.fFlag = 0;
  blob.SetBlob(4, nouvhandle(4, 0));
  SetProcess("b", blob);
  EXPECT_EQ(Run({"b{0}:=300", "b{3}:=7", "x:=b{0}", "y:=b{3}"}), 0);
  EXPECT_EQ(ProcessText("x"), "44");  // the low byte
  EXPECT_EQ(ProcessText("y"), "7");
  EXPECT_EQ(Run({"z:=b{4}"}), 53);
  EXPECT_EQ(Run({"z:=b{-1}"}), 53);
}

TEST_F(Storage, AssignmentKindsAndNull) {
  EXPECT_EQ(Run({"i:=5", "big:=5000000000", "r:=1.5", "r:=\"now text\""}), 0);
  champvar v = Process("i");
  EXPECT_EQ(v.GetKind(), kCV_Long);
  v = Process("big");
  EXPECT_EQ(v.GetKind(), kCV_Real);  // a 64-bit integer is stored as a real
  EXPECT_EQ(ProcessText("r"), "now text");
  EXPECT_EQ(Run({"i:=#3"}), 0);     // i was not declared with a kind: it takes the collection
  EXPECT_EQ(Run({"k:=1", "k:=@Missing"}), kErrQ7_MethodNotFound);
  // An undefined value leaves the variable unchanged.
  fServices.fMethods["NoResult"] = MakeMethod({"x:=1"});
  EXPECT_EQ(Run({"k:=1", "k:=@NoResult", "kk:=k"}), 0);
  EXPECT_EQ(ProcessText("kk"), "1");
}

TEST_F(Storage, PointerChainsReadAndAssign) {
  EXPECT_EQ(Run({"x:=1", "p:=->x", "pp:=->p", "pp->->:=42", "v:=p->", "w:=pp->->+1"}), 0);
  EXPECT_EQ(ProcessText("x"), "42");
  EXPECT_EQ(ProcessText("v"), "42");
  EXPECT_EQ(ProcessText("w"), "43");
  champvar a;
  NewLongArray(a, 3);
  SetProcess("arr", a);
  EXPECT_EQ(Run({"pe:=->arr{2}", "pe->:=5", "pa:=->arr", "e:=pa->{2}", "pa->{3}:=9", "f:=arr{3}"}), 0);
  EXPECT_EQ(ProcessText("e"), "5");
  EXPECT_EQ(ProcessText("f"), "9");
  EXPECT_EQ(Run({"eq:=(->x)=(->x)", "ne:=(->x)#(->e)"}), 0);
  EXPECT_EQ(ProcessText("eq"), "True");
  EXPECT_EQ(ProcessText("ne"), "True");
  EXPECT_EQ(Run({"q:=->5"}), 56);
}

TEST_F(Storage, LocalPointerPassedToAMethodReachesTheCallersVariable) {
  fServices.fMethods["SetIt"] = MakeMethod({"$1->:=$2"});
  EXPECT_EQ(Run({"$loc:=0", "@SetIt(->$loc;7)", "out:=$loc"}), 0);
  EXPECT_EQ(ProcessText("out"), "7");
}

}  // namespace
}  // namespace q7::test
