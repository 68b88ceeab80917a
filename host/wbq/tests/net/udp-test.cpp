// The shop network's UDP socket on loopback, against a plain socket as
// the other cabinet.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "wbq-fixture.h"

namespace wbq_test {
namespace {


class UdpTest : public WbqTest {
 protected:
  void SetUp() override {
    WbqTest::SetUp();
    wbq_host_config config = base_config();
    ASSERT_EQ(wbq_host_configure(&config), WBQ_OK);
    ASSERT_EQ(wbq_net_udp_initialize(), WBQ_OK);
    ASSERT_EQ(wbq_net_udp_open(0, &port_), WBQ_OK);
    peer_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sa = loopback(0);
    socklen_t length = sizeof sa;
    ASSERT_EQ(bind(peer_, reinterpret_cast<sockaddr *>(&sa), sizeof sa), 0);
    ASSERT_EQ(getsockname(peer_, reinterpret_cast<sockaddr *>(&sa), &length), 0);
    peer_port_ = ntohs(sa.sin_port);
  }
  void TearDown() override {
    close(peer_);
    wbq_net_udp_finalize();
    WbqTest::TearDown();
  }

  void peer_send(const std::string &text) {
    sockaddr_in to = loopback(port_);
    ASSERT_EQ(sendto(peer_, text.data(), text.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to),
              static_cast<ssize_t>(text.size()));
  }

  uint16_t port_ = 0, peer_port_ = 0;
  int peer_ = -1;
};

TEST_F(UdpTest, DatagramsBothWays) {
  char buffer[272];
  EXPECT_EQ(wbq_net_udp_recvfrom(buffer, sizeof buffer, nullptr, nullptr, 0), 0);
  peer_send("announce");
  peer_send("again");
  uint32_t from = 0;
  uint16_t from_port = 0;
  ASSERT_EQ(wbq_net_udp_recvfrom(buffer, sizeof buffer, &from, &from_port, kWaitMs), 8);
  EXPECT_EQ(std::string(buffer, 8), "announce");
  EXPECT_EQ(from, kLoopback);
  EXPECT_EQ(from_port, peer_port_);
  ASSERT_EQ(wbq_net_udp_recvfrom(buffer, sizeof buffer, nullptr, nullptr, kWaitMs), 5);

  ASSERT_EQ(wbq_net_udp_sendto("reply", 5, from, from_port), WBQ_OK);
  pollfd p = {peer_, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, kWaitMs), 1);
  EXPECT_EQ(recv(peer_, buffer, sizeof buffer, 0), 5);
  EXPECT_EQ(std::string(buffer, 5), "reply");
}

TEST_F(UdpTest, OversizedDatagramIsDroppedAndTheNextReads) {
  char buffer[272];
  peer_send(std::string(300, 'x'));
  peer_send("fits");
  EXPECT_EQ(wbq_net_udp_recvfrom(buffer, sizeof buffer, nullptr, nullptr, kWaitMs), WBQ_ERR_SIZE);
  EXPECT_EQ(wbq_net_udp_recvfrom(buffer, sizeof buffer, nullptr, nullptr, kWaitMs), 4);
  std::string too_long(WBQ_NET_MESSAGE_MAX + 1, 'y');
  EXPECT_EQ(wbq_net_udp_sendto(too_long.data(), static_cast<int>(too_long.size()), kLoopback, peer_port_),
            WBQ_ERR_SIZE);
}

TEST_F(UdpTest, ClosedSocketRefuses) {
  EXPECT_EQ(wbq_net_udp_open(0, nullptr), WBQ_ERR_STATE);  // already open
  ASSERT_EQ(wbq_net_udp_close(), WBQ_OK);
  char buffer[16];
  EXPECT_EQ(wbq_net_udp_recvfrom(buffer, sizeof buffer, nullptr, nullptr, 0), WBQ_ERR_STATE);
  EXPECT_EQ(wbq_net_udp_sendto("x", 1, kLoopback, peer_port_), WBQ_ERR_STATE);
}

}  // namespace
}  // namespace wbq_test
