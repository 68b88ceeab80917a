// The credit library's keep-alive test against three loopback targets
// started by the case: ROUTER answers its probes, CENTER takes the link
// and stays silent (each test waits for its answer a while), SERVER is a
// closed port.
#ifndef TESTMENU_TESTS_KEEPALIVE_TARGETS_H
#define TESTMENU_TESTS_KEEPALIVE_TARGETS_H

#include <unistd.h>

#include "kzm-test-tcp-target.h"
#include "wbq-host.h"

namespace testmenu_test {

class KeepAliveTargets {
 public:
  KeepAliveTargets() : center_(kzm_test::tcp_listener(&center_port_)) {}
  ~KeepAliveTargets() {
    if (center_ >= 0) close(center_);
  }
  KeepAliveTargets(const KeepAliveTargets &) = delete;
  KeepAliveTargets &operator=(const KeepAliveTargets &) = delete;

  bool Listening() const { return center_ >= 0; }
  // The cabinet's ROUTER, CENTER and SERVER.
  void Fill(wbq_host_target targets[3]) const {
    targets[0] = {kLoopback, router_.port()};
    targets[1] = {kLoopback, center_port_};
    targets[2] = {kLoopback, kzm_test::closed_tcp_port()};
  }

 private:
  static constexpr unsigned kLoopback = 0x7f000001;
  kzm_test::tcp_echo_target router_;
  uint16_t center_port_ = 0;
  int center_;
};

}  // namespace testmenu_test

#endif
