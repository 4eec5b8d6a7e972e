#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <thread>

#include "app/processes/Q7SemaphoreEntryPoints.h"
#include "app/processes/VQ7SemaphoreRequest.h"
#include "app/tests/ProcessTestSupport.h"
#include "clientserver/VQ7Connection.h"

namespace q7test {

namespace {

// A server peer of big-endian byte order that serves request 88 for one client process
// (its process number on the server is 9), decoding the wire bytes itself.
class SemaphoreServerPeer {
 public:
  explicit SemaphoreServerPeer(int socket) : fSocket(socket), fThread([this] { _Serve(); }) {}
  ~SemaphoreServerPeer() {
    shutdown(fSocket, SHUT_RDWR);
    fThread.join();
    close(fSocket);
  }
  std::vector<sLONG> fTimeouts;  // the time-outs received, in order
  std::vector<std::string> fNames;

 private:
  bool _Read(void* p, size_t n) {
    auto* c = static_cast<char*>(p);
    while (n) {
      ssize_t r = recv(fSocket, c, n, 0);
      if (r <= 0) return false;
      c += r;
      n -= size_t(r);
    }
    return true;
  }
  static uint32_t BE32(const uBYTE* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
  void _Reply(uint16_t status, sLONG value, bool withValue) {
    uBYTE out[10] = {uBYTE(status >> 8), uBYTE(status), 0, 0, 0, uBYTE(withValue ? 4 : 0)};
    uint32_t v = uint32_t(value);
    out[6] = uBYTE(v >> 24), out[7] = uBYTE(v >> 16), out[8] = uBYTE(v >> 8), out[9] = uBYTE(v);
    send(fSocket, out, withValue ? 10 : 6, MSG_NOSIGNAL);
  }
  void _Serve() {
    for (;;) {
      uBYTE header[6];
      if (!_Read(header, 6)) return;
      uint16_t number = uint16_t(header[0] << 8 | header[1]);
      uint32_t length = BE32(header + 2);
      std::vector<uBYTE> body(length);
      if (!_Read(body.data(), length) || number != 88 || length < 5) return _Reply(1, 0, false);
      uint32_t units = BE32(body.data());
      if (length < 5 + units * 2) return _Reply(1, 0, false);
      std::string name;
      for (uint32_t i = 0; i < units; ++i) name += char(body[4 + 2 * i + 1]);  // ASCII names, high byte first
      size_t at = 4 + units * 2;
      uBYTE op = body[at];
      if (op == 1) fTimeouts.push_back(sLONG(BE32(body.data() + at + 1)));
      fNames.push_back(name);
      if (name == "fail") {
        _Reply(1, 0, false);
        continue;
      }
      sLONG reply = 0;
      auto it = fOwners.find(name);
      switch (op) {
        case 0: case 1:
          if (it == fOwners.end()) fOwners[name] = 9;
          reply = it == fOwners.end() || it->second == 9;
          break;
        case 2: reply = it == fOwners.end() ? 0 : it->second; break;
        case 3:
          reply = it != fOwners.end() && it->second == 9;
          if (reply) fOwners.erase(it);
          break;
      }
      _Reply(0, reply, true);
    }
  }
  int fSocket;
  std::map<std::string, sLONG> fOwners{{"other", 4}};
  std::thread fThread;
};

}  // namespace

TEST(SemaphoreRequest, BodyIsTheNameTheOperationAndTheTimeOutInTheServersOrder) {
  using R = VQ7SemaphoreRequest;
  std::vector<uBYTE> swapped = R::EncodeBody(VString("ab"), R::eTakeWithTimeout, 0x01020304, kIsLittleEndian);
  EXPECT_EQ(swapped, (std::vector<uBYTE>{0, 0, 0, 2, 0, 'a', 0, 'b', 1, 1, 2, 3, 4}));
  std::vector<uBYTE> plain = R::EncodeBody(VString("ab"), R::eClear, 77, !kIsLittleEndian);
  EXPECT_EQ(plain, (std::vector<uBYTE>{2, 0, 0, 0, 'a', 0, 'b', 0, 3}));  // no time-out but for operation 1
  sLONG value = 0;
  EXPECT_TRUE(R::DecodeReply({0, 0, 0, 5}, kIsLittleEndian, value));
  EXPECT_EQ(value, 5);
  EXPECT_FALSE(R::DecodeReply({0, 0, 5}, kIsLittleEndian, value));
}

TEST_F(ProcessTest, RemoteClientTakesGlobalSemaphoresOnTheServer) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  SemaphoreServerPeer server(pair[1]);
  auto connection = AdoptRef(new VQ7Connection(pair[0], true));
  fApp.fDatabase.fRemote = true;
  IQ7DatabaseApplication::SetRunning(&fApp);

  struct Results {
    bool took, tookAgain, tookOther, tookWithTimeout, exists, cleared, clearedAgain, local, failed;
    sLONG owner, otherOwner, missingOwner;
  } r{};
  std::atomic<bool> done{false};
  Start("client", [&](VQ7TaskConcrete* p) {
    p->SetServerConnection(connection.Get());
    IQ7LanguageContext* c = p->RetainLanguageContext().Get();
    sLONG me = p->GetProcessNumber();
    r.took = sema_SetSemaphore(c, VString("job"), me);
    r.tookAgain = sema_SetSemaphore(c, VString("job"), me);
    r.tookOther = sema_SetSemaphore(c, VString("other"), me);
    r.tookWithTimeout = sema_SetSemaphoreWithTimeout(c, VString("other"), me, 250);
    r.exists = sema_GetSemaphoreOwner(c, VString("job"), &r.owner);
    sema_GetSemaphoreOwner(c, VString("other"), &r.otherOwner);
    sema_GetSemaphoreOwner(c, VString("none"), &r.missingOwner);
    r.cleared = sema_ClearSemaphore(c, VString("job"), me);
    r.clearedAgain = sema_ClearSemaphore(c, VString("job"), me);
    r.local = sema_SetSemaphore(c, VString("$other"), me);  // local: the client's own list
    r.failed = sema_SetSemaphore(c, VString("fail"), me);
    done = true;
  }, kStartFlag_Preemptive | kStartFlag_LanguageContexts);
  ASSERT_TRUE(RunUntil([&] { return done.load(); }, 10000));
  EXPECT_TRUE(r.took);
  EXPECT_TRUE(r.tookAgain);
  EXPECT_FALSE(r.tookOther);
  EXPECT_FALSE(r.tookWithTimeout);
  EXPECT_TRUE(r.exists);
  EXPECT_EQ(r.owner, -9);       // the reply negated
  EXPECT_EQ(r.otherOwner, -4);
  EXPECT_EQ(r.missingOwner, 0);
  EXPECT_TRUE(r.cleared);
  EXPECT_FALSE(r.clearedAgain);
  EXPECT_TRUE(r.local);
  EXPECT_FALSE(r.failed);
  EXPECT_EQ(server.fTimeouts, std::vector<sLONG>{250});
  EXPECT_EQ(server.fNames.size(), 10u);  // the local name never went to the server
  // The local one was released with its owner when the process ended.
  EXPECT_FALSE(fApp.fDatabase.fSemaphores.GetSemaphoreOwner(VString("other"), nullptr));
}

TEST(Connection, ALostServerGivesNoReply) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  close(pair[1]);
  auto connection = AdoptRef(new VQ7Connection(pair[0], false, 1000));
  sLONG value = 123;
  EXPECT_FALSE(VQ7SemaphoreRequest::Send(connection.Get(), VString("x"), VQ7SemaphoreRequest::eTake, 0, value));
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(VQ7SemaphoreRequest::Send(nullptr, VString("x"), VQ7SemaphoreRequest::eTake, 0, value));
}

}  // namespace q7test
