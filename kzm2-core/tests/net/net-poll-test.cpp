#include <vector>

#include "kzm-time.h"
#include "net/net-fixture.h"

namespace {

kzm_net_pollfd record(int32_t fd, uint16_t events) {
  // Stale results must be cleared by the poll.
  return {fd, events, 0xffff, -1};
}

int32_t udp_bound(uint16_t *port) {
  int32_t fd = kzm_net_socket(KZM_NET_PROTOCOL_UDP);
  EXPECT_EQ(kzm_net_bind(fd, loopback(), 0), 0);
  uint32_t address;
  EXPECT_EQ(kzm_net_sockname(fd, &address, port), 0);
  return fd;
}

}  // namespace

TEST_F(NetTest, PollArgumentLimits) {
  BootNet();
  uint16_t port;
  int32_t fd = udp_bound(&port);
  std::vector<kzm_net_pollfd> fds(17, record(fd, KZM_NET_POLL_IN));
  EXPECT_EQ(kzm_net_poll(fds.data(), 17, -1), kNetInval);
  EXPECT_TRUE(Logged("poll: nr_fds(17) exceeds KZM_NET_POLL_MAX_FDS"));
  EXPECT_EQ(kzm_net_poll(fds.data(), 16, -1), 0);
  EXPECT_EQ(kzm_net_poll(fds.data(), 1, 600001), kNetInval);
  EXPECT_TRUE(Logged("poll: timeout(600001) exceeds 10 minutes"));
  EXPECT_EQ(kzm_net_poll(nullptr, 1, 0), kNetBadf);
  EXPECT_TRUE(Logged("poll: fds==NULL"));

  // Empty records never wait, whatever the time-out.
  kzm_net_pollfd empty[] = {record(0, KZM_NET_POLL_IN), record(-5, KZM_NET_POLL_IN),
                            record(fd, 0)};
  for (int32_t timeout : {0, 600000, -1}) {
    EXPECT_EQ(kzm_net_poll(empty, 3, timeout), 0);
    for (const auto &r : empty) {
      EXPECT_EQ(r.revents, 0);
      EXPECT_EQ(r.error, 0);
    }
  }

  // A stale descriptor fails the whole poll.
  int32_t stale = kzm_net_socket(KZM_NET_PROTOCOL_UDP);
  kzm_net_close(stale);
  kzm_net_pollfd mixed[] = {record(fd, KZM_NET_POLL_IN), record(stale, KZM_NET_POLL_IN)};
  EXPECT_EQ(kzm_net_poll(mixed, 2, -1), kNetBadf);
  EXPECT_EQ(mixed[0].revents, 0);
  kzm_net_close(fd);
}

TEST_F(NetTest, PollReportsReadySocketsAmongSixteen) {
  BootNet();
  int32_t fds[16];
  uint16_t ports[16];
  for (int i = 0; i < 16; ++i) fds[i] = udp_bound(&ports[i]);
  int32_t sender = kzm_net_socket(KZM_NET_PROTOCOL_UDP);
  for (int i : {2, 9, 15}) ASSERT_EQ(kzm_net_sendto(sender, "d", 1, loopback(), ports[i]), 1);
  // Each datagram has arrived before the poll walks all sixteen.
  for (int i : {2, 9, 15}) {
    kzm_net_pollfd one = record(fds[i], KZM_NET_POLL_IN);
    ASSERT_EQ(kzm_net_poll(&one, 1, 5000), 1) << i;
  }
  kzm_net_pollfd records[16];
  for (int i = 0; i < 16; ++i) records[i] = record(fds[i], KZM_NET_POLL_IN | KZM_NET_POLL_OUT);
  EXPECT_EQ(kzm_net_poll(records, 16, 5000), 16);
  for (int i = 0; i < 16; ++i) {
    bool ready = i == 2 || i == 9 || i == 15;
    EXPECT_EQ(records[i].revents, ready ? 3 : 2) << i;
  }
  for (int i = 0; i < 16; ++i) records[i] = record(fds[i], KZM_NET_POLL_IN);
  EXPECT_EQ(kzm_net_poll(records, 16, 5000), 3);
  for (int i = 0; i < 16; ++i) {
    bool ready = i == 2 || i == 9 || i == 15;
    EXPECT_EQ(records[i].revents, ready ? KZM_NET_POLL_IN : 0) << i;
  }
  for (int32_t fd : fds) kzm_net_close(fd);
  kzm_net_close(sender);
}

TEST_F(NetTest, PollTimesOut) {
  BootNet();
  uint16_t port;
  int32_t fd = udp_bound(&port);
  kzm_net_pollfd r = record(fd, KZM_NET_POLL_IN);
  uint64_t start = kzm_time_get_msec();
  EXPECT_EQ(kzm_net_poll(&r, 1, 200), 0);
  EXPECT_GE(kzm_time_get_msec() - start, 150u);
  start = kzm_time_get_msec();
  EXPECT_EQ(kzm_net_poll(&r, 1, -1), 0);
  EXPECT_EQ(r.revents, 0);
  kzm_net_close(fd);
}

TEST_F(NetTest, PollListenerAndConnect) {
  BootNet();
  uint16_t port = 0;
  int32_t listener = Listener(&port);
  int32_t client = kzm_net_socket(KZM_NET_PROTOCOL_TCP);
  uint8_t on = 1;
  ASSERT_EQ(kzm_net_setsockopt(client, KZM_NET_SO_NONBLOCK, &on, 1), 0);
  int32_t r = kzm_net_connect(client, loopback(), port);
  EXPECT_TRUE(r == 0 || r == kNetInProgress) << std::hex << r;
  kzm_net_pollfd connect = record(client, KZM_NET_POLL_CONNECT);
  EXPECT_EQ(kzm_net_poll(&connect, 1, 5000), 1);
  EXPECT_EQ(connect.revents, KZM_NET_POLL_CONNECT);
  EXPECT_EQ(connect.error, 0);

  for (uint16_t events : {KZM_NET_POLL_ACCEPT, KZM_NET_POLL_IN}) {
    kzm_net_pollfd waiting = record(listener, events);
    EXPECT_EQ(kzm_net_poll(&waiting, 1, 5000), 1);
    EXPECT_EQ(waiting.revents, events);
  }
  int32_t server = kzm_net_accept(listener, nullptr, nullptr);
  EXPECT_GT(server, 0);
  kzm_net_close(server);
  kzm_net_close(client);
  kzm_net_close(listener);

  // A refused connect reports 0x4 with the connection error.
  int32_t refused = kzm_net_socket(KZM_NET_PROTOCOL_TCP);
  ASSERT_EQ(kzm_net_setsockopt(refused, KZM_NET_SO_NONBLOCK, &on, 1), 0);
  r = kzm_net_connect(refused, loopback(), port);
  if (r == kNetInProgress) {
    kzm_net_pollfd failed = record(refused, KZM_NET_POLL_CONNECT);
    EXPECT_EQ(kzm_net_poll(&failed, 1, 5000), 1);
    EXPECT_EQ(failed.revents & KZM_NET_POLL_CONNECT, KZM_NET_POLL_CONNECT);
    EXPECT_EQ(failed.error, kNetRefused);
  } else {
    EXPECT_EQ(r, kNetRefused);
  }
  kzm_net_close(refused);
}

TEST_F(NetTest, PollWaitAllStopsAtAnError) {
  BootNet();
  uint16_t port = 0;
  int32_t listener = Listener(&port);
  kzm_net_close(listener);
  uint16_t a_port, b_port;
  int32_t a = udp_bound(&a_port);
  int32_t b = udp_bound(&b_port);
  int32_t refused = kzm_net_socket(KZM_NET_PROTOCOL_TCP);
  uint8_t on = 1;
  kzm_net_setsockopt(refused, KZM_NET_SO_NONBLOCK, &on, 1);
  kzm_net_connect(refused, loopback(), port);
  net_socket *socks[] = {net_socket_lookup("t", a), net_socket_lookup("t", b),
                         net_socket_lookup("t", refused)};
  kzm_net_pollfd records[] = {record(a, KZM_NET_POLL_IN), record(b, KZM_NET_POLL_IN),
                              record(refused, KZM_NET_POLL_CONNECT)};
  uint64_t start = kzm_time_get_msec();
  EXPECT_EQ(net_poll_sockets(socks, records, 3, 10000, 1), 1);
  EXPECT_LT(kzm_time_get_msec() - start, 5000u);
  EXPECT_EQ(records[2].error, kNetRefused);
  EXPECT_EQ(records[0].revents, 0);
  kzm_net_close(a);
  kzm_net_close(b);
  kzm_net_close(refused);
}
