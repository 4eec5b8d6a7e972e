// The engine's own handlers read their arguments through the argument access: operands
// (variables, parameters) give what they designate, as any command's arguments do.
#include <gtest/gtest.h>

#include "ArgumentsTestSupport.h"
#include "language/engine/commands/EngineCommandHandlers.h"
#include "platform/bedrock/json/VJSONArray.h"

namespace q7::test {
namespace {

class EngineHandlerArguments : public ArgumentTest {};

TEST_F(EngineHandlerArguments, ObjectMembersAreReachedThroughVariablesAndParameters) {
  auto collection = vkit::AdoptRef(new vkit::VJSONArray);
  collection->Push(vkit::VJSONValue(sLONG(3)));
  collection->Push(vkit::VJSONValue(sLONG(7)));
  champvar cell;
  BuildEmptyCV(kCV_Collection, 0, cell);
  cell.SetCollection(collection.Get());
  collection->Retain();  // the variable's reference
  SetProcessVariable("c", cell);
  SetProcessVariable("k", Long(1));

  {
    Call call(&fFrame);
    call.Operand(VariableToken(kScopeProcess, "c")).Operand(VariableToken(kScopeProcess, "k"));
    do_ObGet(call.Get());
    ASSERT_EQ(call.Result().GetKind(), kCV_Real);
    EXPECT_EQ(call.Result().GetReal(), 7);
  }
  {
    // $1 (5) written at index 0 of the collection the variable holds.
    Call call(&fFrame);
    call.Operand(VariableToken(kScopeProcess, "c")).Value(Long(0)).Operand(ParameterToken(1));
    do_ObSet(call.Get());
    EXPECT_EQ(collection->GetAt(0).GetNumber(), 5);
  }
  EXPECT_EQ(TakeError(), 0);
}

TEST_F(EngineHandlerArguments, TokenizeGivesTheKindsOfTheLineReadFromItsArguments) {
  // The line comes from a variable, the object syntax flag as a value; both give one
  // token kind per token.
  SetProcessVariable("line", Text("$a:=1"));
  vkit::VString viaVariable, viaValue;
  {
    Call call(&fFrame);
    call.Operand(VariableToken(kScopeProcess, "line")).Value(Bool(false));
    do_TokeniseLine(call.Get());
    ASSERT_TRUE(CVToString(call.Result(), viaVariable));
  }
  {
    Call call(&fFrame);
    call.Value(Text("$a:=1")).Value(Bool(true));
    do_TokeniseLine(call.Get());
    ASSERT_TRUE(CVToString(call.Result(), viaValue));
  }
  EXPECT_FALSE(viaVariable.IsEmpty());
  EXPECT_EQ(viaVariable, viaValue);
  EXPECT_EQ(TakeError(), 0);
}

}  // namespace
}  // namespace q7::test
