// The manager's search chain, the file table, request 11 and copying between containers.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

#include "app/processes/IQ7RequestChannel.h"
#include "clientserver/Q7RequestNumbers.h"
#include "database/CPseudoResManager.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7::test {

using namespace vkit;

namespace {

constexpr OsType kTest = FourCC("TEST");

// An in-memory container with names, for the chain.
class MemoryContainer : public CPseudoResContainer {
 public:
  explicit MemoryContainer(CPseudoResManager* manager) : CPseudoResContainer(std::string(), false, manager) {}
  bool GetRes(OsType type, sWORD id, std::vector<uint8_t>& out) const override { return GetResData(type, id, out); }
  VError AddRes(OsType type, sWORD id, const void* data, VSize size) override {
    return AddResData(type, id, data, size) == 0 ? VE_OK : VE_UNKNOWN_ERROR;
  }
  bool GetResData(OsType type, sLONG id, std::vector<uint8_t>& out) const override {
    auto it = fData.find({type, id});
    if (it == fData.end()) return false;
    out = it->second;
    return true;
  }
  sWORD AddResData(OsType type, sLONG id, const void* data, VSize size) override {
    auto* p = static_cast<const uint8_t*>(data);
    fData[{type, id}] = std::vector<uint8_t>(p, p + size);
    return 0;
  }
  sWORD AddResource(OsType type, sLONG id, const void* data, VSize size, const VResourceInfo* info, uLONG*) override {
    if (info) fNames[{type, id}] = info->GetName();
    return AddResData(type, id, data, size);
  }
  bool FindID(OsType type, sLONG id) const override { return fData.count({type, id}) != 0; }
  sWORD GetResName(OsType type, sLONG id, VString& out) const override {
    out.Clear();
    if (!FindID(type, id)) return kRes_NotFound;
    auto it = fNames.find({type, id});
    if (it != fNames.end()) out = it->second;
    return kRes_OK;
  }
  sLONG GetResSize(OsType type, sLONG id) const override {
    auto it = fData.find({type, id});
    return it == fData.end() ? -1 : sLONG(it->second.size());
  }
  sLONG CompteTypes() const override { return sLONG(Types().size()); }
  uLONG GetIndTyp(sWORD index) const override {
    auto t = Types();
    return index >= 1 && size_t(index) <= t.size() ? t[size_t(index) - 1] : FourCC("????");
  }
  sWORD GetResIDList(OsType type, std::vector<sLONG>& ids) const override {
    for (auto& [key, value] : fData)
      if (key.first == type) ids.push_back(key.second);
    return 0;
  }
  sWORD GetResBytes(OsType type, sLONG id, std::vector<uint8_t>& out) const override {
    if (fDamaged.count({type, id})) return kRes_IOError;
    return CPseudoResContainer::GetResBytes(type, id, out);
  }
  bool RemoveAll() override {
    fData.clear();
    return true;
  }
  std::vector<uLONG> Types() const {
    std::vector<uLONG> t;
    for (auto& [key, value] : fData)
      if (t.empty() || t.back() != key.first) t.push_back(key.first);
    return t;
  }
  void Put(OsType type, sLONG id, const char* text) { AddResData(type, id, text, strlen(text)); }
  std::map<std::pair<uLONG, sLONG>, std::vector<uint8_t>> fData;
  std::map<std::pair<uLONG, sLONG>, VString> fNames;
  std::set<std::pair<uLONG, sLONG>> fDamaged;
};

std::string Text(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

TEST(ResourceManager, SearchesFromTheCurrentContainerDown) {
  CPseudoResManager manager;
  MemoryContainer a(&manager), b(&manager);
  a.Put(kTest, 1, "in A");
  a.Put(kTest, 2, "only A");
  b.Put(kTest, 1, "in B");
  manager.AddResFile(&a);
  manager.AddResFile(&b);
  std::vector<uint8_t> data;
  ASSERT_TRUE(manager.GetResData(kTest, 1, data));
  EXPECT_EQ("in B", Text(data));
  ASSERT_TRUE(manager.GetResData(kTest, 2, data));
  EXPECT_EQ("only A", Text(data));
  EXPECT_EQ(&a, manager.FindID(kTest, 2));
  manager.SetCurFile(&a);
  ASSERT_TRUE(manager.GetResData(kTest, 1, data));
  EXPECT_EQ("in A", Text(data));
  sWORD error = 0;
  EXPECT_FALSE(manager.GetResData(kTest, 9, data, &error));
  EXPECT_EQ(kRes_NotFound, error);
  VString name("stale");
  EXPECT_EQ(kRes_NotFound, manager.GetResName(kTest, 9, name));
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_EQ(-1, manager.GetResSize(kTest, 9));
  EXPECT_EQ(4, manager.GetResSize(kTest, 1));
  EXPECT_EQ(0, manager.AddResData(kTest, 3, "new", 3));
  EXPECT_TRUE(a.FindID(kTest, 3));
  // Removing the current container at the end of the chain makes the one before current.
  manager.SetCurFile(&a);
  manager.RemoveFile(&a);
  EXPECT_EQ(&b, manager.GetCurFile());
  manager.RemoveFile(&b);
  EXPECT_EQ(nullptr, manager.GetCurFile());
  EXPECT_EQ(kRes_NoContainer, manager.AddResData(kTest, 3, "x", 1));
}

TEST(ResourceManager, FileIDsAreReusedSmallestFirst) {
  auto first = std::make_unique<MemoryContainer>(nullptr);
  auto second = std::make_unique<MemoryContainer>(nullptr);
  auto third = std::make_unique<MemoryContainer>(nullptr);
  sWORD id2 = second->GetFileID();
  EXPECT_EQ(first->GetFileID() + 1, id2);
  EXPECT_EQ(id2 + 1, third->GetFileID());
  EXPECT_EQ(second.get(), CPseudoResManager::FindFileByID(id2));
  second.reset();
  EXPECT_EQ(nullptr, CPseudoResManager::FindFileByID(id2));
  MemoryContainer again(nullptr);
  EXPECT_EQ(id2, again.GetFileID());
  EXPECT_EQ(nullptr, CPseudoResManager::FindFileByID(0));
  EXPECT_EQ(nullptr, CPseudoResManager::FindFileByID(-3));
  EXPECT_EQ(nullptr, CPseudoResManager::FindFileByID(third->GetFileID() + 100));
}

TEST(ResourceManager, CloneCopiesThroughTheFilterAndStopsAtADamagedResource) {
  MemoryContainer source(nullptr), destination(nullptr);
  source.Put(kTest, 1, "one");
  source.Put(kTest, 2, "two");
  source.Put(FourCC("SKIP"), 1, "skipped");
  struct SkipFilter : IResourceFilter {
    bool Filter(OsType type, sLONG, bool, std::vector<uint8_t>& data, OsType& typeToWrite, bool&) override {
      if (type == FourCC("SKIP")) return false;
      data.push_back('!');
      typeToWrite = FourCC("COPY");
      return true;
    }
  } filter;
  EXPECT_TRUE(CPseudoResManager::Clone(destination, source, &filter));
  EXPECT_EQ(2u, destination.fData.size());
  EXPECT_EQ("two!", Text(destination.fData[{FourCC("COPY"), 2}]));
  source.fDamaged.insert({kTest, 2});
  EXPECT_FALSE(CPseudoResManager::Clone(destination, source, nullptr));
  EXPECT_TRUE(destination.FindID(kTest, 1));  // copied before the damaged one
}

// A channel that answers every request with a fixed reply.
class FixedChannel : public IQ7RequestChannel {
 public:
  FixedChannel(std::vector<uBYTE> reply, bool swap) : fReply(std::move(reply)), fSwap(swap) {}
  bool PeerNeedsSwap() const override { return fSwap; }
  VError SendRequest(sWORD request, const std::vector<uBYTE>& body, std::vector<uBYTE>& out) override {
    fRequest = request;
    fBody = body;
    out = fReply;
    return VE_OK;
  }
  std::vector<uBYTE> fReply, fBody;
  bool fSwap;
  sWORD fRequest = 0;
};

TEST(ResourceManager, Request11GivesTheServerFileIDs) {
  sWORD structure = -1, custom = -1;
  VRefPtr<FixedChannel> channel(new FixedChannel({3, 0, 4, 0}, false), true);
  EXPECT_EQ(VE_OK, CPseudoResManager::OpenFileOnServer(channel.Get(), structure, custom));
  EXPECT_EQ(kQ7Request_OpenStructureResources, channel->fRequest);
  EXPECT_TRUE(channel->fBody.empty());
  EXPECT_EQ(3, structure);
  EXPECT_EQ(4, custom);
  VRefPtr<FixedChannel> swapped(new FixedChannel({0, 3, 0, 0}, true), true);
  EXPECT_EQ(VE_OK, CPseudoResManager::OpenFileOnServer(swapped.Get(), structure, custom));
  EXPECT_EQ(3, structure);
  EXPECT_EQ(0, custom);
  VRefPtr<FixedChannel> none(new FixedChannel({0, 0, 0, 0}, false), true);
  EXPECT_EQ(VE_OK, CPseudoResManager::OpenFileOnServer(none.Get(), structure, custom));
  EXPECT_EQ(0, structure);
  VRefPtr<FixedChannel> shortReply(new FixedChannel({1}, false), true);
  EXPECT_EQ(VE_CS_SHORT_REPLY, CPseudoResManager::OpenFileOnServer(shortReply.Get(), structure, custom));
}

TEST(VResourceInfo, TimeStampsCountSecondsSince1904) {
  VTime t;
  VResourceInfo::ConvertTimeStampToVTime(0, t, false);
  VTime expected;
  expected.FromUTCTime(1904, 1, 1);
  EXPECT_EQ(expected, t);
  expected.FromUTCTime(1904, 1, 1, 0, 1, 0);
  sLONG seconds = 0;
  VResourceInfo::ConvertVTimeToTimeStamp(expected, seconds);
  EXPECT_EQ(60, seconds);
}

}  // namespace

}  // namespace q7::test
