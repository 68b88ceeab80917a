/*
 * Drives the kzm_net socket calls for TCP and UDP over the loopback address and checks their
 * results, out-parameters and logged warnings. Each test calls BootNet before it opens a socket.
 * Tests that exchange data play both ends on one thread, which works because the host queues
 * connections and bytes between calls. Descriptors are plain integers that a test closes itself on
 * its normal path. Two tests go beneath the public calls through net_socket_lookup, one to reach
 * the host handle and one to call the partial send directly.
 */
#include <string>
#include <vector>

#include <sys/socket.h>

#include "kzm-time.h"
#include "net/net-fixture.h"

namespace {

// The length is separate from the value so that a test can announce fewer than the 8 bytes a
// time-out needs.
int32_t set_u64(int32_t fd, uint32_t option, uint64_t value, uint32_t size = 8) {
  return kzm_net_setsockopt(fd, option, &value, size);
}

int32_t set_byte(int32_t fd, uint32_t option, uint8_t value) {
  return kzm_net_setsockopt(fd, option, &value, 1);
}

// A loopback port that nothing listens on.
uint16_t closed_port() {
  int32_t fd = kzm_net_socket(KZM_NET_PROTOCOL_TCP);
  uint32_t address = 0;
  uint16_t port = 0;
  // Port 0 lets the host pick a free port. Its number has to be read before the close, while the
  // descriptor still names the socket.
  kzm_net_bind(fd, loopback(), 0);
  kzm_net_sockname(fd, &address, &port);
  kzm_net_close(fd);
  return port;
}

}  // namespace

TEST_F(NetTest, OptionChecks) {
  BootNet();
  int32_t fd = kzm_net_socket(KZM_NET_PROTOCOL_TCP);
  ASSERT_GT(fd, 0);
  // Starting at 99 means a call that writes nothing cannot pass for type 0. The size goes in as 8
  // and must come back as 4, the bytes really written.
  uint32_t type = 99, size = 8;
  EXPECT_EQ(kzm_net_getsockopt(fd, KZM_NET_SO_TYPE, &type, &size), 0);
  EXPECT_EQ(type, 0u);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(kzm_net_setsockopt(fd, KZM_NET_SO_TYPE, &type, 4), kNetInval);
  EXPECT_TRUE(Logged("setsockopt: cannot set SO_TYPE"));

  // Time-outs are in milliseconds and the limit is inclusive: 600000 is exactly 10 minutes and
  // passes, 600001 does not.
  EXPECT_EQ(set_u64(fd, KZM_NET_SO_SNDTIMEO, 600000), 0);
  EXPECT_EQ(set_u64(fd, KZM_NET_SO_SNDTIMEO, 600001), kNetInval);
  EXPECT_TRUE(Logged("setsockopt(SO_SNDTIMEO): timeout(600001) exceeds 10 minutes"));
  EXPECT_EQ(set_u64(fd, KZM_NET_SO_RCVTIMEO, 600001), kNetInval);
  EXPECT_TRUE(Logged("setsockopt(SO_RCVTIMEO): timeout(600001) exceeds 10 minutes"));
  EXPECT_EQ(set_u64(fd, KZM_NET_SO_SNDTIMEO, 100, 4), kNetInval);
  EXPECT_TRUE(Logged("setsockopt(SO_SNDTIMEO): optlen(4) < 8"));
  // The refused calls must leave the stored value alone, so the read gives 600000 and neither
  // 600001 nor 100.
  uint64_t timeout = 0;
  size = 8;
  EXPECT_EQ(kzm_net_getsockopt(fd, KZM_NET_SO_SNDTIMEO, &timeout, &size), 0);
  EXPECT_EQ(timeout, 600000u);

  EXPECT_EQ(set_byte(fd, 18, 1), kNetInval);
  EXPECT_TRUE(Logged("setsockopt: invalid optname 00000012"));
  // A null value is reported with the bad-descriptor code although fd is open; only the log line
  // names the real cause. A null length in getsockopt gives kNetInval instead.
  EXPECT_EQ(kzm_net_setsockopt(fd, KZM_NET_SO_BROADCAST, nullptr, 1), kNetBadf);
  EXPECT_TRUE(Logged("setsockopt: optval==NULL"));
  EXPECT_EQ(kzm_net_getsockopt(fd, KZM_NET_SO_TYPE, &type, nullptr), kNetInval);
  EXPECT_TRUE(Logged("getsockopt: optlen=NULL"));

  uint32_t buffer = 8192;
  EXPECT_EQ(kzm_net_setsockopt(fd, KZM_NET_SO_SNDBUF, &buffer, 4), 0);
  buffer = 0;
  // Announces more room than the 4-byte variable has, so this relies on the call writing 4 bytes
  // and lowering size to match.
  size = 16;
  EXPECT_EQ(kzm_net_getsockopt(fd, KZM_NET_SO_SNDBUF, &buffer, &size), 0);
  EXPECT_EQ(buffer, 8192u);
  EXPECT_EQ(size, 4u);

  // This option can be set but not read: the same descriptor and length that work for the set are
  // refused by the get.
  uint32_t ttl = 64;
  EXPECT_EQ(kzm_net_setsockopt(fd, KZM_NET_SO_TTL, &ttl, 4), 0);
  size = 4;
  EXPECT_EQ(kzm_net_getsockopt(fd, KZM_NET_SO_TTL, &ttl, &size), kNetInval);

  // Flags read back as 0/1; TLS options are not the TCP protocol's.
  EXPECT_EQ(set_byte(fd, KZM_NET_SO_REUSEADDR, 7), 0);
  // The option was set with 7, so reading 1 shows that any nonzero input is normalised, and
  // starting at 0 shows that the call wrote it.
  uint8_t flag = 0;
  size = 1;
  EXPECT_EQ(kzm_net_getsockopt(fd, KZM_NET_SO_REUSEADDR, &flag, &size), 0);
  EXPECT_EQ(flag, 1);
  for (uint32_t option : {10u, 11u, 13u, 14u})
    EXPECT_EQ(set_byte(fd, option, 1), kNetInval) << option;
  kzm_net_close(fd);

  int32_t tls = kzm_net_socket(KZM_NET_PROTOCOL_SSL);
  ASSERT_GT(tls, 0);
  // The length is an in-out argument that earlier calls have changed, so it is set again before
  // each read.
  size = 4;
  EXPECT_EQ(kzm_net_getsockopt(tls, KZM_NET_SO_TYPE, &type, &size), 0);
  EXPECT_EQ(type, 0x102u);
  kzm_net_close(tls);
}

TEST_F(NetTest, DescriptorAndArgumentChecks) {
  BootNet();
  int32_t fd = kzm_net_socket(KZM_NET_PROTOCOL_UDP);
  ASSERT_GT(fd, 0);
  EXPECT_EQ(kzm_net_close(fd), 0);
  // The second close of the same number must fail, which shows that the first one really retired
  // the descriptor.
  EXPECT_EQ(kzm_net_close(fd), kNetBadf);
  char text[64];
  std::snprintf(text, sizeof text, "close: desc %08x != KZM_DTYPE_SOCKET", 0x20005u);
  EXPECT_EQ(kzm_net_close(0x20005), kNetBadf);
  EXPECT_TRUE(Logged(text));
  EXPECT_EQ(kzm_net_socket(0x10E), kNetInval);
  EXPECT_TRUE(Logged("protocol_search: invalid,ID=0000010e"));

  fd = kzm_net_socket(KZM_NET_PROTOCOL_UDP);
  // A usable one-byte element, so in the calls that pass it the negative count is the only bad
  // argument.
  kzm_net_iovec iov = {text, 1, 0};
  uint32_t address;
  uint16_t port;
  struct {
    int32_t result;
    // The calls run in order while this array is being built, before the loop starts. Logged must
    // therefore find a warning that later ones have followed, not just the newest.
    const char *warning;
  } const cases[] = {
      {kzm_net_send(fd, nullptr, 1), "send: buf==NULL"},
      {kzm_net_sendto(fd, nullptr, 1, 0, 0), "sendto: buf==NULL"},
      {kzm_net_sendv(fd, nullptr, 1), "sendv: iovec==NULL"},
      {kzm_net_sendv(fd, &iov, -1), "sendv: iovec_len < 0"},
      {kzm_net_sendtov(fd, &iov, -1, 0, 0), "sendtov: iovec_len < 0"},
      {kzm_net_recv(fd, nullptr, 1), "recv: buf==NULL"},
      {kzm_net_recvfrom(fd, nullptr, 1, nullptr, nullptr), "recvfrom: buf==NULL"},
      {kzm_net_recvv(fd, nullptr, 1), "recvv: iovec==NULL"},
      {kzm_net_recvfromv(fd, &iov, -2, nullptr, nullptr), "recvfromv: iovec_len < 0"},
      {kzm_net_sockname(fd, nullptr, &port), "sockname: ip==NULL"},
      {kzm_net_peername(fd, &address, nullptr), "peername: port==NULL"},
      {kzm_net_shutdown_socket(fd, 3), "shutdown_socket: bad how 3"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(c.result, kNetInval) << c.warning;
    EXPECT_TRUE(Logged(c.warning)) << c.warning;
  }
  kzm_net_close(fd);
}

TEST_F(NetTest, TcpRoundTrip) {
  BootNet();
  uint16_t port = 0;
  int32_t listener = Listener(&port);
  int32_t client = kzm_net_socket(KZM_NET_PROTOCOL_TCP);
  // Connecting before the accept does not deadlock: the host completes the handshake and holds the
  // connection in the listener's queue.
  ASSERT_EQ(kzm_net_connect(client, loopback(), port), 0);
  uint32_t peer_address = 0;
  uint16_t peer_port = 0;
  int32_t server = kzm_net_accept(listener, &peer_address, &peer_port);
  ASSERT_GT(server, 0);
  uint32_t address = 0;
  uint16_t local_port = 0;
  ASSERT_EQ(kzm_net_sockname(client, &address, &local_port), 0);
  EXPECT_EQ(peer_address, loopback());
  EXPECT_EQ(peer_port, local_port);
  // Reuses local_port for the server's view of its peer, which must agree with what accept
  // reported.
  ASSERT_EQ(kzm_net_peername(server, &address, &local_port), 0);
  EXPECT_EQ(local_port, peer_port);

  char head[] = "hello ", tail[] = "world";
  kzm_net_iovec out[] = {{head, 6, 0}, {tail, 5, 0}};
  EXPECT_EQ(kzm_net_sendv(client, out, 2), 11);
  char buffer[32] = {};
  int32_t got = 0;
  // TCP keeps no message boundaries, so the 11 bytes may come in pieces. One byte of the zeroed
  // buffer is held back as the terminator for the string comparison.
  while (got < 11) {
    int32_t r = kzm_net_recv(server, buffer + got, sizeof buffer - 1 - got);
    ASSERT_GT(r, 0);
    got += r;
  }
  EXPECT_STREQ(buffer, "hello world");

  EXPECT_EQ(kzm_net_send(server, "abcdef", 6), 6);
  // The two elements receive "ab" and "cdef". Only b is zeroed and has room to spare, so it can be
  // read as a C string while a needs its explicit length.
  char a[2], b[8] = {};
  kzm_net_iovec in[] = {{a, 2, 0}, {b, 4, 0}};
  got = 0;
  while (got < 6) {
    int32_t r = kzm_net_recvv(client, in, 2);
    ASSERT_GT(r, 0);
    got += r;
    // The elements are not advanced between rounds, so a second receive would overwrite the first.
    // The check stops the test unless all 6 bytes came at once.
    ASSERT_EQ(got, 6) << "loopback delivers the segment whole";
  }
  EXPECT_EQ(std::string(a, 2) + b, "abcdef");

  // Ends only the server's sending side; the client then reads 0, the end of the stream, rather
  // than an error.
  EXPECT_EQ(kzm_net_shutdown_socket(server, 1), 0);
  EXPECT_EQ(kzm_net_recv(client, buffer, sizeof buffer), 0);
  kzm_net_close(client);
  kzm_net_close(server);
  kzm_net_close(listener);
}

TEST_F(NetTest, UdpRoundTrip) {
  BootNet();
  int32_t a = kzm_net_socket(KZM_NET_PROTOCOL_UDP);
  int32_t b = kzm_net_socket(KZM_NET_PROTOCOL_UDP);
  ASSERT_EQ(kzm_net_bind(a, loopback(), 0), 0);
  ASSERT_EQ(kzm_net_bind(b, loopback(), 0), 0);
  uint32_t address;
  uint16_t port_a, port_b;
  kzm_net_sockname(a, &address, &port_a);
  kzm_net_sockname(b, &address, &port_b);
  EXPECT_EQ(kzm_net_sendto(a, "ping", 4, loopback(), port_b), 4);
  char buffer[16] = {};
  uint32_t from = 0;
  uint16_t from_port = 0;
  EXPECT_EQ(kzm_net_recvfrom(b, buffer, sizeof buffer, &from, &from_port), 4);
  EXPECT_STREQ(buffer, "ping");
  EXPECT_EQ(from, loopback());
  EXPECT_EQ(from_port, port_a);

  // A connected datagram socket sends to its peer with kzm_net_send.
  ASSERT_EQ(kzm_net_connect(b, loopback(), port_a), 0);
  EXPECT_EQ(kzm_net_send(b, "pong", 4), 4);
  EXPECT_EQ(kzm_net_recv(a, buffer, sizeof buffer), 4);
  EXPECT_EQ(std::string(buffer, 4), "pong");

  // More elements than the stack array holds.
  char parts[6][2] = {{'a', 'b'}, {'c', 'd'}, {'e', 'f'}, {'g', 'h'}, {'i', 'j'}, {'k', 'l'}};
  kzm_net_iovec iov[6];
  for (int i = 0; i < 6; ++i) iov[i] = {parts[i], 2, 0};
  // Six elements of 2 bytes must leave as one datagram of 12, since a single receive has to return
  // them all. Socket b is connected to port_a by now, and a is the sender it accepts.
  EXPECT_EQ(kzm_net_sendtov(a, iov, 6, loopback(), port_b), 12);
  EXPECT_EQ(kzm_net_recv(b, buffer, sizeof buffer), 12);
  EXPECT_EQ(std::string(buffer, 12), "abcdefghijkl");
  kzm_net_close(a);
  kzm_net_close(b);
}

TEST_F(NetTest, ConnectErrorsAndTimeouts) {
  BootNet();
  uint16_t port = closed_port();
  int32_t fd = kzm_net_socket(KZM_NET_PROTOCOL_TCP);
  EXPECT_EQ(kzm_net_connect(fd, loopback(), port), kNetRefused);
  kzm_net_close(fd);
  // Through the timed connect path as well; the socket ends blocking.
  fd = kzm_net_socket(KZM_NET_PROTOCOL_TCP);
  // With a send time-out set, a refusal must still be reported as refused and not as a time-out.
  EXPECT_EQ(set_u64(fd, KZM_NET_SO_SNDTIMEO, 3000), 0);
  EXPECT_EQ(kzm_net_connect(fd, loopback(), port), kNetRefused);
  // Starts at 1 so that the 0 below has to come from the call.
  uint8_t nonblock = 1;
  uint32_t size = 1;
  EXPECT_EQ(kzm_net_getsockopt(fd, KZM_NET_SO_NONBLOCK, &nonblock, &size), 0);
  EXPECT_EQ(nonblock, 0);
  kzm_net_close(fd);

  // Receive on a quiet socket: non-blocking at once, blocking after its time-out.
  int32_t client, server;
  Pair(&client, &server);
  char buffer[8];
  EXPECT_EQ(set_byte(client, KZM_NET_SO_NONBLOCK, 1), 0);
  EXPECT_EQ(kzm_net_recv(client, buffer, sizeof buffer), kNetTimeout);
  EXPECT_EQ(set_byte(client, KZM_NET_SO_NONBLOCK, 0), 0);
  EXPECT_EQ(set_u64(client, KZM_NET_SO_RCVTIMEO, 200), 0);
  uint64_t start = kzm_time_get_msec();
  EXPECT_EQ(kzm_net_recv(client, buffer, sizeof buffer), kNetTimeout);
  // An empty non-blocking receive and an expired wait return the same code, so only the elapsed
  // time tells them apart. The bound sits 50 ms under the time-out to allow for timer rounding.
  EXPECT_GE(kzm_time_get_msec() - start, 150u);
  kzm_net_close(client);
  kzm_net_close(server);
}

TEST_F(NetTest, AcceptWaitsWithinItsTimeout) {
  BootNet();
  uint16_t port = 0;
  int32_t listener = Listener(&port);
  // The receive time-out of the listener is what limits accept.
  EXPECT_EQ(set_u64(listener, KZM_NET_SO_RCVTIMEO, 500), 0);
  uint64_t start = kzm_time_get_msec();
  EXPECT_EQ(kzm_net_accept(listener, nullptr, nullptr), kNetTimeout);
  EXPECT_GE(kzm_time_get_msec() - start, 400u);
  // The failed accept gave its record back.
  EXPECT_EQ(protocol_slot_of(KZM_NET_PROTOCOL_TCP)->state, 1);

  // A client reset before the accept is skipped; the next one is taken.
  EXPECT_EQ(set_u64(listener, KZM_NET_SO_RCVTIMEO, 10000), 0);
  int32_t gone = kzm_net_socket(KZM_NET_PROTOCOL_TCP);
  ASSERT_EQ(kzm_net_connect(gone, loopback(), port), 0);
  // Linger switched on with zero seconds makes the close send a reset instead of an orderly end.
  linger reset = {1, 0};
  // The linger option is set on the host's own handle, which has to be fetched while the
  // descriptor is still open.
  int gone_handle = (int)static_cast<kzm_net_sys_socket *>(net_socket_lookup("t", gone)->priv)->handle;
  ASSERT_EQ(setsockopt(gone_handle, SOL_SOCKET, SO_LINGER, &reset, sizeof reset), 0);
  kzm_net_close(gone);
  int32_t client = kzm_net_socket(KZM_NET_PROTOCOL_TCP);
  ASSERT_EQ(kzm_net_connect(client, loopback(), port), 0);
  // This byte marks the second connection; reading it from the accepted socket proves that accept
  // did not hand out the reset one.
  ASSERT_EQ(kzm_net_send(client, "y", 1), 1);
  int32_t server = kzm_net_accept(listener, nullptr, nullptr);
  ASSERT_GT(server, 0);
  char c = 0;
  EXPECT_EQ(kzm_net_recv(server, &c, 1), 1);
  EXPECT_EQ(c, 'y');
  kzm_net_close(client);
  kzm_net_close(server);
  kzm_net_close(listener);
}

TEST_F(NetTest, PartialVectorTransfer) {
  BootNet();
  int32_t client, server;
  Pair(&client, &server);
  net_socket *sock = net_socket_lookup("test", client);
  ASSERT_NE(sock, nullptr);
  char one[] = "abc", two[] = "defgh", three[] = "ij";
  kzm_net_iovec iov[] = {{one, 3, 0}, {two, 5, 0}, {three, 2, 0}};
  kzm_net_iovec *rest = nullptr;
  // The limit of 5 takes all of "abc" and "de" from the second element. The array is edited in
  // place: iov[1] moves on by 2 and keeps 3 bytes, and rest points at it.
  EXPECT_EQ(net_socket_sendtov_part(sock, iov, 3, 5, 0, KZM_NET_NO_PORT, &rest), 5);
  ASSERT_EQ(rest, &iov[1]);
  EXPECT_EQ(iov[1].base, two + 2);
  EXPECT_EQ(iov[1].len, 3u);
  EXPECT_EQ(iov[2].len, 2u);
  // The limit of 100 exceeds the 3 + 2 bytes left, so all 5 go out and rest becomes null to say
  // nothing remains.
  EXPECT_EQ(net_socket_sendtov_part(sock, rest, 2, 100, 0, KZM_NET_NO_PORT, &rest), 5);
  EXPECT_EQ(rest, nullptr);
  char buffer[16] = {};
  int32_t got = 0;
  while (got < 10) got += kzm_net_recv(server, buffer + got, sizeof buffer - got);
  EXPECT_STREQ(buffer, "abcdefghij");
  kzm_net_close(client);
  kzm_net_close(server);
}

// A listener whose queue is full drops new handshakes, so a connect there
// gets no answer until it gives up.
TEST_F(NetTest, BlockingConnectGivesUpAfterItsSendTimeout) {
  BootNet();
  int32_t listener = kzm_net_socket(KZM_NET_PROTOCOL_TCP);
  ASSERT_EQ(kzm_net_bind(listener, loopback(), 0), 0);
  ASSERT_EQ(kzm_net_listen(listener, 0), 0);
  uint32_t address;
  uint16_t port;
  kzm_net_sockname(listener, &address, &port);
  std::vector<int32_t> fillers;
  bool full = false;
  for (int i = 0; i < 8 && !full; ++i) {
    int32_t fd = kzm_net_socket(KZM_NET_PROTOCOL_TCP);
    fillers.push_back(fd);
    // Non-blocking, so a filler that gets no answer does not hold up the loop; the poll below
    // judges the outcome instead of the connect result.
    EXPECT_EQ(set_byte(fd, KZM_NET_SO_NONBLOCK, 1), 0);
    kzm_net_connect(fd, loopback(), port);
    kzm_net_pollfd record = {fd, KZM_NET_POLL_CONNECT, 0, 0};
    // A poll result of 0 means the connect was still unanswered after 300 ms, which is taken as a
    // full queue. At most 8 sockets are tried.
    full = kzm_net_poll(&record, 1, 300) == 0;
  }
  if (full) {
    int32_t fd = kzm_net_socket(KZM_NET_PROTOCOL_TCP);
    EXPECT_EQ(set_u64(fd, KZM_NET_SO_SNDTIMEO, 1000), 0);
    uint64_t start = kzm_time_get_msec();
    EXPECT_EQ(kzm_net_connect(fd, loopback(), port), kNetTimeout);
    EXPECT_GE(kzm_time_get_msec() - start, 800u);
    // The time-out must also leave the socket in blocking mode, as the refused connect does.
    uint8_t nonblock = 1;
    uint32_t size = 1;
    EXPECT_EQ(kzm_net_getsockopt(fd, KZM_NET_SO_NONBLOCK, &nonblock, &size), 0);
    EXPECT_EQ(nonblock, 0);
    kzm_net_close(fd);
  }
  for (int32_t fd : fillers) kzm_net_close(fd);
  kzm_net_close(listener);
  // The skip comes after the closes because it returns from the test at once.
  if (!full) GTEST_SKIP() << "the host never filled the listen queue";
}
