// Records packed into a buffer and back, over the shop's table of every kind: the layout
// read by Python's struct module, a buffer of the other byte order written by Python,
// skipped field numbers, refused values and truncated buffers that change nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "data/language/VDBRecord.h"
#include "data/process/DataServices.h"
#include "data/process/RecordPacking.h"
#include "data/process/tests/ProcessData.h"
#include "data/tests/ShopStructure.h"
#include "platform/dbq7/CDBQ7Record.h"

namespace q7::test {
namespace {

using namespace vkit;

enum : sWORD { kBool = 1, kByte, kWord, kLong, kLong8, kReal, kFloat, kTime, kDuration, kAlpha, kLongAlpha, kText };
enum : sWORD { kBlob = 15 };

// Prints "field:kind:value" for each packed field of the file in argv[1] (its byte order
// told by its format word), then "end"; fails on anything that does not follow the layout.
const char* kDecoder = R"PY(
import struct, sys
d = open(sys.argv[1], 'rb').read()
o = '<' if struct.unpack_from('<H', d, 0)[0] == 2 else '>'
assert struct.unpack_from(o + 'H', d, 0)[0] == 2
p = 2
fixed = {1: 'B', 2: 'b', 3: 'h', 4: 'i', 5: 'q', 6: 'd', 7: 'f', 8: 'q', 9: 'q'}
while True:
    f, = struct.unpack_from(o + 'h', d, p); p += 2
    if f == 0: break
    k, = struct.unpack_from(o + 'H', d, p); p += 2
    if k in fixed:
        v, = struct.unpack_from(o + fixed[k], d, p); p += struct.calcsize(fixed[k])
    elif k in (10, 14):
        n, = struct.unpack_from(o + 'i', d, p); p += 4
        v = d[p:p + 2 * n].decode('utf-16-le' if o == '<' else 'utf-16-be'); p += 2 * n
    elif k == 11:
        n, = struct.unpack_from(o + 'q', d, p); p += 8
        v = d[p:p + n].hex(); p += n
    else:
        raise SystemExit('kind %d' % k)
    print('%d:%d:%s' % (f, k, v))
assert p == len(d), 'bytes after the terminator'
print('end')
)PY";

class RecordPacking : public ::testing::Test {
 protected:
  RecordPacking() { InstallDataServices(); }
  VDBTableContext* Kinds() { return fProcess.Table(kKinds); }
  CDBQ7Record* Current() { return Kinds()->GetCurrentRecord()->GetDBQ7Record(); }
  std::string File(const char* name) { return fShop.Path(name); }
  void Write(const std::string& path, const void* data, size_t size) {
    std::ofstream(path, std::ios::binary).write(static_cast<const char*>(data), std::streamsize(size));
  }
  std::vector<uint8_t> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  std::string Python(const std::string& script, const std::string& arg) {
    Write(File("script.py"), script.data(), script.size());
    return Shell("python3 '" + File("script.py") + "' '" + arg + "' 2>&1");
  }
  // A new current record with a value in most fields.
  void FillRecord() {
    ASSERT_TRUE(Kinds()->CreateRecord(0));
    CDBQ7Record* r = Current();
    r->SetBoolean(kBool, true);
    r->SetLong(kByte, -5);
    r->SetLong(kWord, 300);
    r->SetLong(kLong, 70000);
    r->SetLong8(kLong8, sLONG8(1) << 40);
    r->SetReal(kReal, 2.5);
    r->SetReal(kFloat, 1.25);
    r->SetDuration(kDuration, VDuration(90000));
    r->SetString(kAlpha, VString("h\xC3\xA9llo"));
    r->SetString(kText, VString("t"));
    const uint8_t bytes[] = {1, 2, 3};
    r->SetBlob(kBlob, bytes, 3);
  }
  std::vector<uint8_t> Pack() {
    VMemoryBuffer<> buffer;
    EXPECT_EQ(PackRecord(Kinds(), buffer), kPackOK);
    const uint8_t* p = static_cast<const uint8_t*>(buffer.GetDataPtr());
    return std::vector<uint8_t>(p, p + buffer.GetDataSize());
  }

  TestStructure fShop{ShopDefinition()};
  Process fProcess{fShop};
};

TEST_F(RecordPacking, LayoutOfEveryKindAndOfAnAllNullRecord) {
  VMemoryBuffer<> buffer;
  buffer.PutData(0, "old", 3);
  EXPECT_EQ(PackRecord(Kinds(), buffer), kPackNoRecord);  // no record loaded
  EXPECT_EQ(buffer.GetDataSize(), 0u);
  ASSERT_TRUE(Kinds()->CreateRecord(0));
  EXPECT_EQ(Pack(), (std::vector<uint8_t>{2, 0, 0, 0}));
  FillRecord();
  const std::vector<uint8_t> packed = Pack();
  Write(File("packed.bin"), packed.data(), packed.size());
  EXPECT_EQ(Python(kDecoder, File("packed.bin")),
            "1:1:1\n2:2:-5\n3:3:300\n4:4:70000\n5:5:1099511627776\n6:6:2.5\n7:6:1.25\n9:9:90000\n10:10:h\xC3\xA9llo\n"
            "12:10:t\n15:11:010203\nend\n");
}

TEST_F(RecordPacking, RoundTripAndTheOtherByteOrder) {
  FillRecord();
  const std::vector<uint8_t> packed = Pack();
  uint8_t kind = 0;
  ASSERT_TRUE(Kinds()->CreateRecord(0));
  ASSERT_EQ(UnpackRecord(Kinds(), packed.data(), int32_t(packed.size()), true, kind), kPackOK);
  EXPECT_EQ(Pack(), packed);
  // Python writes a big-endian record: a deleted-or-unknown field number (99) is skipped.
  const std::string writer = R"PY(
import struct, sys
s = 'Zo\u00e9'.encode('utf-16-be')
d = struct.pack('>H', 2) + struct.pack('>hHi', 4, 4, -123456) + struct.pack('>hHq', 99, 5, 7)
d += struct.pack('>hHd', 6, 6, -0.5) + struct.pack('>hHi', 10, 10, 3) + s + struct.pack('>h', 0)
open(sys.argv[1], 'wb').write(d)
)PY";
  ASSERT_EQ(Python(writer, File("big.bin")), "");
  const std::vector<uint8_t> big = Read(File("big.bin"));
  ASSERT_EQ(UnpackRecord(Kinds(), big.data(), int32_t(big.size()), false, kind), kPackOK);
  EXPECT_EQ(Current()->GetLong(kLong), -123456);
  EXPECT_EQ(Current()->GetReal(kReal), -0.5);
  VString alpha;
  Current()->GetString(kAlpha, alpha);
  EXPECT_EQ(alpha.ToUTF8(), "Zo\xC3\xA9");
  EXPECT_TRUE(Current()->IsFieldNull(kWord));  // the current record was cleared first
}

TEST_F(RecordPacking, FailuresChangeNothing) {
  FillRecord();
  const std::vector<uint8_t> packed = Pack();
  uint8_t kind = 0;
  // Every truncation, with or without a new record: -4 and the record as it was.
  for (size_t n = 2; n < packed.size(); ++n) {
    for (bool fresh : {true, false}) {
      ASSERT_EQ(UnpackRecord(Kinds(), packed.data(), int32_t(n), fresh, kind), kUnpackFailed) << n;
      EXPECT_EQ(kind, kPackNoField);
      EXPECT_EQ(Pack(), packed) << n;
    }
  }
  // A value the field refuses: the field's code and type, nothing changed.
  std::vector<uint8_t> refused = {2, 0, 4, 0, 10, 0, 1, 0, 0, 0, 'x', 0, 0, 0};
  EXPECT_NE(UnpackRecord(Kinds(), refused.data(), int32_t(refused.size()), false, kind), kPackOK);
  EXPECT_EQ(kind, 9);
  EXPECT_EQ(Pack(), packed);
  // Another format word reads nothing: the new record is empty and current.
  const uint8_t other[] = {3, 0, 0, 0};
  EXPECT_EQ(UnpackRecord(Kinds(), other, 4, true, kind), kPackOK);
  EXPECT_EQ(Pack(), (std::vector<uint8_t>{2, 0, 0, 0}));
  // The null record takes nothing.
  Kinds()->UnloadCurrentRecord(false);
  EXPECT_EQ(UnpackRecord(Kinds(), packed.data(), int32_t(packed.size()), false, kind), kUnpackFailed);
}

}  // namespace
}  // namespace q7::test
