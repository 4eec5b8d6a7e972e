#include "platform/bedrock/files/VFileStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "FilesTestFolder.h"
#include "platform/bedrock/errors/VErrorContext.h"

namespace vkit {
namespace {

TEST(VFileStream, MegabyteRoundTripWithSeeks) {
  FilesTestFolder temp;
  StErrorContextInstaller errors(false, true);
  VFile file(temp.File("big.bin"));
  const size_t kSize = 1 << 20;
  std::vector<uint8_t> data(kSize);
  std::mt19937 random(7);
  for (auto& b : data) b = uint8_t(random());

  {
    VFileStream out(&file, FO_Overwrite, 4096);  // small buffer: many refills and spills
    ASSERT_EQ(out.OpenWriting(), VE_OK);
    // Pieces of uneven sizes, some larger than the buffer.
    for (size_t pos = 0, step = 1; pos < kSize; step = step * 3 % 9001 + 1) {
      size_t n = std::min(step, kSize - pos);
      ASSERT_EQ(out.PutData(data.data() + pos, n), VE_OK);
      pos += n;
    }
    EXPECT_EQ(out.GetSize(), sLONG8(kSize));
    // Overwrite inside what was written, then go back to the end.
    ASSERT_EQ(out.SetPos(1000), VE_OK);
    ASSERT_EQ(out.PutLong(0x01020304), VE_OK);
    std::memcpy(data.data() + 1000, "\x04\x03\x02\x01", 4);
    ASSERT_EQ(out.SetPos(kSize), VE_OK);
    ASSERT_EQ(out.CloseWriting(), VE_OK);
  }
  sLONG8 size = 0;
  file.GetSize(&size);
  ASSERT_EQ(size, sLONG8(kSize));

  VFileStream in(&file, FO_Default, 4096);
  ASSERT_EQ(in.OpenReading(), VE_OK);
  std::vector<uint8_t> back(kSize);
  ASSERT_EQ(in.GetBytes(back.data(), kSize), VE_OK);
  EXPECT_TRUE(back == data);
  // Seeks backwards and forwards, reads across the buffer's edges.
  for (sLONG8 pos : {sLONG8(0), sLONG8(4095), sLONG8(kSize - 3), sLONG8(12345), sLONG8(1000)}) {
    uint8_t chunk[6] = {};
    ASSERT_EQ(in.SetPos(pos), VE_OK);
    VSize n = sizeof chunk;
    in.GetData(chunk, &n);
    EXPECT_EQ(n, std::min<VSize>(6, kSize - VSize(pos)));
    EXPECT_EQ(0, std::memcmp(chunk, data.data() + pos, n)) << pos;
    in.ResetLastError();
  }
  EXPECT_EQ(in.SetPos(kSize + 1), VE_STREAM_EOF);
  in.CloseReading();
}

TEST(VFileStream, CloseCutsTheFileAtThePosition) {
  FilesTestFolder temp;
  VFile file(temp.File("cut.txt"));
  ASSERT_EQ(file.SetContentAsString(VString("0123456789")), VE_OK);
  VFileStream out(&file);
  ASSERT_EQ(out.OpenWriting(), VE_OK);
  out.PutData("ab", 2);
  ASSERT_EQ(out.CloseWriting(true), VE_OK);
  VString text;
  file.GetContentAsString(text);
  EXPECT_EQ(text, VString("ab"));
  // A missing file cannot be read.
  StErrorContextInstaller errors(false, true);
  VFileStream missing(new VFile(temp.File("none")));
  EXPECT_EQ(missing.OpenReading(), VE_FILE_NOT_FOUND);
  const_cast<VFile*>(missing.GetVFile())->Release();
}

}  // namespace
}  // namespace vkit
