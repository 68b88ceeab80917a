// A TCP port of the loopback address the system picked, held listening by
// the test as another program would hold it. Bound to 127.0.0.1 only, so
// runs in parallel never meet on it.
#ifndef OV3_TESTS_HELD_PORT_H
#define OV3_TESTS_HELD_PORT_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace ov3test {

class HeldPort {
 public:
  HeldPort() {
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && listen(fd_, 1) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &n) == 0)
      port_ = ntohs(a.sin_port);
  }
  ~HeldPort() { Release(); }
  HeldPort(const HeldPort &) = delete;
  HeldPort &operator=(const HeldPort &) = delete;

  // 0 when no port could be held.
  uint16_t port() const { return port_; }
  // The share's debug node that points its peer server at the port.
  std::string DebugNode() const {
    return "<fscache><proxy_port __type=\"u16\">" + std::to_string(port_) + "</proxy_port></fscache>";
  }
  void Release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = socket(AF_INET, SOCK_STREAM, 0);
  uint16_t port_ = 0;
};

}  // namespace ov3test

#endif
