// Variable pointers from their text form: scopes, element indexes and malformed texts.
#include <gtest/gtest.h>

#include <string>

#include "language/code/parser/VariableReferenceText.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/context/VDBLanguageRoot.h"
#include "language/engine/interpreter/StringToPointer.h"
#include "language/values/pointers/VQ7Pointer.h"

namespace q7::test {
namespace {

TEST(StringToPointer, ScopesIndexesAndMalformedTexts) {
  auto root = vkit::AdoptRef(new VDBLanguageRoot(true));
  VDBLanguageContext context(root.Get());
  struct {
    const char16_t* text;
    int result;
    bool pointer;
    uint8_t scope;
    sLONG index;
    const char* name;
  } cases[] = {
      {u"$total", 0, true, kScopeLocal, -1, "total"},
      {u"<>list{3}", 0, true, kScopeInterprocess, 3, "list"},
      {u"\u25CAlist{12}", 0, true, kScopeInterprocess, 12, "list"},
      {u"count", 0, true, kScopeProcess, -1, "count"},
      {u"caf\u00E9", 0, true, kScopeProcess, -1, "caf\xC3\xA9"},
      {u"list{3", 77, false, 0, 0, ""},
      {u"list{x}", 77, false, 0, 0, ""},
      {u"list{}", 77, false, 0, 0, ""},
      {u"list{99999999999}", 77, false, 0, 0, ""},
      {u"", 0, false, 0, 0, ""},
      {u"$", 0, false, 0, 0, ""},
  };
  for (const auto& c : cases) {
    VQ7Pointer* pointer = reinterpret_cast<VQ7Pointer*>(1);
    EXPECT_EQ(stringtoptr(&context, vkit::VString(std::u16string_view(c.text)), &pointer), c.result);
    auto held = vkit::AdoptRef(pointer);
    ASSERT_EQ(pointer != nullptr, c.pointer);
    if (!pointer) continue;
    EXPECT_EQ(pointer->GetScope(), c.scope);
    EXPECT_EQ(pointer->GetIndex1(), c.index);
    EXPECT_EQ(pointer->GetIndex2(), -1);
    const uint8_t* name = pointer->GetTokenName();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), c.name);
  }
  // A name longer than a token name holds names no variable, and nothing overflows.
  VQ7Pointer* pointer = nullptr;
  EXPECT_EQ(stringtoptr(&context, vkit::VString(std::u16string(300, u'n')), &pointer), 0);
  EXPECT_EQ(pointer, nullptr);
}

}  // namespace
}  // namespace q7::test

namespace q7::test {
namespace {

// The tokenizing reader: the context makes the pointer, so it carries the context's owner.
TEST(StringToPointer, CreateFromStringLetsTheContextMakeThePointer) {
  SetVariableReferenceReader(&ReadVariableReference);
  auto root = vkit::AdoptRef(new VDBLanguageRoot(true));
  VDBLanguageContext context(root.Get());
  sWORD err = -1;
  auto pointer = vkit::AdoptRef(VQ7Pointer::CreateFromString(&context, vkit::VString("count{3}"), &err));
  EXPECT_EQ(err, 0);
  ASSERT_TRUE(pointer);
  EXPECT_EQ(pointer->GetOwner(), context.GetOwnerID());
  EXPECT_EQ(pointer->GetIndex1(), 3);
  vkit::VString text;
  pointer->ToString(&context, text, true);
  EXPECT_EQ(text, vkit::VString("->count{3}"));
  EXPECT_EQ(VQ7Pointer::CreateFromString(&context, vkit::VString("count+1"), &err), nullptr);
  EXPECT_EQ(err, 77);
  SetVariableReferenceReader(nullptr);
}

}  // namespace
}  // namespace q7::test
