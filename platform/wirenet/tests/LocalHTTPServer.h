// A local HTTP server for tests: python3 -m http.server bound to 127.0.0.1 on a free port,
// serving a folder, its request log written to a file. Stopped with the object.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace vkit::test {

class LocalHTTPServer {
 public:
  LocalHTTPServer(const std::string& folder, const std::string& log) {
    int out[2];
    if (pipe(out) != 0) return;
    fPid = fork();
    if (fPid == 0) {
      dup2(out[1], 1);
      const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(err, 2);
      close(out[0]);
      execlp("python3", "python3", "-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory",
             folder.c_str(), (char*)nullptr);
      _exit(127);
    }
    close(out[1]);
    // "Serving HTTP on 127.0.0.1 port 45678 (http://127.0.0.1:45678/) ..."
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    fStdout = out[0];
    const size_t at = line.find(" port ");
    if (at != std::string::npos) fPort = std::atoi(line.c_str() + at + 6);
  }
  ~LocalHTTPServer() {
    if (fPid > 0) {
      kill(fPid, SIGTERM);
      waitpid(fPid, nullptr, 0);
    }
    if (fStdout >= 0) close(fStdout);
  }
  int GetPort() const { return fPort; }
  std::string URL(const std::string& name) const {
    return "http://127.0.0.1:" + std::to_string(fPort) + "/" + name;
  }

 private:
  pid_t fPid = -1;
  int fStdout = -1;
  int fPort = 0;
};

}  // namespace vkit::test
