// The shop network's TCP links on loopback: message boundaries kept, a
// closed or broken peer reads as closed, the connect wait polled from a
// worker thread answers busy until the link stands.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include "wbq-fixture.h"

namespace wbq_test {
namespace {


class TcpTest : public WbqTest {
 protected:
  void SetUp() override {
    WbqTest::SetUp();
    configure_with_busy_polls(0);
  }
  void TearDown() override {
    wbq_net_tcp_finalize();
    WbqTest::TearDown();
  }
  void configure_with_busy_polls(int polls) {
    wbq_host_config config = base_config();
    config.tcp_connect_busy_polls = polls;
    ASSERT_EQ(wbq_host_configure(&config), WBQ_OK);
    ASSERT_EQ(wbq_net_tcp_initialize(), WBQ_OK);
  }

  uint16_t listen_port() {
    uint16_t port = 0;
    EXPECT_EQ(wbq_net_tcp_server_listen(0, &port), WBQ_OK);
    EXPECT_NE(port, 0);
    return port;
  }

  // Polls the connect wait to its end: its answer, busy answers counted.
  static int finish_connect(int *busy = nullptr, int *output = nullptr) {
    int out = -1, rc = WBQ_WAIT_BUSY, seen = 0;
    for (long poll = 0; poll < 10000000 && (rc = wbq_net_tcp_client_connect_wait(&out)) == WBQ_WAIT_BUSY; ++poll) ++seen;
    if (busy) *busy = seen;
    if (output) *output = out;
    return rc;
  }

  static void accept_into(int slot) {
    int rc = 0;
    for (long poll = 0; poll < 10000000 && (rc = wbq_net_tcp_server_accept(slot, nullptr, nullptr)) == 0; ++poll) {
    }
    ASSERT_EQ(rc, 1);
  }

  // A client linked to server slot 0.
  void link() {
    uint16_t port = listen_port();
    ASSERT_EQ(wbq_net_tcp_client_connect_request(kLoopback, port), WBQ_OK);
    ASSERT_EQ(finish_connect(), WBQ_OK);
    accept_into(0);
  }

  static std::string receive(int link, int size = 528) {
    std::string buffer(static_cast<size_t>(size), '\0');
    int n = wbq_net_tcp_recvfrom(link, buffer.data(), size, kWaitMs);
    return n > 0 ? buffer.substr(0, static_cast<size_t>(n)) : "<" + std::to_string(n) + ">";
  }

  static int send(int link, const std::string &text) {
    return wbq_net_tcp_sendto(link, text.data(), static_cast<int>(text.size()));
  }
};

TEST_F(TcpTest, BackToBackMessagesArriveAsTwoReads) {
  link();
  ASSERT_EQ(send(WBQ_NET_CLIENT_LINK, "first"), WBQ_OK);
  ASSERT_EQ(send(WBQ_NET_CLIENT_LINK, "second message"), WBQ_OK);
  EXPECT_EQ(receive(0), "first");
  EXPECT_EQ(receive(0), "second message");
  char buffer[8];
  EXPECT_EQ(wbq_net_tcp_recvfrom(0, buffer, sizeof buffer, 0), 0);
  ASSERT_EQ(send(0, "answer"), WBQ_OK);
  ASSERT_EQ(send(0, "again"), WBQ_OK);
  EXPECT_EQ(receive(WBQ_NET_CLIENT_LINK), "answer");
  EXPECT_EQ(receive(WBQ_NET_CLIENT_LINK), "again");
}

TEST_F(TcpTest, SizesAtTheLimitsAndTooSmallABuffer) {
  link();
  std::string largest(WBQ_NET_MESSAGE_MAX, 'm');
  EXPECT_EQ(send(0, largest + "x"), WBQ_ERR_SIZE);
  EXPECT_EQ(send(0, ""), WBQ_ERR_SIZE);
  ASSERT_EQ(send(0, largest), WBQ_OK);
  char small[528];
  EXPECT_EQ(wbq_net_tcp_recvfrom(WBQ_NET_CLIENT_LINK, small, sizeof small, kWaitMs), WBQ_ERR_SIZE);
  EXPECT_EQ(receive(WBQ_NET_CLIENT_LINK, WBQ_NET_MESSAGE_MAX), largest);
}

TEST_F(TcpTest, AClosedPeerReadsClosedAfterItsLastMessage) {
  link();
  ASSERT_EQ(send(WBQ_NET_CLIENT_LINK, "last words"), WBQ_OK);
  ASSERT_EQ(wbq_net_tcp_client_disconnect(), WBQ_OK);
  EXPECT_EQ(receive(0), "last words");
  EXPECT_EQ(receive(0), "<-2>");
  EXPECT_EQ(receive(0), "<-2>");
  EXPECT_EQ(wbq_net_tcp_server_close_dstsocket(0), WBQ_OK);
  EXPECT_EQ(wbq_net_tcp_server_close_dstsocket(0), WBQ_ERR_STATE);
}

TEST_F(TcpTest, APeerSendingNoMessagesReadsClosed) {
  uint16_t port = listen_port();
  int raw = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa = loopback(port);
  ASSERT_EQ(connect(raw, reinterpret_cast<sockaddr *>(&sa), sizeof sa), 0);
  accept_into(3);
  ASSERT_EQ(write(raw, "GET / HTTP/1.0\r\n\r\n", 18), 18);
  EXPECT_EQ(receive(3), "<-2>");
  close(raw);
}

TEST_F(TcpTest, ConnectWaitAnswersBusyOnTheWorkerUntilLinked) {
  configure_with_busy_polls(3);
  uint16_t port = listen_port();
  ASSERT_EQ(wbq_net_tcp_client_connect_request(kLoopback, port), WBQ_OK);
  EXPECT_EQ(wbq_net_tcp_client_connect_request(kLoopback, port), WBQ_REFUSED);
  int busy = 0, rc = 0, output = -1;
  std::thread worker([&] { rc = finish_connect(&busy, &output); });
  accept_into(0);
  worker.join();
  EXPECT_EQ(rc, WBQ_OK);
  EXPECT_EQ(output, 0);
  EXPECT_GE(busy, 3);
  EXPECT_EQ(send(WBQ_NET_CLIENT_LINK, "linked"), WBQ_OK);
  EXPECT_EQ(receive(0), "linked");
}

TEST_F(TcpTest, RefusedConnectsAndCallsOutOfOrder) {
  uint16_t port = listen_port();
  ASSERT_EQ(wbq_net_tcp_server_close_dstsocket_all(), WBQ_OK);
  EXPECT_EQ(wbq_net_tcp_server_accept(0, nullptr, nullptr), WBQ_ERR_STATE);
  ASSERT_EQ(wbq_net_tcp_client_connect_request(kLoopback, port), WBQ_OK);
  int output = 0;
  EXPECT_EQ(finish_connect(nullptr, &output), WBQ_ERR_NET);
  EXPECT_EQ(output, ECONNREFUSED);
  EXPECT_EQ(wbq_net_tcp_client_connect_wait(&output), WBQ_ERR_STATE);
  EXPECT_EQ(wbq_net_tcp_client_connect_request(0, port), WBQ_REFUSED);
  EXPECT_EQ(send(WBQ_NET_CLIENT_LINK, "nobody"), WBQ_ERR_STATE);
  EXPECT_EQ(send(WBQ_NET_LINKS, "nobody"), WBQ_ERR_NET);
  EXPECT_EQ(wbq_net_tcp_finalize(), WBQ_OK);
  EXPECT_EQ(wbq_net_tcp_server_listen(0, nullptr), WBQ_ERR_STATE);
}

// Two cabinets on one machine, each on its own shop address, share the
// links' port: the TCP listener and the UDP socket are bound to the
// configured address, so the port stays free on any other one and taken
// on this one.
class ShopAddressTest : public WbqTest {
 protected:
  void TearDown() override {
    wbq_net_udp_finalize();
    wbq_net_tcp_finalize();
    WbqTest::TearDown();
  }
};

TEST_F(ShopAddressTest, TheLinksBindTheConfiguredAddressOnly) {
  constexpr uint32_t kOwn = 0x7f000002, kOther = 0x7f000003;
  wbq_host_config config = base_config();
  config.net_address[0] = kOwn;
  config.net_mask = 0xff000000u;
  ASSERT_EQ(wbq_host_configure(&config), WBQ_OK);
  ASSERT_EQ(wbq_net_tcp_initialize(), WBQ_OK);
  ASSERT_EQ(wbq_net_udp_initialize(), WBQ_OK);
  uint16_t tcp = 0, udp = 0;
  ASSERT_EQ(wbq_net_tcp_server_listen(0, &tcp), WBQ_OK);
  ASSERT_EQ(wbq_net_udp_open(0, &udp), WBQ_OK);
  auto binds = [](int type, uint32_t address, uint16_t port) {
    const int fd = socket(AF_INET, type, 0);
    sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(address);
    sa.sin_port = htons(port);
    const bool bound = bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) == 0;
    close(fd);
    return bound;
  };
  const struct {
    int type;
    uint16_t port;
  } links[] = {{SOCK_STREAM, tcp}, {SOCK_DGRAM, udp}};
  for (const auto &link : links) {
    SCOPED_TRACE(link.type == SOCK_STREAM ? "tcp" : "udp");
    EXPECT_TRUE(binds(link.type, kOther, link.port));
    EXPECT_FALSE(binds(link.type, kOwn, link.port));
  }
}

}  // namespace
}  // namespace wbq_test
