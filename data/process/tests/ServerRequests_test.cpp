// Sets and named selections of a remote client: plain names go to a server peer written in
// Python (data/named_server.py), which checks every body field by field and answers in its
// byte order; "$" names and "UserSet" stay with the client.
#include <gtest/gtest.h>

#include "clientserver/VQ7Connection.h"
#include "clientserver/tests/PythonPeer.h"
#include "data/process/SelectionsByName.h"
#include "data/process/SetsByName.h"
#include "data/process/tests/ProcessData.h"
#include "data/tests/ShopStructure.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/CDBQ7Set.h"

namespace q7::test {
namespace {

class ServerRequests : public ::testing::TestWithParam<const char*> {
 protected:
  VRefPtr<CDBQ7Set> EngineSet(std::initializer_list<sLONG> records) {
    VRefPtr<CDBQ7Set> set = AdoptRef(CreateSet(GetCritHandle(kKinds)));
    for (sLONG r : records) set->Set(r);
    return set;
  }
  std::vector<sLONG> Records(VNamedSet* set) {
    std::vector<sLONG> out;
    if (set) set->FillArrayOfLongs(out);
    return out;
  }
  std::vector<sLONG> Selection() {
    CDBQ7Selection* s = fProcess.Table(kKinds)->GetDBQ7Selection();
    return s ? s->GetRecords() : std::vector<sLONG>{};
  }

  TestStructure fShop{ShopDefinition()};
  Process fProcess{fShop};
};

TEST_P(ServerRequests, BodiesAndRepliesInTheServersOrder) {
  const bool big = std::string(GetParam()) == "big";
  q7test::PythonPeer peer(Q7_TEST_DATA_DIR "/named_server.py", GetParam());
  const int socket = peer.Connect();
  ASSERT_GE(socket, 0);
  VNameRouting r;
  r.fLanguage = fProcess.fLanguage.Get();
  r.fRemote = true;
  r.fChannel = AdoptRef(new VQ7Connection(socket, big));
  for (int i = 0; i < 10; ++i) {
    VRefPtr<CDBQ7Record> rec = AdoptRef(fShop.Base()->GetTable(kKinds)->NewRecord(fShop.Context()));
    ASSERT_EQ(rec->Save(), VE_OK);
  }
  VDBTableContext* kinds = fProcess.Table(kKinds);
  kinds->AllRecords(0);
  ASSERT_TRUE(kinds->GotoSelectedRecord(2, 0));

  // Sets.
  EXPECT_EQ(ens_createset(r, VString("srv"), kKinds, EngineSet({1, 2, 3}).Get(), 2, 1), 0);
  sLONG count = 0;
  EXPECT_EQ(ens_cardinal(r, VString("srv"), count), 0);
  EXPECT_EQ(count, 3);
  bool in = false;
  EXPECT_EQ(ens_isdedans_currentrecord(r, VString("srv"), in), 0);  // twice: the table is learnt
  EXPECT_TRUE(in);
  EXPECT_EQ(ens_isdedans_currentrecord(r, VString("srv"), in), 0);  // once
  EXPECT_EQ(ens_addtoset(r, VString("srv"), kKinds, 7, true), 0);
  EXPECT_EQ(ens_createset(r, VString("$mine"), kKinds, EngineSet({3, 8}).Get(), -1, -1), 0);
  EXPECT_EQ(ens_melange(r, kSetUnion, VString("srv"), VString("$mine"), VString("$both")), 0);
  EXPECT_EQ(Records(ens_GetNamedSet(r, VString("$both")).Get()), (std::vector<sLONG>{1, 2, 3, 7, 8}));
  EXPECT_EQ(ens_melange(r, kSetDifference, VString("srv"), VString("$mine"), VString("srv2")), 0);
  EXPECT_EQ(ens_melange(r, kSetIntersection, VString("srv"), VString("srv2"), VString("$in")), 0);
  EXPECT_EQ(Records(ens_GetNamedSet(r, VString("$in")).Get()), (std::vector<sLONG>{1, 2, 7}));
  EXPECT_EQ(ens_copyset(r, VString("srv"), VString("srv3")), 0);
  EXPECT_EQ(ens_copyset(r, VString("$mine"), VString("srv4")), 0);
  EXPECT_EQ(ens_useset(r, VString("srv4"), true), 0);
  EXPECT_EQ(Selection(), (std::vector<sLONG>{3, 8}));
  EXPECT_EQ(ens_deleteset(r, VString("srv")), 0);
  EXPECT_EQ(ens_cardinal(r, VString("srv"), count), 39);  // the server's answer
  EXPECT_EQ(ens_cardinal(r, VString("$gone"), count), kErrQ7_NoSuchSet);
  EXPECT_EQ(ens_createemptyset(r, VString("UserSet"), kKinds), 0);  // never sent
  EXPECT_EQ(ens_cardinal(r, VString("UserSet"), count), 0);

  // Named selections.
  kinds->AllRecords(0);
  EXPECT_EQ(sel_creselect(r, VString("sel"), kKinds), 0);
  EXPECT_EQ(sel_moveselect(r, VString("cut"), kKinds), 0);
  EXPECT_EQ(kinds->GetDBQ7Selection(), nullptr);
  EXPECT_EQ(sel_moveselect(r, VString("none"), kKinds), 0);  // no selection: no "s" part
  EXPECT_EQ(sel_useselect(r, VString("sel"), true), 0);
  EXPECT_EQ(Selection().size(), 10u);
  VRefPtr<VNamedSelection> copy = sel_GetNamedSelection(r, VString("sel"));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Count(), 10);
  EXPECT_EQ(copy->GetStamp(), 0x00090001u);
  EXPECT_EQ(sel_supselect(r, VString("sel")), 0);
  EXPECT_EQ(sel_supselect(r, VString("sel")), 39);

  r.fChannel = VRefPtr<IQ7RequestChannel>();  // closes the connection
  const std::vector<std::string> expected = {
      "28 srv 4 2 1 0 1,2,3",
      "27 srv",
      "26 srv 0 -1",
      "26 srv 4 2",
      "26 srv 4 2",
      "30 srv 4 7 1",
      "34 srv",
      "37 3 nsrv s4 nsrv2",
      "37 1 nsrv nsrv2 s",
      "38 srv srv3",
      "28 srv4 4 -1 -1 0 3,8",
      "36 srv4 1",
      "35 srv",
      "unknown 27",
      "23 sel 1 4 0 0,1,2,3,4,5,6,7,8,9",
      "23 cut 2 4 0 0,1,2,3,4,5,6,7,8,9",
      "23 none 2 4 -1 -",
      "21 sel 1",
      "24 sel",
      "22 sel",
      "unknown 22",
  };
  EXPECT_EQ(peer.Log(), expected);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, ServerRequests, ::testing::Values("big", "little"));

}  // namespace
}  // namespace q7::test
