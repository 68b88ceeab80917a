// Cabinets of one shop inside one test program: the core booted with its
// network once, each cabinet on a loopback address of its own
// (127.0.0.2 up) and all on one port picked free for the program (and held
// on 127.0.0.1 meanwhile, so that no other program picks it), each naming
// the others as its broadcast targets.
#ifndef NETWORK_MATCHING_LAN_FIXTURE_H
#define NETWORK_MATCHING_LAN_FIXTURE_H

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kzm-net.h"
#include "kzm-test-core.h"
#include "lan-comm.h"
#include "net/net.h"

namespace lan_test {

inline uint32_t Loopback(int32_t host) { return htonl(0x7f000000u | (uint32_t)host); }

class LanTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    core_ = new kzm_test::booted_core();
    kzm_net_boot(nullptr);
    port_ = PickPort();
  }
  static void TearDownTestSuite() {
    kzm_net_close(probe_);
    kzm_net_shutdown();
    delete core_;
    core_ = nullptr;
  }

  static uint16_t PickPort() {
    probe_ = kzm_net_socket(KZM_NET_PROTOCOL_UDP);
    uint32_t address = 0;
    uint16_t port = 0;
    EXPECT_EQ(kzm_net_bind(probe_, Loopback(1), 0), 0);
    EXPECT_EQ(kzm_net_sockname(probe_, &address, &port), 0);
    return port;
  }

  static LanEndpoint Endpoint(int32_t host) { return LanEndpoint{Loopback(host), port_}; }

  // Cabinet host (2 up) among the hosts of a shop of count cabinets.
  static LanSettings Settings(int32_t host, int32_t count) {
    LanSettings settings;
    settings.bindAddress = Loopback(host);
    settings.bindPort = port_;
    for (int32_t other = 2; other < 2 + count; ++other)
      if (other != host) settings.targets.push_back(Endpoint(other));
    return settings;
  }

  static kzm_test::booted_core *core_;
  static uint16_t port_;
  static int32_t probe_;
};

inline kzm_test::booted_core *LanTest::core_ = nullptr;
inline uint16_t LanTest::port_ = 0;
inline int32_t LanTest::probe_ = 0;

}  // namespace lan_test

#endif
