// LIST TO BLOB and BLOB to list through the dispatcher: without a list command set every
// list is unknown; with the test's own set the buffer forms are placed and read at offsets.
#include "CommandsTestSupport.h"
#include "lists/VTreeCommands.h"

namespace q7::test {
namespace {

// Lists 1 and 2, whose buffer form is "L" then the reference.
class TwoLists : public VTreeCommands {
 public:
  void CommandQ7_BlobToList(const std::vector<uint8_t>& block, int& listRef, int& offset, IQ7Database*) override {
    listRef = 0;
    if (block.size() - size_t(offset) < 2 || block[size_t(offset)] != 'L') return;
    listRef = block[size_t(offset) + 1];
    offset += 2;
  }
  bool CommandQ7_ListToBlob(std::vector<uint8_t>& buffer, int listRef) override {
    if (listRef < 1 || listRef > 2) return false;
    buffer = {'L', uint8_t(listRef)};
    return true;
  }
};

using BlobListCommands = CommandsTest;

TEST_F(BlobListCommands, WithoutListsEveryListIsUnknown) {
  SetBlob("b", "xy");
  ASSERT_EQ(Run({"#556(1;b)", "o1:=OK", "r:=#557(b)", "o2:=OK"}), 0);
  EXPECT_EQ(Bytes("b"), "xy");
  EXPECT_EQ(Text("r") + Text("o1") + Text("o2"), "000");
}

TEST_F(BlobListCommands, BufferFormsAtOffsets) {
  fRoot->SetTreeCommands(vkit::AdoptRef(new TwoLists).Get());
  SetBlob("b", "xy");
  SetBlob("c", "xy");
  ASSERT_EQ(Run({"#556(2;b;*)", "o1:=OK", "#556(1;c)", "#556(3;c)", "o2:=OK"}), 0);
  EXPECT_EQ(Bytes("b"), std::string("xyL\x02", 4));  // * appends
  EXPECT_EQ(Bytes("c"), std::string("L\x01", 2));    // else the BLOB becomes the buffer
  EXPECT_EQ(Text("o1") + Text("o2"), "10");          // list 3 is unknown
  ASSERT_EQ(Run({"off:=2", "r1:=#557(b;off)", "o1:=OK", "r2:=#557(b)", "o2:=OK"}), 0);
  EXPECT_EQ(Text("r1") + " " + Text("off") + " " + Text("o1"), "2 4 1");
  EXPECT_EQ(Text("r2") + Text("o2"), "00");
  EXPECT_EQ(Run({"off:=5", "r:=#557(b;off)"}), 53);
}

}  // namespace
}  // namespace q7::test
