// Request 71 against a socket peer written in Python that checks its 11-byte body and
// answers in either byte order, and the routing of a remote client's selectors.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "app/processes/VQ7Scheduler.h"
#include "app/settings/Q7DBParameters.h"
#include "app/tests/ProcessTestSupport.h"
#include "app/tests/SettingsTestSupport.h"
#include "clientserver/VQ7Connection.h"
#include "clientserver/tests/PythonPeer.h"

namespace q7test {

TEST(DBParamRequest, BodyIsElevenBytesInTheClientsOrder) {
  std::vector<uBYTE> body = EncodeGetSetDBParamBody(-3, 0x01020304, true, -2);
  ASSERT_EQ(body.size(), 11u);
  EXPECT_EQ(body[0], 1);
  sWORD table;
  sLONG selector, value;
  std::memcpy(&table, &body[1], 2);
  std::memcpy(&selector, &body[3], 4);
  std::memcpy(&value, &body[7], 4);
  EXPECT_EQ(table, -3);
  EXPECT_EQ(selector, 0x01020304);
  EXPECT_EQ(value, -2);
}

TEST_F(ProcessTest, RemoteClientRoutesEachSelectorToTheServerOrItself) {
  if (!HaveTool("python3")) GTEST_SKIP() << "no python3";
  for (const char* order : {"big", "little"}) {
    SCOPED_TRACE(order);
    PythonPeer peer(Q7_TEST_DATA_DIR "/db_param_server.py", order);
    int socket = peer.Connect();
    ASSERT_GE(socket, 0);
    auto connection = AdoptRef(new VQ7Connection(socket, std::string(order) == "big"));
    FakeShellDatabase db("/nowhere/Remote.Q7B");
    db.fRemote = true;
    db.fSettings = AdoptRef(VPreferences::Create());

    struct Results {
      sLONG cache, above, timeout, scheduler, charset, text36, unicode, local53, negative;
      VString text;
    } r{};
    std::atomic<bool> done{false};
    Start("client", [&](VQ7TaskConcrete* p) {
      p->SetServerConnection(connection.Get());
      r.cache = GetSetDBParam(1, 9, false, 0, nullptr, nullptr, &db, nullptr);
      r.above = GetSetDBParam(1, 100, false, 0, nullptr, nullptr, &db, nullptr);
      r.timeout = GetSetDBParam(1, 13, true, -7200, nullptr, nullptr, &db, nullptr);
      r.scheduler = GetSetDBParam(1, 12, true, -3, nullptr, nullptr, &db, nullptr);
      r.text = VString("kept");
      r.charset = GetSetDBParam(4, 17, false, 0, nullptr, &r.text, &db, nullptr);
      VString list("x;y");
      r.text36 = GetSetDBParam(1, 36, true, 0, nullptr, &list, &db, nullptr);
      r.unicode = GetSetDBParam(1, 41, false, 0, nullptr, nullptr, &db, nullptr);  // the client answers
      r.local53 = GetSetDBParam(1, 53, false, 0, nullptr, nullptr, &db, nullptr);  // local
      r.negative = GetSetDBParam(1, -5, true, 3, nullptr, nullptr, &db, nullptr);  // below 12: the server
      done = true;
    }, kStartFlag_Preemptive);
    ASSERT_TRUE(RunUntil([&] { return done.load(); }, 10000));
    EXPECT_EQ(r.cache, 9 * 100000);
    EXPECT_EQ(r.above, 100 * 100000);
    EXPECT_EQ(r.timeout, 13 * 100000 - 72000 + 1);
    EXPECT_EQ(r.scheduler, 12 * 100000 - 30 + 1);
    EXPECT_EQ(r.charset, 17 * 100000);
    EXPECT_EQ(r.text.ToUTF8(), "kept");  // the text does not travel
    EXPECT_EQ(r.text36, 36 * 100000 + 1);
    EXPECT_EQ(r.unicode, 1);
    EXPECT_GT(r.local53, 0);
    EXPECT_EQ(r.negative, -5 * 100000 + 30 + 1);
    connection.Clear();
    std::vector<std::string> expected = {"9 1 0 0",    "100 1 0 0", "13 1 1 -7200", "12 1 1 -3",
                                         "17 4 0 0",   "36 1 1 0",  "-5 1 1 3"};
    // The connection closes when its last reference goes (the process released its own).
    RunUntil([&] { return fManager.CountActiveTasks() == 0; }, 5000);
    EXPECT_EQ(peer.Log(), expected);
  }
}

TEST(DBParamRequest, WithoutAConnectionTheResultIsZero) {
  vkit::StErrorContextInstaller errors(false, true);
  EXPECT_EQ(SendGetSetDBParamRequest(nullptr, 1, 9, false, 0), 0);
  EXPECT_NE(errors.GetLastError(), VE_OK);
}

}  // namespace q7test
