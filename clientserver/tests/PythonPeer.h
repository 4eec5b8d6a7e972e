// A server peer written in Python for the request tests: the script is started with the
// byte order ("big" or "little"), prints the port it listens on (127.0.0.1), serves one
// connection, and prints what it received once the connection is closed.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace q7test {

// The Python peer, started on a free port of 127.0.0.1.
class PythonPeer {
 public:
  PythonPeer(const std::string& script, const char* order) {
    std::string command = "python3 '" + script + "' " + order;
    fPipe = ::popen(command.c_str(), "r");
    int port = 0;
    if (fPipe && std::fscanf(fPipe, "%d", &port) == 1) fPort = port;
  }
  ~PythonPeer() {
    if (fPipe) ::pclose(fPipe);
  }
  // A connected socket, or -1.
  int Connect() const {
    if (fPort <= 0) return -1;
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(fPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(s);
      return -1;
    }
    return s;
  }
  // What the peer received, once the connection is closed.
  std::vector<std::string> Log() {
    std::vector<std::string> lines;
    char line[256];
    while (fPipe && std::fgets(line, sizeof line, fPipe)) {
      std::string text(line);
      if (!text.empty() && text.back() == '\n') text.pop_back();
      if (!text.empty()) lines.push_back(text);
    }
    return lines;
  }

 private:
  FILE* fPipe = nullptr;
  int fPort = 0;
};

}  // namespace q7test
