// The HTTP client's GET against a local server: the body of a found file, the status of a
// missing one, and the schemes it refuses to speak.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/wirenet/VHTTPClient.h"
#include "platform/wirenet/tests/LocalHTTPServer.h"

namespace vkit {
namespace {

TEST(VHTTPClient, GetsBodiesAndStatuses) {
  char pattern[] = "/tmp/q7-http-XXXXXX";
  ASSERT_TRUE(mkdtemp(pattern));
  const std::string folder = pattern;
  std::ofstream(folder + "/a.txt") << "hello";
  {
    test::LocalHTTPServer server(folder, folder + "/log.txt");
    ASSERT_GT(server.GetPort(), 0);
    VHTTPClient found(VString(server.URL("a.txt").c_str()));
    ASSERT_EQ(found.Get(), VE_OK);
    EXPECT_EQ(found.GetStatusCode(), 200);
    EXPECT_EQ(std::string(found.GetBody().begin(), found.GetBody().end()), "hello");
    VHTTPClient missing(VString(server.URL("none.txt").c_str()));
    ASSERT_EQ(missing.Get(), VE_OK);
    EXPECT_EQ(missing.GetStatusCode(), 404);
    VHTTPClient small(VString(server.URL("a.txt").c_str()));
    small.SetMaxBodySize(2);
    EXPECT_EQ(small.Get(), VE_HTTP_CLIENT_FAILED);
    EXPECT_TRUE(small.GetBody().empty());
  }
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
    VHTTPClient refused{VString(url)};
    EXPECT_EQ(refused.Get(), VE_HTTP_CLIENT_FAILED) << url;
  }
  std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
}  // namespace vkit
