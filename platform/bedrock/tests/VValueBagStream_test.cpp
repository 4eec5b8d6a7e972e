// The value bag's stream form: golden bytes in both orders, round trips, and refusal
// of truncated, corrupted and hostile data.
#include <gtest/gtest.h>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/streams/VPtrStream.h"
#include "platform/bedrock/values/VBlobWithPtr.h"
#include "platform/bedrock/values/VEmpty.h"
#include "platform/bedrock/values/VUUID.h"
#include "platform/bedrock/values/VValueBag.h"

using namespace vkit;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Write(const VValueBag& bag, bool littleEndian) {
  VPtrStream out;
  out.OpenWriting();
  out.SetLittleEndian(littleEndian);
  EXPECT_EQ(bag.WriteToStream(&out), VE_OK);
  out.CloseWriting();
  return out.StealData();
}

VError Read(const Bytes& bytes, VValueBag& bag) {
  StErrorContextInstaller errors(false, true);
  VPtrStream in(bytes.data(), bytes.size());
  in.OpenReading();
  VError err = bag.ReadFromStream(&in);
  in.CloseReading();
  return err;
}

// {n: long 258, z: null string, e: [{}]}
VValueBagPtr SmallBag() {
  VValueBagPtr bag = AdoptRef(new VValueBag());
  bag->SetLong(VString("n"), 258);
  VString nullText;
  nullText.SetNull(true);
  bag->SetAttribute(VString("z"), nullText);
  bag->AddElement(VString("e"));
  return bag;
}

const Bytes kSmallBigEndian = {
    'V', 'B', 'A', 'G', 0, 0, 0, 1,           // signature, version 1
    0, 0, 0, 2,                               // 2 attributes
    0, 0, 0, 1, 0, 'n', 0, 4, 0, 0, 0, 1, 2,  // "n", kind 4 (long), flags 0, 258
    0, 0, 0, 1, 0, 'z', 0, 10, 1,             // "z", kind 10 (string), null: no payload
    0, 0, 0, 1,                               // 1 element name
    0, 0, 0, 1, 0, 'e', 0, 0, 0, 1,           // "e", 1 bag
    0, 0, 0, 0, 0, 0, 0, 0,                   // an empty bag
};
const Bytes kSmallLittleEndian = {
    'G', 'A', 'B', 'V', 1, 0, 0, 0,
    2, 0, 0, 0,
    1, 0, 0, 0, 'n', 0, 4, 0, 0, 2, 1, 0, 0,
    1, 0, 0, 0, 'z', 0, 10, 0, 1,
    1, 0, 0, 0,
    1, 0, 0, 0, 'e', 0, 1, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
};

// A bag with every streamable kind, nesting and texts outside ASCII.
VValueBagPtr RichBag() {
  VValueBagPtr bag = AdoptRef(new VValueBag());
  bag->SetString(VString("name"), VString("caf\xC3\xA9 \xF0\x9F\x98\x80"));
  bag->SetBool(VString("flag"), true);
  bag->SetByte(VString("byte"), -3);
  bag->SetWord(VString("word"), -1234);
  bag->SetLong(VString("long"), 0x7FFFFFFF);
  bag->SetLong8(VString("long8"), -(1LL << 50));
  bag->SetReal(VString("real"), 3.25);
  bag->SetVUUID(VString("id"), VUUID(true));
  bag->SetAttribute(VString("empty"), VEmpty());
  uint8_t bytes[] = {0, 0xFF, 0x10};
  bag->SetAttribute(VString("blob"), VBlobWithPtr(bytes, sizeof bytes));
  VValueBag* list = bag->AddElement(VString("list"));
  for (int i = 0; i < 3; ++i) list->AddElement(VString("item"))->SetLong(VString("i"), i);
  list->AddElement(VString(""))->AddElement(VString("deep"))->SetString(VString(""), VString("x"));
  return bag;
}

}  // namespace

TEST(VValueBagStream, GoldenBytesInBothOrders) {
  VValueBagPtr bag = SmallBag();
  EXPECT_EQ(Write(*bag, false), kSmallBigEndian);
  EXPECT_EQ(Write(*bag, true), kSmallLittleEndian);
  for (const Bytes* golden : {&kSmallBigEndian, &kSmallLittleEndian}) {
    VValueBag read;
    ASSERT_EQ(Read(*golden, read), VE_OK);
    EXPECT_TRUE(read.EqualToBag(*bag));
    EXPECT_TRUE(read.GetAttribute(VString("z"))->IsNull());
  }
}

TEST(VValueBagStream, RoundTripInBothOrdersKeepsOrderAndRestoresSwapFlag) {
  VValueBagPtr bag = RichBag();
  for (bool little : {false, true}) {
    Bytes bytes = Write(*bag, little);
    VPtrStream in(bytes.data(), bytes.size());
    in.OpenReading();
    in.SetNeedSwap(true);  // whatever the caller had set is given back
    VValueBag read;
    ASSERT_EQ(read.ReadFromStream(&in), VE_OK);
    EXPECT_TRUE(in.NeedSwap());
    EXPECT_EQ(in.GetBytesLeft(), 0);
    in.CloseReading();
    EXPECT_TRUE(read.EqualToBag(*bag)) << "little=" << little;
    // Order of attributes is part of what is kept, not only the content.
    EXPECT_EQ(Write(read, little), bytes);
  }
}

TEST(VValueBagStream, TwoBagsInARowReadBack) {
  VPtrStream out;
  out.OpenWriting();
  SmallBag()->WriteToStream(&out);
  RichBag()->WriteToStream(&out);
  out.CloseWriting();
  Bytes bytes = out.StealData();
  VPtrStream in(bytes.data(), bytes.size());
  in.OpenReading();
  VValueBag a, b;
  EXPECT_EQ(a.ReadFromStream(&in), VE_OK);
  EXPECT_EQ(b.ReadFromStream(&in), VE_OK);
  EXPECT_TRUE(a.EqualToBag(*SmallBag()));
  EXPECT_EQ(b.GetAttributesCount(), 10);
  in.CloseReading();
}

TEST(VValueBagStream, RefusesBadHeaders) {
  struct Case { Bytes data; VError err; } cases[] = {
      {{}, VE_STREAM_EOF},
      {{'V', 'B', 'A'}, VE_STREAM_EOF},
      {{'X', 'B', 'A', 'G', 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, VE_STREAM_BAD_SIGNATURE},
      {{'V', 'B', 'A', 'G', 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}, VE_STREAM_BAD_DATA},  // unknown version
      {{'V', 'B', 'A', 'G', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, VE_STREAM_BAD_DATA},  // version in the other order
  };
  for (auto& c : cases) {
    VValueBagPtr bag = SmallBag();
    EXPECT_EQ(Read(c.data, *bag), c.err);
    EXPECT_TRUE(bag->IsEmpty());  // a failed read leaves nothing behind
  }
}

TEST(VValueBagStream, RefusesHostileCountsKindsAndDuplicates) {
  const Bytes header = {'V', 'B', 'A', 'G', 0, 0, 0, 1};
  auto with = [&](Bytes body) {
    Bytes b = header;
    b.insert(b.end(), body.begin(), body.end());
    return b;
  };
  const Bytes cases[] = {
      with({0x7F, 0xFF, 0xFF, 0xFF}),                                   // 2^31-1 attributes
      with({0xFF, 0xFF, 0xFF, 0xFF}),                                   // negative count
      with({0, 0, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF}),                       // huge element-name count
      with({0, 0, 0, 1, 0x7F, 0xFF, 0xFF, 0xFF, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0}),  // name longer than data
      with({0, 0, 0, 1, 0, 0, 0, 0, 0, 99, 0, 0, 0, 0, 0, 0, 0, 0, 0}),    // unknown kind 99
      with({0, 0, 0, 1, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0}),  // kind -1
      with({0, 0, 0, 1, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0}),     // VK_FLOAT: no class
      with({0, 0, 0, 1, 0, 0, 0, 0, 0, 4, 2, 0, 0, 0, 0, 0, 0, 0, 0}),     // unknown flag bit
      with({0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0}),  // Boolean byte 7
      with({0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1,     // twice the empty name
            0, 0, 0, 0, 0, 0, 0, 0}),
      with({0, 0, 0, 1, 0, 0, 0, 0, 0, 11, 0, 0, 0, 0, 0x10, 0, 0, 0, 0,  // blob of 2^36 bytes
            0, 0, 0, 0, 0, 0, 0, 0}),
      with({0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}),              // element with 0 bags
      with({0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF,    // 2^31-1 bags
            0, 0, 0, 0, 0, 0, 0, 0}),
      with({0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0,  // same element name twice
            0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}),
  };
  int i = 0;
  for (auto& data : cases) {
    VValueBag bag;
    EXPECT_EQ(Read(data, bag), VE_STREAM_BAD_DATA) << "case " << i;
    EXPECT_TRUE(bag.IsEmpty());
    ++i;
  }
}

TEST(VValueBagStream, NestingLimit) {
  // Each level: no attribute, one element name "" holding one bag.
  auto nested = [](int levels) {
    Bytes b = {'V', 'B', 'A', 'G', 0, 0, 0, 1};
    for (int i = 0; i < levels; ++i) b.insert(b.end(), {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1});
    b.insert(b.end(), {0, 0, 0, 0, 0, 0, 0, 0});
    return b;
  };
  VValueBag bag;
  EXPECT_EQ(Read(nested(256), bag), VE_OK);
  EXPECT_EQ(Read(nested(257), bag), VE_STREAM_BAD_DATA);
  EXPECT_EQ(Read(nested(100000), bag), VE_STREAM_BAD_DATA);

  // The writer refuses what the reader would refuse.
  VValueBagPtr root = AdoptRef(new VValueBag());
  VValueBag* b = root.Get();
  for (int i = 0; i < 257; ++i) b = b->AddElement(VString("d"));
  VPtrStream out;
  out.OpenWriting();
  EXPECT_NE(root->WriteToStream(&out), VE_OK);
  out.CloseWriting();
}

TEST(VValueBagStream, TruncatedOrCorruptedStreamsFailCleanly) {
  for (bool little : {false, true}) {
    Bytes valid = Write(*RichBag(), little);
    // Every truncation fails: the root's counts need every byte.
    for (size_t n = 0; n < valid.size(); ++n) {
      Bytes cut(valid.begin(), valid.begin() + ptrdiff_t(n));
      VValueBag bag;
      EXPECT_NE(Read(cut, bag), VE_OK) << "length " << n;
      EXPECT_TRUE(bag.IsEmpty());
    }
    // Every corrupted byte either fails or gives a bag that writes and reads back.
    for (size_t pos = 0; pos < valid.size(); ++pos)
      for (uint8_t mask : {0x01, 0x80, 0xFF}) {
        Bytes bad = valid;
        bad[pos] ^= mask;
        VValueBag bag;
        if (Read(bad, bag) == VE_OK) {
          VValueBag again;
          ASSERT_EQ(Read(Write(bag, little), again), VE_OK) << pos;
          EXPECT_TRUE(again.EqualToBag(bag)) << pos;
        } else {
          EXPECT_TRUE(bag.IsEmpty());
        }
      }
  }
}

TEST(VValueBagStream, FailedReadIsPushedOnTheErrorStack) {
  StErrorContextInstaller errors(false, true);
  Bytes bad = {'V', 'B', 'A', 'G', 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF};
  VPtrStream in(bad.data(), bad.size());
  in.OpenReading();
  VValueBag bag;
  EXPECT_EQ(bag.ReadFromStream(&in), VE_STREAM_BAD_DATA);
  in.CloseReading();
  EXPECT_EQ(errors.GetLastError(), VE_STREAM_BAD_DATA);
}
