#include <gtest/gtest.h>

#include "platform/bedrock/values/VBlobWithPtr.h"
#include "platform/bedrock/values/VLong.h"
#include "platform/bedrock/values/VReal.h"
#include "platform/bedrock/values/VUUID.h"
#include "platform/bedrock/values/VValueBag.h"

using namespace vkit;

namespace {

std::vector<std::string> AttributeNames(const VValueBag& bag) {
  std::vector<std::string> names;
  VString name;
  for (VIndex i = 1; i <= bag.GetAttributesCount(); ++i) {
    bag.GetNthAttribute(i, &name);
    names.push_back(name.ToUTF8());
  }
  return names;
}

}  // namespace

TEST(VValueBag, AttributesKeepInsertionOrderAndTheirPlaceWhenReplaced) {
  VValueBagPtr bag = AdoptRef(new VValueBag());
  // Enough names to go past the small-list search into the indexed one.
  for (int i = 20; i > 0; --i) bag->SetLong(VString::FromLongValue(i), i);
  bag->SetString(VString("10"), VString("ten"));  // replaced in place, with a new kind
  std::vector<std::string> expected;
  for (int i = 20; i > 0; --i) expected.push_back(std::to_string(i));
  EXPECT_EQ(AttributeNames(*bag), expected);
  EXPECT_EQ(bag->GetAttribute(VString("10"))->GetValueKind(), VK_STRING);

  bag->RemoveAttribute(VString("20"));
  bag->RemoveAttribute(VString("absent"));
  expected.erase(expected.begin());
  EXPECT_EQ(AttributeNames(*bag), expected);
  for (int i = 1; i < 20; ++i) EXPECT_TRUE(bag->AttributeExists(VString::FromLongValue(i))) << i;
  EXPECT_FALSE(bag->AttributeExists(VString("20")));
  EXPECT_EQ(bag->GetNthAttribute(0), nullptr);
  EXPECT_EQ(bag->GetNthAttribute(100), nullptr);
}

TEST(VValueBag, TypedGettersConvertAndLeaveValueWhenAbsent) {
  VValueBag bag;
  bag.SetString(VString("n"), VString("42"));
  bag.SetBool(VString("b"), true);
  bag.SetReal(VString("r"), 2.5);
  bag.SetLong8(VString("big"), 1LL << 40);
  VUUID id(true);
  bag.SetVUUID(VString("id"), id);
  VString idText;
  id.GetString(idText);
  bag.SetString(VString("idText"), idText);

  sLONG l = -1;
  EXPECT_TRUE(bag.GetLong(VString("n"), l));
  EXPECT_EQ(l, 42);
  EXPECT_TRUE(bag.GetLong(VString("big"), l));
  EXPECT_EQ(l, std::numeric_limits<sLONG>::max());  // saturates
  sLONG8 l8 = 0;
  EXPECT_TRUE(bag.GetLong8(VString("big"), l8));
  EXPECT_EQ(l8, 1LL << 40);
  bool b = false;
  EXPECT_TRUE(bag.GetBool(VString("b"), b));
  EXPECT_TRUE(b);
  VString s;
  EXPECT_TRUE(bag.GetString(VString("r"), s));
  EXPECT_EQ(s.ToUTF8(), "2.5");
  VUUID u1, u2;
  EXPECT_TRUE(bag.GetVUUID(VString("id"), u1));
  EXPECT_TRUE(bag.GetVUUID(VString("idText"), u2));
  EXPECT_EQ(u1, id);
  EXPECT_EQ(u2, id);

  l = 7;
  EXPECT_FALSE(bag.GetLong(VString("missing"), l));
  EXPECT_EQ(l, 7);
  VLong typed(3);
  EXPECT_FALSE(bag.GetAttribute(VString("missing"), typed));
  EXPECT_EQ(typed.Get(), 3);

  bag.SetAttribute(VString("adopted"), new VLong(5));
  EXPECT_EQ(bag.GetAttribute(VString("adopted"))->GetLong(), 5);
  bag.SetAttribute(VString("adopted"), static_cast<VValueSingle*>(nullptr));
  EXPECT_FALSE(bag.AttributeExists(VString("adopted")));
}

TEST(VValueBag, ElementsPathsAndReplacement) {
  VValueBagPtr root = AdoptRef(new VValueBag());
  VValueBag* a = root->AddElement(VString("a"));
  VValueBag* b = a->AddElement(VString("b"));
  b->SetLong(VString("v"), 1);
  a->AddElement(VString("b"))->SetLong(VString("v"), 2);
  root->AddElement(VString("web"))->AddElement(VString(""))->AddElement(VString("configuration"));

  EXPECT_EQ(root->GetUniqueElementByPath(VString("a/b")), b);  // the first of its name
  EXPECT_EQ(root->GetUniqueElementByPath(VString("")), root.Get());
  EXPECT_EQ(root->GetUniqueElementByPath(VString("a/x")), nullptr);
  EXPECT_EQ(root->GetUniqueElementByPath(VString("a/b/c")), nullptr);
  EXPECT_NE(root->GetUniqueElementByPath(VString("web//configuration")), nullptr);
  EXPECT_EQ(root->GetUniqueElementByPath(VString("web/configuration")), nullptr);
  EXPECT_EQ(a->GetElementsCount(VString("b")), 2);
  EXPECT_EQ(a->GetElements(VString("b"))->GetNth(2)->GetAttribute(VString("v"))->GetLong(), 2);
  EXPECT_EQ(root->GetElementNamesCount(), 2);
  EXPECT_EQ(root->GetNthElementName(1).ToUTF8(), "a");
  EXPECT_EQ(root->GetNthElementName(2).ToUTF8(), "web");

  std::vector<VString> path;
  VValueBag::GetKeysFromPath(VString("x/y/z"), path);
  VValueBag* created = root->GetOrCreateUniqueElementByPath(path);
  EXPECT_EQ(root->GetUniqueElementByPath(VString("x/y/z")), created);
  EXPECT_EQ(root->GetOrCreateUniqueElementByPath(path), created);  // found, not created again

  // The parent shares the child it is given; the caller keeps its own reference.
  VValueBag* shared = new VValueBag();
  a->ReplaceElement(VString("b"), shared);
  EXPECT_EQ(shared->GetRefCount(), 2);
  EXPECT_EQ(a->GetElementsCount(VString("b")), 1);
  EXPECT_EQ(a->GetUniqueElement(VString("b")), shared);
  VValueBag* retained = a->RetainUniqueElement(VString("b"));
  EXPECT_EQ(shared->GetRefCount(), 3);
  retained->Release();
  // Replacing an element by itself keeps it alive.
  a->ReplaceElement(VString("b"), shared);
  EXPECT_EQ(a->GetUniqueElement(VString("b")), shared);
  shared->Release();

  a->AddElement(VString("b"), AdoptRef(new VValueBag()).Get());
  a->RemoveNthElement(VString("b"), 2);
  EXPECT_EQ(a->GetElementsCount(VString("b")), 1);
  a->RemoveNthElement(VString("b"), 1);
  EXPECT_EQ(a->GetElements(VString("b")), nullptr);  // an emptied name disappears
  root->RemoveElements(VString("web"));
  EXPECT_EQ(root->GetElementNamesCount(), 2);
  a->AddElement(VString("self"), a);  // refused: a bag inside itself
  EXPECT_EQ(a->GetElements(VString("self")), nullptr);
}

TEST(VValueBag, CloneIsDeepAndEqualityIgnoresNameOrder) {
  VValueBagPtr bag = AdoptRef(new VValueBag());
  bag->SetLong(VString("x"), 1);
  bag->SetString(VString("y"), VString("Text"));
  bag->SetReal(VString("nan"), NAN);
  uint8_t bytes[] = {1, 2, 3};
  bag->SetAttribute(VString("blob"), VBlobWithPtr(bytes, 3));
  bag->AddElement(VString("child"))->SetBool(VString("on"), true);
  bag->AddElement(VString("other"));

  VValueBagPtr copy = AdoptRef(bag->Clone());
  EXPECT_TRUE(copy->EqualToBag(*bag));
  EXPECT_NE(copy->GetUniqueElement(VString("child")), bag->GetUniqueElement(VString("child")));
  copy->GetUniqueElement(VString("child"))->SetBool(VString("on"), false);
  EXPECT_FALSE(copy->EqualToBag(*bag));
  EXPECT_TRUE(bag->GetUniqueElement(VString("child"))->GetAttribute(VString("on"))->GetBoolean());

  // Same content, set in another order: equal.
  VValueBagPtr other = AdoptRef(new VValueBag());
  other->AddElement(VString("other"));
  other->AddElement(VString("child"))->SetBool(VString("on"), true);
  other->SetAttribute(VString("blob"), VBlobWithPtr(bytes, 3));
  other->SetReal(VString("nan"), NAN);
  other->SetString(VString("y"), VString("Text"));
  other->SetLong(VString("x"), 1);
  EXPECT_TRUE(other->EqualToBag(*bag));
  // Texts compare exactly; kinds count.
  other->SetString(VString("y"), VString("text"));
  EXPECT_FALSE(other->EqualToBag(*bag));
  other->SetString(VString("y"), VString("Text"));
  other->SetString(VString("x"), VString("1"));
  EXPECT_FALSE(other->EqualToBag(*bag));
}

TEST(VValueBag, DumpXML) {
  VValueBag bag;
  bag.SetString(VString("name"), VString("a<b & \"c\""));
  bag.SetLong(VString("n"), 3);
  VValueBag* item = bag.AddElement(VString("item"));
  item->SetString(VValueBag::CDataAttributeName(), VString("x < y"));
  bag.AddElement(VString("item"))->SetBool(VString("on"), true);
  uint8_t bytes[] = {'h', 'i'};
  bag.AddElement(VString("data"))->SetAttribute(VString("blob"), VBlobWithPtr(bytes, 2));

  VString xml;
  bag.DumpXML(xml, VString("root"), false);
  EXPECT_EQ(xml.ToUTF8(),
            "<root name=\"a&lt;b &amp; &quot;c&quot;\" n=\"3\"><item>x &lt; y</item><item on=\"true\"/>"
            "<data blob=\"aGk=\"/></root>");
  bag.DumpXML(xml, VString("root"), true);
  EXPECT_EQ(xml.ToUTF8(),
            "<root name=\"a&lt;b &amp; &quot;c&quot;\" n=\"3\">\n\t<item>x &lt; y</item>\n\t<item on=\"true\"/>\n"
            "\t<data blob=\"aGk=\"/>\n</root>\n");
  VValueBag empty;
  empty.DumpXML(xml, VString("e"), false);
  EXPECT_EQ(xml.ToUTF8(), "<e/>");
}
