// The array commands run from methods through the program's catalogue.
#include <string>
#include <vector>

#include "CommandsTestSupport.h"

namespace q7::test {
namespace {

using ArrayCommands = CommandsTest;
using LegacyArrayCommands = LegacyCommandsTest;

TEST_F(ArrayCommands, EachCreatingCommandMakesItsKindOfArray) {
  struct Case {
    const char* fLine;
    uint8_t fKind;
  };
  const Case cases[] = {
      {"#219(a;3)", kCV_ArrayReal},     {"#220(a;3)", kCV_ArrayShort},   {"#221(a;3)", kCV_ArrayLong},
      {"#222(a;3)", kCV_ArrayUnicode},  {"#223(a;3)", kCV_ArrayBoolean}, {"#224(a;3)", kCV_ArrayDate},
      {"#279(a;3)", kCV_ArrayPicture},  {"#280(a;3)", kCV_ArrayPointer}, {"#1221(a;3)", kCV_ArrayObject},
      {"#1222(a;3)", kCV_ArrayBlob},    {"#1223(a;3)", kCV_ArrayTime},   {"#218(12;a;3)", kCV_ArrayUnicode},
  };
  for (const Case& c : cases) {
    // Each command also redefines an array of another kind.
    EXPECT_EQ(Run({c.fLine, "n:=#274(a)"}), 0) << c.fLine;
    EXPECT_EQ(Kind("a"), c.fKind) << c.fLine;
    EXPECT_EQ(Text("n"), "3") << c.fLine;
  }
}


TEST_F(ArrayCommands, ResizingKeepsTheFirstElementsAndAnotherKindStartsAfresh) {
  ASSERT_EQ(Run({"#221(a;3)", "a{1}:=4", "a{2}:=7", "#221(a;5)"}), 0);
  EXPECT_EQ(Elements("a"), "4,7,0,0,0");
  ASSERT_EQ(Run({"#221(a;1)"}), 0);
  EXPECT_EQ(Elements("a"), "4");
  ASSERT_EQ(Run({"#219(a;2)"}), 0);
  EXPECT_EQ(Kind("a"), kCV_ArrayReal);
  EXPECT_EQ(Elements("a"), "0,0");
  ASSERT_EQ(Run({"#221(a;0)", "n:=#274(a)"}), 0);
  EXPECT_EQ(Text("n"), "0");
}

TEST_F(ArrayCommands, TwoDimensionalArraysHaveRowsOfTheSecondSize) {
  ASSERT_EQ(Run({"#221(b;5;3)", "b{2}{3}:=9", "n:=#274(b)", "m:=#274(b{2})"}), 0);
  EXPECT_EQ(Kind("b"), kCV_Array2D);
  EXPECT_EQ(Text("n"), "5");
  EXPECT_EQ(Text("m"), "3");
  EXPECT_EQ(Elements("b"), "[0,0,0],[0,0,9],[0,0,0],[0,0,0],[0,0,0]");
  // Resized: the rows kept keep their first elements, new rows have the new size.
  ASSERT_EQ(Run({"#221(b;6;2)"}), 0);
  EXPECT_EQ(Elements("b"), "[0,0],[0,0],[0,0],[0,0],[0,0],[0,0]");
  ASSERT_EQ(Run({"b{2}{1}:=8", "#221(b;2;4)"}), 0);
  EXPECT_EQ(Elements("b"), "[0,0,0,0],[8,0,0,0]");
  // Another kind makes a new array.
  ASSERT_EQ(Run({"#222(b;1;2)"}), 0);
  EXPECT_EQ(Elements("b"), "[,]");
  // A row is an array of its own.
  ASSERT_EQ(Run({"#221(c;2;2)", "#221(c{1};4)", "k:=#274(c{1})"}), 0);
  EXPECT_EQ(Text("k"), "4");
}

TEST_F(ArrayCommands, BadSizesFailWithoutChangingTheArray) {
  ASSERT_EQ(Run({"#221(a;2)", "a{1}:=5"}), 0);
  EXPECT_EQ(Run({"#221(a;0-1)"}), 59);
  EXPECT_EQ(Run({"#221(a;2;0-1)"}), 59);
  EXPECT_EQ(Elements("a"), "5,0");
  // More elements than any array can hold: a lack of memory, found before allocating.
  EXPECT_EQ(Run({"#221(a;2000000000)"}), kMemFullErr);
  EXPECT_EQ(Run({"#221(a;100000;100000)"}), kMemFullErr);
  EXPECT_EQ(Elements("a"), "5,0");
}

TEST_F(LegacyArrayCommands, LegacyModeMakesLegacyTextAndFixedStringArrays) {
  ASSERT_EQ(Run({"#222(t;2)"}), 0);
  EXPECT_EQ(Kind("t"), kCV_ArrayText);
  ASSERT_EQ(Run({"#218(10;s;2)", "s{1}:=\"abc\"", "n:=#274(s)"}), 0);
  EXPECT_EQ(Kind("s"), kCV_ArrayStrFix);
  EXPECT_EQ(Text("n"), "2");
  // A fixed length outside 1 to 255 is refused.
  EXPECT_EQ(Run({"#218(0;z;2)"}), 59);
  EXPECT_EQ(Run({"#218(256;z;2)"}), 59);
}

TEST_F(ArrayCommands, SizeOfSomethingElseThanAnArrayIsError52) {
  EXPECT_EQ(Run({"x:=3", "n:=#274(x)"}), 52);
  EXPECT_EQ(Run({"n:=#274(never)"}), 52);
}

TEST_F(ArrayCommands, SortOrdersNumbersUpOrDown) {
  ASSERT_EQ(Run({"#221(a;5)", "a{1}:=3", "a{2}:=0-1", "a{3}:=9", "a{4}:=3", "a{5}:=0", "#229(a)"}), 0);
  EXPECT_EQ(Elements("a"), "-1,0,3,3,9");
  ASSERT_EQ(Run({"#229(a;<)"}), 0);
  EXPECT_EQ(Elements("a"), "9,3,3,0,-1");
  ASSERT_EQ(Run({"#229(a;>)"}), 0);
  EXPECT_EQ(Elements("a"), "-1,0,3,3,9");
  ASSERT_EQ(Run({"#219(r;4)", "r{1}:=2.5", "r{2}:=0-7", "r{3}:=1e3", "r{4}:=0.5", "#229(r;<)"}), 0);
  EXPECT_EQ(Elements("r"), "1000,2.5,0.5,-7");
  ASSERT_EQ(Run({"#224(d;3)", "d{1}:=!2024-03-01!", "d{2}:=!2023-12-31!", "d{3}:=!2024-01-15!", "#229(d)",
                 "x:=d{1}=!2023-12-31!", "y:=d{3}=!2024-03-01!"}),
            0);
  EXPECT_EQ(Text("x"), "True");
  EXPECT_EQ(Text("y"), "True");
}

TEST_F(ArrayCommands, SortReordersCompanionArraysAndKeepsEqualKeysInOrder) {
  ASSERT_EQ(Run({"#222(t;5)", "#221(v;5)", "#223(f;5)", "t{1}:=\"pear\"", "t{2}:=\"apple\"", "t{3}:=\"fig\"",
                 "t{4}:=\"apple\"", "t{5}:=\"pear\"", "v{1}:=1", "v{2}:=2", "v{3}:=3", "v{4}:=4", "v{5}:=5",
                 "f{3}:=1=1", "#229(t;v;f;<)"}),
            0);
  EXPECT_EQ(Elements("t"), "pear,pear,fig,apple,apple");
  EXPECT_EQ(Elements("v"), "1,5,3,2,4");
  EXPECT_EQ(Elements("f"), "False,False,True,False,False");
  // The same array named twice is sorted once.
  ASSERT_EQ(Run({"#229(v;v)"}), 0);
  EXPECT_EQ(Elements("v"), "1,2,3,4,5");
}

TEST_F(ArrayCommands, NumberKeysReorderCompanionsOfEveryKind) {
  ASSERT_EQ(Run({"#221(k;4)", "k{1}:=3", "k{2}:=1", "k{3}:=3", "k{4}:=2", "#222(t;4)", "t{1}:=\"a\"",
                 "t{2}:=\"b\"", "t{3}:=\"c\"", "t{4}:=\"d\"", "#223(f;4)", "f{1}:=1=1", "#221(s;2)", "s{1}:=1",
                 "s{2}:=2", "#221(m;4;1)", "m{1}{1}:=7", "#229(k;t;f;s;m)"}),
            0);
  EXPECT_EQ(Elements("k"), "1,2,3,3");
  EXPECT_EQ(Elements("t"), "b,d,a,c");
  EXPECT_EQ(Elements("f"), "False,False,True,False");
  EXPECT_EQ(Elements("s"), "1,2");  // fewer elements than the key: left as it is
  EXPECT_EQ(Elements("m"), "[0],[0],[7],[0]");
  ASSERT_EQ(Run({"#229(k;t;<)"}), 0);
  EXPECT_EQ(Elements("k"), "3,3,2,1");
  EXPECT_EQ(Elements("t"), "a,c,d,b");  // equal keys keep their order
  ASSERT_EQ(Run({"#219(r;3)", "r{1}:=0.5", "r{2}:=0-1", "r{3}:=0.25", "#220(i;3)", "i{1}:=1", "i{2}:=2", "i{3}:=3",
                 "#229(r;i)"}),
            0);
  EXPECT_EQ(Elements("i"), "2,3,1");
}

TEST_F(ArrayCommands, TextsSortWithTheCollator) {
  ASSERT_EQ(Run({"#222(t;5)", "t{1}:=\"b\"", "t{2}:=\"\u00e9t\u00e9\"", "t{3}:=\"A\"", "t{4}:=\"\"",
                 "t{5}:=\"ete\"", "#229(t)"}),
            0);
  // Case and accents are secondary: "A" before "b", "ete" with "été"; the empty text first.
  EXPECT_EQ(Elements("t"), ",A,b,ete,\u00e9t\u00e9");
}

TEST_F(LegacyArrayCommands, LegacyTextsSortWithTheLegacyComparison) {
  ASSERT_EQ(Run({"#222(t;4)", "t{1}:=\"pear\"", "t{2}:=\"\"", "t{3}:=\"Apple\"", "t{4}:=\"fig\"", "#229(t)"}), 0);
  EXPECT_EQ(Elements("t"), ",Apple,fig,pear");
  ASSERT_EQ(Run({"#218(8;s;3)", "s{1}:=\"kiwi\"", "s{2}:=\"date\"", "s{3}:=\"lime\"", "#229(s;<)"}), 0);
  EXPECT_EQ(Elements("s"), "lime,kiwi,date");
}

TEST_F(ArrayCommands, SortWithSomethingElseThanAnArraySortsNothing) {
  ASSERT_EQ(Run({"#221(a;3)", "a{1}:=3", "a{2}:=2", "a{3}:=1", "x:=1"}), 0);
  EXPECT_EQ(Run({"#229(x;a)"}), 52);
  EXPECT_EQ(Run({"#229(a;x)"}), 52);
  EXPECT_EQ(Elements("a"), "3,2,1");
}

TEST_F(ArrayCommands, MultiSortSortsOnTheMarkedArraysAndReordersTheOthers) {
  ASSERT_EQ(Run({"#222(n;4)", "#221(k;4)", "#221(s;4)", "n{1}:=\"w\"", "n{2}:=\"x\"", "n{3}:=\"y\"",
                 "n{4}:=\"z\"", "k{1}:=2", "k{2}:=1", "k{3}:=2", "k{4}:=1", "s{1}:=5", "s{2}:=6", "s{3}:=7",
                 "s{4}:=8"}),
            0);
  // Only the second array is a key.
  ASSERT_EQ(Run({"#718(n;k;>)"}), 0);
  EXPECT_EQ(Elements("k"), "1,1,2,2");
  EXPECT_EQ(Elements("n"), "x,z,w,y");
  // Two keys: k up, then s down.
  ASSERT_EQ(Run({"#718(k;>;s;<;n)"}), 0);
  EXPECT_EQ(Elements("s"), "6,5,8,7");
  EXPECT_EQ(Elements("n"), "z,x,y,w");
}

TEST_F(ArrayCommands, MultiSortErrors) {
  ASSERT_EQ(Run({"#221(a;3)", "#221(b;3)", "#221(c;2)", "#221(m;2;2)", "a{1}:=3", "x:=1"}), 0);
  EXPECT_EQ(Run({"#718(a;c;>)"}), 74);  // different sizes
  EXPECT_EQ(Run({"#718(a;b)"}), 78);    // no key
  EXPECT_EQ(Run({"#718(m;>)"}), 76);    // two dimensions
  EXPECT_EQ(Run({"#718(a;>;x)"}), 76);  // not an array
  EXPECT_EQ(Elements("a"), "3,0,0");
}

TEST_F(ArrayCommands, MultiSortThroughPointers) {
  ASSERT_EQ(Run({"#221(k;3)", "#222(t;3)", "k{1}:=3", "k{2}:=1", "k{3}:=2", "t{1}:=\"c\"", "t{2}:=\"a\"",
                 "t{3}:=\"b\"", "#280(p;2)", "p{1}:=->t", "p{2}:=->k", "#221(o;2)", "o{2}:=0-1", "#718(p;o)"}),
            0);
  EXPECT_EQ(Elements("k"), "3,2,1");
  EXPECT_EQ(Elements("t"), "c,b,a");
  // An order other than -1, 0 and 1; order and pointer arrays of different sizes.
  EXPECT_EQ(Run({"o{1}:=2", "#718(p;o)"}), 78);
  EXPECT_EQ(Run({"#221(o;3)", "#718(p;o)"}), 74);
  // A pointer to something else than a one-dimensional array.
  EXPECT_EQ(Run({"#221(o;2)", "o{1}:=1", "x:=1", "p{2}:=->x", "#718(p;o)"}), 76);
  EXPECT_EQ(Elements("t"), "c,b,a");
}

TEST_F(ArrayCommands, InsertAndDeleteElements) {
  ASSERT_EQ(Run({"#221(a;3)", "a{1}:=1", "a{2}:=2", "a{3}:=3", "#227(a;2;2)"}), 0);
  EXPECT_EQ(Elements("a"), "1,0,0,2,3");
  ASSERT_EQ(Run({"#227(a;99)"}), 0);  // past the end: appended
  EXPECT_EQ(Elements("a"), "1,0,0,2,3,0");
  ASSERT_EQ(Run({"#228(a;2;2)"}), 0);
  EXPECT_EQ(Elements("a"), "1,2,3,0");
  ASSERT_EQ(Run({"#228(a;3;100)"}), 0);  // cut to what remains
  EXPECT_EQ(Elements("a"), "1,2");
  ASSERT_EQ(Run({"#228(a;1;0)", "#227(a;1;0)"}), 0);
  EXPECT_EQ(Elements("a"), "1,2");
  EXPECT_EQ(Run({"#227(a;0-1)"}), 59);
  EXPECT_EQ(Run({"#227(a;1;0-1)"}), 59);
  EXPECT_EQ(Run({"#228(a;0)"}), 53);
  EXPECT_EQ(Run({"#228(a;3)"}), 53);
  EXPECT_EQ(Run({"#228(a;1;0-2)"}), 59);
  EXPECT_EQ(Elements("a"), "1,2");
  EXPECT_EQ(Run({"x:=1", "#227(x;1)"}), 52);
  // Texts own their elements: deleting them frees them, inserting makes empty ones.
  ASSERT_EQ(Run({"#222(t;3)", "t{1}:=\"a\"", "t{2}:=\"b\"", "t{3}:=\"c\"", "#228(t;1)", "#227(t;2)"}), 0);
  EXPECT_EQ(Elements("t"), "b,,c");
  // Rows of a two-dimensional array.
  ASSERT_EQ(Run({"#221(m;2;2)", "m{2}{2}:=4", "#227(m;1)", "n:=#274(m)", "#228(m;1;2)"}), 0);
  EXPECT_EQ(Text("n"), "3");
  EXPECT_EQ(Elements("m"), "[0,4]");
}

TEST_F(ArrayCommands, AppendAddsTheValueConvertedOrMakesTheArray) {
  ASSERT_EQ(Run({"#221(a;1)", "a{1}:=5", "#911(a;6)", "#911(a;7.0)"}), 0);
  EXPECT_EQ(Elements("a"), "5,6,7");
  ASSERT_EQ(Run({"#911(r;2.5)"}), 0);
  EXPECT_EQ(Kind("r"), kCV_ArrayReal);
  EXPECT_EQ(Elements("r"), "2.5");
  ASSERT_EQ(Run({"#911(t;\"x\")", "#911(t;\"y\")"}), 0);
  EXPECT_EQ(Kind("t"), kCV_ArrayUnicode);
  EXPECT_EQ(Elements("t"), "x,y");
  ASSERT_EQ(Run({"#911(b;1=1)", "#911(d;!2024-01-31!)", "#911(h;?3600?)"}), 0);
  EXPECT_EQ(Kind("b"), kCV_ArrayBoolean);
  EXPECT_EQ(Kind("d"), kCV_ArrayDate);
  EXPECT_EQ(Kind("h"), kCV_ArrayTime);
  EXPECT_EQ(Run({"x:=1", "#911(x;2)"}), 52);
  EXPECT_NE(Run({"#911(a;\"text\")"}), 0);
  EXPECT_EQ(Elements("a"), "5,6,7");
}

TEST_F(ArrayCommands, AppendingMakesLargeArraysInLinearTime) {
  // Appends work on the variable where it is: a copy per append would take minutes here.
  ASSERT_EQ(Run({"#221(a;0)", "For($i;1;200000)", "#911(a;$i)", "End_for", "n:=#274(a)", "x:=a{200000}"}), 0);
  EXPECT_EQ(Text("n"), "200000");
  EXPECT_EQ(Text("x"), "200000");
}

TEST_F(ArrayCommands, FindAndCountFromAStart) {
  ASSERT_EQ(Run({"#221(a;5)", "a{1}:=4", "a{2}:=7", "a{3}:=4", "a{4}:=1", "a{5}:=4"}), 0);
  struct Case {
    const char* fExpression;
    const char* fResult;
  };
  const Case cases[] = {
      {"#230(a;4)", "1"},    {"#230(a;4;2)", "3"},   {"#230(a;9)", "-1"}, {"#230(a;4;0-1)", "-1"},
      {"#907(a;4)", "3"},    {"#907(a;4;2)", "2"},   {"#907(a;9)", "0"},  {"#907(a;4;0-1)", "0"},
      {"#230(a;4;99)", "-1"}, {"#230(a;7.0)", "2"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Run({std::string("r:=") + c.fExpression}), 0) << c.fExpression;
    EXPECT_EQ(Text("r"), c.fResult) << c.fExpression;
  }
  ASSERT_EQ(Run({"#222(t;3)", "t{1}:=\"Apple\"", "t{2}:=\"pear\"", "t{3}:=\"apple\"", "i:=#230(t;\"pe@\")",
                 "j:=#907(t;\"apple\")"}),
            0);
  EXPECT_EQ(Text("i"), "2");
  EXPECT_EQ(Text("j"), "2");
  EXPECT_EQ(Run({"x:=1", "r:=#230(x;1)"}), 52);
}

TEST_F(ArrayCommands, FindInSortedArrayGivesTheRunOrWhereTheValueBelongs) {
  ASSERT_EQ(Run({"#221(a;6)", "a{1}:=1", "a{2}:=3", "a{3}:=3", "a{4}:=3", "a{5}:=8", "a{6}:=9"}), 0);
  ASSERT_EQ(Run({"f:=#1333(a;3;>;first;last)"}), 0);
  EXPECT_EQ(Text("f"), "True");
  EXPECT_EQ(Text("first"), "2");
  EXPECT_EQ(Text("last"), "4");
  ASSERT_EQ(Run({"f:=#1333(a;5;>;first;last)"}), 0);
  EXPECT_EQ(Text("f"), "False");
  EXPECT_EQ(Text("first"), "5");
  EXPECT_EQ(Text("last"), "5");
  ASSERT_EQ(Run({"#229(a;<)", "f:=#1333(a;8;<;first)"}), 0);
  EXPECT_EQ(Text("f"), "True");
  EXPECT_EQ(Text("first"), "2");
}

TEST_F(ArrayCommands, CopyArrayGivesTheDestinationItsOwnCopy) {
  ASSERT_EQ(Run({"#222(t;2)", "t{1}:=\"a\"", "t{2}:=\"b\"", "#226(t;u)", "t{1}:=\"z\""}), 0);
  EXPECT_EQ(Kind("u"), kCV_ArrayUnicode);
  EXPECT_EQ(Elements("u"), "a,b");
  EXPECT_EQ(Elements("t"), "z,b");
  ASSERT_EQ(Run({"#221(m;2;2)", "m{1}{2}:=5", "#226(m;w)", "m{1}{2}:=6"}), 0);
  EXPECT_EQ(Elements("w"), "[0,5],[0,0]");
}

TEST_F(ArrayCommands, ArraysBehindPointers) {
  ASSERT_EQ(Run({"#221(a;2)", "p:=->a", "#911(p->;5)", "n:=#274(p->)", "#229(p->;<)", "#221(p->;4)"}), 0);
  EXPECT_EQ(Text("n"), "3");
  EXPECT_EQ(Elements("a"), "5,0,0,0");
  // A method working on its caller's array through a pointer parameter.
  fDatabase->Add("Fill", {"#911($1->;7)", "#229($1->;<)", "$0:=#274($1->)"});
  ASSERT_EQ(Run({"k:=@Fill(->a)"}), 0);
  EXPECT_EQ(Text("k"), "5");
  EXPECT_EQ(Elements("a"), "7,5,0,0,0");
}

TEST_F(ArrayCommands, LocalArrays) {
  ASSERT_EQ(Run({"#221($a;2)", "$a{1}:=5", "#911($a;9)", "#227($a;1)", "#229($a;<)", "n:=#274($a)", "x:=$a{1}",
                 "i:=#230($a;5)"}),
            0);
  EXPECT_EQ(Text("n"), "4");
  EXPECT_EQ(Text("x"), "9");
  EXPECT_EQ(Text("i"), "2");
}

}  // namespace
}  // namespace q7::test
