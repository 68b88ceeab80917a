#include <atomic>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "kzm-cstream.h"
#include "kzm-mdigest.h"
#include "net/net-fixture.h"

namespace {

std::vector<uint8_t> Compress(const std::string &text) {
  cstream *c = cstream_create(CSTREAM_KIND_LZ77_DEFLATE);
  std::vector<uint8_t> out(text.size() * 2 + 256);
  c->out = out.data();
  c->out_left = (int32_t)out.size();
  c->in = reinterpret_cast<const uint8_t *>(text.data());
  c->in_left = (int32_t)text.size();
  while (c->in_left > 0) cstream_operate(c);
  c->in_left = -1;
  while (!cstream_operate(c)) {
  }
  out.resize(out.size() - (size_t)c->out_left);
  cstream_destroy(c);
  return out;
}

// Compressible but not trivial: runs of words with random bytes between.
std::vector<uint8_t> Payload(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> data(size);
  for (size_t i = 0; i < size; ++i)
    data[i] = (random() % 4 == 0) ? (uint8_t)random() : (uint8_t)("network "[i % 8]);
  return data;
}

class Lz77SockTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    config_net_.lz77sock = 1;
    BootNet();
  }

  void TearDown() override {
    for (int32_t fd : fds_) kzm_net_close(fd);
    if (protocol_slot_of(KZM_NET_PROTOCOL_LZ77SOCK)->state == 0)
      kzm_net_del_protocol(KZM_NET_PROTOCOL_LZ77SOCK);
    NetTest::TearDown();
  }

  // client of protocol `client_protocol` connected to an accepted socket of
  // `server_protocol`.
  void Connect(uint32_t client_protocol, uint32_t server_protocol, int32_t *client,
               int32_t *server) {
    int32_t listener = kzm_net_socket(server_protocol);
    ASSERT_GT(listener, 0);
    ASSERT_EQ(kzm_net_bind(listener, loopback(), 0), 0);
    ASSERT_EQ(kzm_net_listen(listener, 4), 0);
    uint32_t address = 0;
    uint16_t port = 0;
    ASSERT_EQ(kzm_net_sockname(listener, &address, &port), 0);
    *client = kzm_net_socket(client_protocol);
    ASSERT_GT(*client, 0);
    ASSERT_EQ(kzm_net_connect(*client, loopback(), port), 0);
    *server = kzm_net_accept(listener, nullptr, nullptr);
    ASSERT_GT(*server, 0);
    kzm_net_close(listener);
    fds_.push_back(*client);
    fds_.push_back(*server);
    SetTimeout(*client, KZM_NET_SO_RCVTIMEO, 20000);
    SetTimeout(*server, KZM_NET_SO_RCVTIMEO, 20000);
  }

  std::vector<int32_t> fds_;
};

TEST_F(Lz77SockTest, RegisteredAtBootAndLogsItsWorkSize) {
  ASSERT_NE(protocol_slot_of(KZM_NET_PROTOCOL_LZ77SOCK), nullptr);
  EXPECT_GE(protocol_slot_of(KZM_NET_PROTOCOL_LZ77SOCK)->state, 0);
  log_ctl(nullptr, LOG_CTL_FLUSH);
  EXPECT_TRUE(Logged("lz77sock: worksize="));
}

// 4 MiB each way in sends of varying sizes; the digests must agree.
TEST_F(Lz77SockTest, MovesFourMebibytesBothWays) {
  int32_t client, server;
  Connect(KZM_NET_PROTOCOL_LZ77SOCK, KZM_NET_PROTOCOL_LZ77SOCK, &client, &server);
  constexpr size_t kSize = 4u << 20;
  std::vector<uint8_t> up = Payload(kSize, 1), down = Payload(kSize, 2);
  auto pump = [](int32_t fd, const std::vector<uint8_t> *data) {
    std::mt19937 random(7);
    size_t sent = 0;
    while (sent < kSize) {
      size_t n = std::min<size_t>(kSize - sent, 1 + random() % 100000);
      int32_t r = kzm_net_send(fd, data->data() + sent, (uint32_t)n);
      if (r <= 0) return;
      sent += (size_t)r;
    }
  };
  std::thread up_thread(pump, client, &up);
  std::thread down_thread(pump, server, &down);
  std::vector<uint8_t> at_server = ReadAll(server, kSize);
  std::vector<uint8_t> at_client = ReadAll(client, kSize);
  up_thread.join();
  down_thread.join();
  EXPECT_EQ(Md5(at_server), Md5(up));
  EXPECT_EQ(Md5(at_client), Md5(down));
}

// Each send is one complete compressed stream; the receiver joins them.
TEST_F(Lz77SockTest, EachSendIsOneCompressedStreamOnTheWire) {
  int32_t client, raw;
  Connect(KZM_NET_PROTOCOL_LZ77SOCK, KZM_NET_PROTOCOL_TCP, &client, &raw);
  const std::string first = "hello hello hello world", second = "second text, second text";
  ASSERT_EQ(kzm_net_send(client, first.data(), (uint32_t)first.size()), (int32_t)first.size());
  ASSERT_EQ(kzm_net_send(client, second.data(), (uint32_t)second.size()),
            (int32_t)second.size());
  std::vector<uint8_t> expected = Compress(first), tail = Compress(second);
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_EQ(ReadAll(raw, expected.size()), expected);

  // The other way: two streams from a plain peer read as one text, and a
  // buffer larger than the text returns what arrived without waiting.
  ASSERT_EQ(kzm_net_send(raw, expected.data(), (uint32_t)expected.size()),
            (int32_t)expected.size());
  std::vector<char> buffer(4096);
  std::string joined;
  while (joined.size() < first.size() + second.size()) {
    int32_t r = kzm_net_recv(client, buffer.data(), (uint32_t)buffer.size());
    ASSERT_GT(r, 0);
    joined.append(buffer.data(), (size_t)r);
  }
  EXPECT_EQ(joined, first + second);
}

TEST_F(Lz77SockTest, CloseEndsTheStreamAndPeerSeesEndOfStream) {
  int32_t client, server;
  Connect(KZM_NET_PROTOCOL_LZ77SOCK, KZM_NET_PROTOCOL_LZ77SOCK, &client, &server);
  const char text[] = "last words";
  ASSERT_EQ(kzm_net_send(client, text, sizeof text), (int32_t)sizeof text);
  EXPECT_EQ(kzm_net_close(client), 0);
  char buffer[64];
  ASSERT_EQ(kzm_net_recv(server, buffer, sizeof buffer), (int32_t)sizeof text);
  EXPECT_STREQ(buffer, text);
  EXPECT_EQ(kzm_net_recv(server, buffer, sizeof buffer), 0);
}

// Bytes that are not a compressed stream never hang the receive: it ends
// with the peer's end or a protocol failure, and stays there.
TEST_F(Lz77SockTest, CorruptStreamFailsTheReceive) {
  int32_t client, raw;
  Connect(KZM_NET_PROTOCOL_LZ77SOCK, KZM_NET_PROTOCOL_TCP, &client, &raw);
  std::vector<uint8_t> junk(3000);
  for (size_t i = 0; i < junk.size(); ++i) junk[i] = (uint8_t)(i * 37 + 11);
  ASSERT_EQ(kzm_net_send(raw, junk.data(), (uint32_t)junk.size()), (int32_t)junk.size());
  kzm_net_close(raw);
  std::vector<uint8_t> buffer(1 << 16);
  int32_t r;
  while ((r = kzm_net_recv(client, buffer.data(), (uint32_t)buffer.size())) > 0) {
  }
  EXPECT_TRUE(r == 0 || r == KZM_ERROR(KZM_EMOD_NET, KZM_SC_PROTO)) << r;
  EXPECT_EQ(kzm_net_recv(client, buffer.data(), 16), r);
}

// A non-blocking sender whose carrier fills up: vector sends whose later
// elements block report the bytes already taken, so resending from there
// neither loses nor repeats data.
TEST_F(Lz77SockTest, BlockedVectorSendReportsBytesTaken) {
  int32_t client, server;
  Connect(KZM_NET_PROTOCOL_LZ77SOCK, KZM_NET_PROTOCOL_LZ77SOCK, &client, &server);
  uint32_t small = 65536;
  kzm_net_setsockopt(client, KZM_NET_SO_SNDBUF, &small, sizeof small);
  kzm_net_setsockopt(server, KZM_NET_SO_RCVBUF, &small, sizeof small);
  uint8_t on = 1;
  ASSERT_EQ(kzm_net_setsockopt(client, KZM_NET_SO_NONBLOCK, &on, 1), 0);
  const size_t kSize = 2u << 20;
  std::vector<uint8_t> data(kSize);
  std::mt19937 random(3);
  for (auto &byte : data) byte = (uint8_t)random();  // incompressible
  std::atomic<int32_t> blocked{0};
  std::atomic<int32_t> partial{0};
  std::thread sender([&] {
    size_t sent = 0;
    while (sent < kSize) {
      size_t left = kSize - sent, a = std::min<size_t>(left, 20000);
      kzm_net_iovec iov[3] = {{data.data() + sent, (uint32_t)a, 0},
                              {data.data() + sent + a, (uint32_t)std::min<size_t>(left - a, 30000), 0},
                              {nullptr, 0, 0}};
      size_t b = iov[1].len;
      iov[2] = {data.data() + sent + a + b, (uint32_t)std::min<size_t>(left - a - b, 50000), 0};
      int32_t r = kzm_net_sendv(client, iov, 3);
      if (r == kNetTimeout) {
        blocked++;
        kzm_net_pollfd fd = {client, KZM_NET_POLL_OUT, 0, 0};
        kzm_net_poll(&fd, 1, 1000);
        continue;
      }
      if (r < 0) return;
      if ((size_t)r < a + b + iov[2].len) partial++;
      sent += (size_t)r;
    }
    // Blocking again, an empty send pushes what the carrier refused.
    uint8_t off = 0;
    kzm_net_setsockopt(client, KZM_NET_SO_NONBLOCK, &off, 1);
    kzm_net_send(client, data.data(), 0);
  });
  // The receiver holds back until the carrier has filled up. A slow
  // (sanitized, loaded) sender takes long to get there; the bound only
  // keeps a sender that never blocks from hanging the test.
  for (int i = 0; i < 12000 && !blocked && !partial; ++i) kzm_thread_delay(10);
  std::vector<uint8_t> received = ReadAll(server, kSize);
  sender.join();
  EXPECT_EQ(received.size(), kSize);
  EXPECT_EQ(Md5(received), Md5(data));
  EXPECT_GT(partial + blocked, 0);
}

TEST_F(Lz77SockTest, PollReportsBufferedInputAtOnce) {
  int32_t client, server;
  Connect(KZM_NET_PROTOCOL_LZ77SOCK, KZM_NET_PROTOCOL_LZ77SOCK, &client, &server);
  std::vector<uint8_t> data = Payload(20000, 5);
  ASSERT_EQ(kzm_net_send(client, data.data(), (uint32_t)data.size()), (int32_t)data.size());
  uint8_t byte;
  ASSERT_EQ(kzm_net_recv(server, &byte, 1), 1);
  kzm_net_close(client);
  // The carrier may have nothing more, yet decompressed input waits.
  kzm_net_pollfd fd = {server, KZM_NET_POLL_IN, 0, 0};
  EXPECT_EQ(kzm_net_poll(&fd, 1, 5000), 1);
  EXPECT_TRUE(fd.revents & KZM_NET_POLL_IN);
  kzm_net_pollfd out = {server, KZM_NET_POLL_OUT, 0, 0};
  EXPECT_EQ(kzm_net_poll(&out, 1, -1), 1);
}

TEST_F(Lz77SockTest, OptionsActOnTheCarrier) {
  int32_t client, server;
  Connect(KZM_NET_PROTOCOL_LZ77SOCK, KZM_NET_PROTOCOL_LZ77SOCK, &client, &server);
  SetTimeout(server, KZM_NET_SO_RCVTIMEO, 50);
  char buffer[8];
  EXPECT_EQ(kzm_net_recv(server, buffer, sizeof buffer), kNetTimeout);
  uint8_t on = 1;
  ASSERT_EQ(kzm_net_setsockopt(server, KZM_NET_SO_NONBLOCK, &on, 1), 0);
  EXPECT_EQ(kzm_net_recv(server, buffer, sizeof buffer), kNetTimeout);
  uint32_t type = 0, size = sizeof type;
  ASSERT_EQ(kzm_net_getsockopt(server, KZM_NET_SO_TYPE, &type, &size), 0);
  EXPECT_EQ(type, (uint32_t)KZM_NET_PROTOCOL_LZ77SOCK);
}

}  // namespace
