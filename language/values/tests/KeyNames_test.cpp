#include "language/values/keys/KeyNames.h"

#include <gtest/gtest.h>

#include "DateTestSupport.h"
#include "language/values/keys/KeyEvents.h"
#include "language/values/keys/SuperGlobal.h"
#include "LegacyTestSupport.h"

using namespace vkit;
using namespace q7;

TEST(KeyNames, NamesAndCodesBothWays) {
  struct Case {
    KeyCode code;
    const char* name;
  } cases[] = {{8, "[Backspace]"},   {9, "[Tab]"},        {13, "[Return]"},     {27, "[Esc]"},
               {33, "[Page up]"},    {34, "[Page down]"}, {35, "[End]"},        {36, "[Home]"},
               {37, "[left arrow]"}, {38, "[up arrow]"},  {39, "[right arrow]"}, {40, "[down arrow]"},
               {43, "[Enter]"},      {46, "[Del]"},       {47, "[Help]"},       {112, "[F1]"},
               {121, "[F10]"},       {126, "[F15]"}};
  int named = 0;
  for (KeyCode k = 0; k < 300; ++k) named += IsNavigationKeyCode(k);
  EXPECT_EQ(named, 30);
  for (const Case& k : cases) {
    VString text("kept");
    KeyCodeToVString(k.code, text);
    EXPECT_EQ(text.ToUTF8(), k.name);
    EXPECT_EQ(VStringToKeyCode(VString(k.name)), k.code) << k.name;
    EXPECT_TRUE(IsNavigationKey(VString(k.name)));
  }
  VString text("kept");
  KeyCodeToVString(65, text);
  EXPECT_EQ(text.ToUTF8(), "kept");
  EXPECT_EQ(VStringToKeyCode(VString("F1")), 0);
  EXPECT_EQ(VStringToKeyCode(VString("[f1]")), 112);  // the toolbox comparison ignores case
  EXPECT_FALSE(IsNavigationKeyCode(65));
  EXPECT_FALSE(IsNavigationKey(VString("[F16]")));
}

TEST(KeyNames, ShortcutDisplayText) {
  auto* localization = new q7test::TableLocalization;
  for (int item = 5; item <= 37; ++item) localization->fLists[{9000, item}] = "#" + std::to_string(item);
  q7test::StLocalization installed(localization);
  struct Case {
    const char16_t* keyText;
    KeyCode code;
    const char* result;
  } cases[] = {
      {u"q", 0, "Q"},          {u"Q", 0, "Q"},        {u"\x01", 0, "\\1"},    {u"\x1F", 0, "#29"},
      {u"\x0D", 0, "#37"},     {u" ", 0, "#31"},      {u"\x03", 0, "#34"},    {u"", 8, "#33"},
      {u"", 112, "#5"},        {u"", 123, "#16"},     {u"", 3, "#18"},        {u"", 42, "#17"},
      {u"x", 13, "#37"},       {u"", 0, ""},          {u"é", 0, "é"},         {u"ab", 0, "AB"},
  };
  for (const Case& k : cases) {
    VString out("old");
    KeyString(out, VString(std::u16string_view(k.keyText)), k.code);
    EXPECT_EQ(out.ToUTF8(), k.result) << k.code;
  }
  VString out("old");
  KeyString(out, VString(), 65);  // a code without a name leaves the text
  EXPECT_EQ(out.ToUTF8(), "old");
}

TEST(KeyNames, InterprocessPrefix) {
  q7test::StDefaultScript roman(0);
  const unsigned char op[] = {2, '<', '>'};
  InitSuperGlobalSymbol(op);
  VString name("a");
  InsertSuperGlobalSymbol(name);
  EXPECT_EQ(name.ToUTF8(), "<>a");
  EXPECT_TRUE(IsSuperGlobal(VString("<>x")));
  EXPECT_FALSE(IsSuperGlobal(VString("<>")));
  EXPECT_FALSE(IsSuperGlobal(VString("x<>")));
  VString old(u"\u25CAvar");
  ReformatSuperGlobal(old);
  EXPECT_EQ(old.ToUTF8(), "<>var");
  VString lone(u"\u25CA");
  ReformatSuperGlobal(lone);
  EXPECT_EQ(lone.Std(), u"\u25CA");
  unsigned char legacy[256] = {4, 215, 'v', 'a', 'r'};  // a Str255
  ReformatSuperGlobal(legacy);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(legacy + 1), legacy[0]), "<>var");
  struct Case {
    const char16_t* in;
    bool removed;
    const char16_t* out;
  } cases[] = {{u"<>a", true, u"a"}, {u"<>", false, u"<>"}, {u"\u25CAa", true, u"a"}, {u"\u25CA", false, u"\u25CA"},
               {u"a<>", false, u"a<>"}};
  for (const Case& k : cases) {
    VString v{std::u16string_view(k.in)};
    EXPECT_EQ(RemoveLozengeFromVariableName(v), k.removed);
    EXPECT_EQ(v.Std(), k.out);
  }
  const unsigned char lozenge[] = {1, 215};
  InitSuperGlobalSymbol(lozenge);
  EXPECT_TRUE(IsSuperGlobal(VString(u"\u25CAx")));
  InitSuperGlobalSymbol(op);
}

TEST(KeyEvents, MessagesAndModifiers) {
  q7test::StDefaultScript roman(0);
  struct Case {
    KeyCode code;
    const char16_t* text;
    uLONG message;
  } cases[] = {
      {116, u"", 0x6010}, {112, u"", 0x7A10}, {123, u"", 0x6F10}, {13, u"", 0x240D}, {40, u"", 0x7D1F},
      {0, u"a", 0x0061},  {0, u"A", 0x0041},  {0, u"s", 0x0173},  {0, u"1", 0x1231}, {0, u" ", 0x3120},
      {0, u"+", 0x452B},  {0, u"é", 0x008E},  {0, u"", 0},        {0, u"{", 0x007B},
  };
  for (const Case& k : cases)
    EXPECT_EQ(GetKeyEventMacMessage(k.code, VString(std::u16string_view(k.text))), k.message) << k.code;
  for (uLONG mods = 0; mods < 32; ++mods) {
    EXPECT_EQ(KeyModifiersToMacModifiers(mods), mods << 8);
    EXPECT_EQ(MacModifiersToKeyModifiers(KeyModifiersToMacModifiers(mods)), mods);
  }
  EXPECT_EQ(MacModifiersToKeyModifiers(0x0300, 0x40), 0x43u);
  EXPECT_EQ(GetNonToggleKeyModifiers(0x1F), 0x1Bu);
  EXPECT_EQ(GetMouseEventMacModifiers(0x01, true), 0x1100);
  EXPECT_EQ(GetMouseEventMacModifiers(0x11, false), 0x1100);
  EXPECT_EQ(GetMouseEventMacModifiers(0x01, false), 0x0100);
  EXPECT_EQ(GetKeyEventMacModifiers(0x1F), 0x1F00);
  EXPECT_EQ(GetKeyEventMacModifiers(0x3F), 0x0E00);  // typed text keeps shift, caps lock, option
}
