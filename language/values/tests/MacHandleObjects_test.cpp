#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "language/values/runtime/MacHandles.h"
#include "language/values/runtime/VBlobWithMacHandle.h"
#include "language/values/runtime/VMacHandleAllocator.h"
#include "language/values/runtime/VMacHandleStream.h"
#include "language/values/runtime/VStringOrBlob.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/streams/VPtrStream.h"

using namespace vkit;
using namespace q7;

namespace {

char** Block(const std::string& bytes) {
  char** h = nouvhandle(int(bytes.size()));
  if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

std::string Bytes(char** h) { return h ? std::string(*h, size_t(GetHandleSize(h))) : std::string(); }

}  // namespace

TEST(VMacHandleAllocator, CountsLiveBlocksAndCopiesOut) {
  VRefPtr<VMacHandleAllocator> a = AdoptRef(new VMacHandleAllocator);
  char** h = a->AllocateFromBuffer("abcd", 4);
  char** d = a->Duplicate(h);
  EXPECT_EQ(a->GetBlockCount(), 2);
  EXPECT_EQ(Bytes(d), "abcd");
  EXPECT_EQ(a->Duplicate(nullptr), nullptr);
  EXPECT_FALSE(a->SetSize(nullptr, 3));
  EXPECT_EQ(a->GetSize(nullptr), 0u);
  EXPECT_FALSE(a->CheckBlock(nullptr));
  EXPECT_EQ(a->Allocate(VSize(kMaxBlockSize) + 1), nullptr);
  EXPECT_EQ(a->MemError(), kMemFullErr);

  ASSERT_TRUE(a->SetSize(h, 2));
  VMemoryBuffer<>* buffer = a->ToMemoryBuffer(h);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(buffer->GetDataPtr()), buffer->GetDataSize()), "ab");
  delete buffer;
  VSize size = 99;
  void* p = a->ToVPtr(d, size);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(std::memcmp(p, "abcd", 4), 0);
  std::free(p);
  EXPECT_EQ(a->ToVPtr(nullptr, size), nullptr);
  EXPECT_EQ(size, 0u);

  a->Free(h);
  a->Free(d);
  a->Free(nullptr);
  EXPECT_EQ(a->GetBlockCount(), 0);
}

TEST(VMacHandleStream, WritingOnNoBlockGrowsByHalfAndShrinksOnClose) {
  VMacHandleStream s;
  ASSERT_EQ(s.OpenWriting(), VE_OK);
  EXPECT_EQ(s.GetCapacity(), 256);
  std::string data(300, 'x');
  ASSERT_EQ(s.PutData(data.data(), data.size()), VE_OK);
  EXPECT_EQ(s.GetCapacity(), 464);  // 300 + 150 + 15, rounded down to 16
  EXPECT_EQ(GetHandleSize(s.GetHandle()), 464);
  ASSERT_EQ(s.CloseWriting(true), VE_OK);
  EXPECT_EQ(GetHandleSize(s.GetHandle()), 300);

  char** h = s.ForgetHandle();
  EXPECT_EQ(s.GetHandle(), nullptr);
  EXPECT_EQ(Bytes(h), data);
  effhandle(h);
}

TEST(VMacHandleStream, ReadingStopsAtTheEnd) {
  std::string data;
  for (int i = 0; i < 100; ++i) data += char(i);
  VMacHandleStream s(Block(data));
  StErrorContextInstaller errors(false, true);
  ASSERT_EQ(s.OpenReading(), VE_OK);
  ASSERT_EQ(s.SetPos(95), VE_OK);
  char out[10] = {0};
  VSize n = 10;
  EXPECT_EQ(s.GetData(out, &n), VE_STREAM_EOF);
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(out[0], 95);
  EXPECT_EQ(out[4], 99);
  EXPECT_EQ(GetLastError(), VE_STREAM_EOF);  // also pushed on the error stack
  s.CloseReading();
}

TEST(VMacHandleStream, NoBlockToReadAndPositionsBeyondTheCapacity) {
  StErrorContextInstaller errors(false, true);
  VMacHandleStream empty;
  EXPECT_NE(empty.OpenReading(), VE_OK);

  VMacHandleStream s(Block("ab"));
  ASSERT_EQ(s.OpenWriting(), VE_OK);
  EXPECT_EQ(s.GetSize(), 2);
  ASSERT_EQ(s.SetPos(40), VE_OK);  // grows the block, new bytes zero
  EXPECT_EQ(s.GetSize(), 40);
  ASSERT_EQ(s.PutByte('z'), VE_OK);
  ASSERT_EQ(s.CloseWriting(true), VE_OK);
  std::string bytes = Bytes(s.GetHandle());
  EXPECT_EQ(bytes, std::string("ab") + std::string(38, '\0') + "z");
}

TEST(VBlobWithMacHandle, DataAccess) {
  VBlobWithMacHandle empty;
  char buffer[8];
  VSize copied = 7;
  EXPECT_EQ(empty.GetData(buffer, 1, 0, &copied), VE_STREAM_EOF);
  EXPECT_EQ(copied, 0u);
  ASSERT_EQ(empty.PutData("xy", 2, 3), VE_OK);  // a block of exactly offset + n bytes
  EXPECT_EQ(Bytes(empty.GetHandle()), std::string("\0\0\0xy", 5));

  VBlobWithMacHandle b(Block("hello"));
  EXPECT_FALSE(b.IsNull());
  EXPECT_EQ(b.GetData(buffer, 3, 10, &copied), VE_STREAM_EOF);  // offset beyond the end
  EXPECT_EQ(copied, 0u);
  EXPECT_EQ(b.GetData(buffer, 4, 3, &copied), VE_STREAM_EOF);
  EXPECT_EQ(copied, 2u);
  EXPECT_EQ(b.GetData(buffer, 2, 3, &copied), VE_OK);
  ASSERT_EQ(b.SetSize(2), VE_OK);
  EXPECT_EQ(b.GetSize(), 2u);

  std::unique_ptr<VBlobWithMacHandle> clone(b.Clone());
  EXPECT_NE(clone->GetHandle(), b.GetHandle());
  EXPECT_EQ(Bytes(clone->GetHandle()), "he");
  VBlobWithMacHandle other;
  other.FromValue(b);
  EXPECT_EQ(Bytes(other.GetHandle()), "he");
  EXPECT_EQ(b.CompareToSameKind(other), 0);
}

TEST(VBlobWithMacHandle, FlatFormChecksItsLength) {
  VBlobWithMacHandle b(Block("abc"));
  EXPECT_EQ(b.GetSpace(), 7u);
  char flat[16];
  EXPECT_EQ(b.WriteToPtr(flat), flat + 7);

  VBlobWithMacHandle back;
  EXPECT_EQ(back.LoadFromPtr(flat, 7), flat + 7);
  EXPECT_EQ(Bytes(back.GetHandle()), "abc");
  EXPECT_EQ(back.LoadFromPtr(flat, 6), nullptr);  // the bytes are short
  EXPECT_EQ(back.GetHandle(), nullptr);
  EXPECT_EQ(back.LoadFromPtr(flat, 3), nullptr);
  sLONG zero = 0;
  EXPECT_EQ(back.LoadFromPtr(&zero, 4), reinterpret_cast<char*>(&zero) + 4);
  EXPECT_EQ(back.GetSize(), 0u);
}

TEST(VBlobWithMacHandle, StreamFormHonoursTheSwapFlagAndRefusesBadLengths) {
  for (bool swap : {false, true}) {
    VBlobWithMacHandle b(Block("wxyz!"));
    VPtrStream out;
    out.SetNeedSwap(swap);
    out.OpenWriting();
    ASSERT_EQ(b.WriteToStream(&out), VE_OK);
    out.CloseWriting();
    ASSERT_EQ(out.GetDataSize(), 9u);
    EXPECT_EQ(out.GetDataPtr()[swap == kIsLittleEndian ? 3 : 0], 5);

    VPtrStream in(out.GetDataPtr(), out.GetDataSize());
    in.SetNeedSwap(swap);
    in.OpenReading();
    VBlobWithMacHandle back;
    ASSERT_EQ(back.ReadFromStream(&in), VE_OK);
    EXPECT_EQ(Bytes(back.GetHandle()), "wxyz!");
  }
  const uint8_t lying[] = {0xFF, 0xFF, 0xFF, 0x7F, 'a'};  // claims 2 GB
  VPtrStream in(lying, sizeof lying);
  in.OpenReading();
  VBlobWithMacHandle back;
  EXPECT_EQ(back.ReadFromStream(&in), VE_STREAM_BAD_DATA);
  EXPECT_EQ(back.GetHandle(), nullptr);
}

TEST(VStringOrBlob, TextOrBytes) {
  VRefPtr<VStringOrBlob> holder = AdoptRef(new VStringOrBlob);
  holder->SetString(VString(u"e\u0301"));  // composed on the way in
  holder->AppendString(VString("!"));
  VString text;
  holder->GetString(text);
  EXPECT_EQ(text, VString(u"\u00e9!"));

  char** mine = Block("old");
  holder->GrabBlob(&mine);  // text mode: the caller's block is freed, nothing given
  EXPECT_EQ(mine, nullptr);

  char** source = Block("bytes");
  holder->SetBlob(source);
  effhandle(source);
  EXPECT_FALSE(holder->IsString());
  VString unchanged("keep");
  holder->GetString(unchanged);
  EXPECT_EQ(unchanged, VString("keep"));
  char** view = nullptr;
  holder->GetBlob(&view);
  EXPECT_EQ(Bytes(view), "bytes");

  holder->GrabBlob(&mine);
  EXPECT_EQ(Bytes(mine), "bytes");
  effhandle(mine);
  view = nullptr;
  holder->GetBlob(&view);
  EXPECT_EQ(view, nullptr);  // the holder was cleared

  char** empty = Block("");
  holder->SetBlob(empty);  // a block without bytes changes nothing
  effhandle(empty);
  EXPECT_FALSE(holder->IsString());
}
