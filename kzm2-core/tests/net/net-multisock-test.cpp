#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "kzm-mdigest.h"
#include "kzm-time.h"
#include "net/net-fixture.h"

namespace {

constexpr int32_t kRefused = KZM_ERROR(KZM_EMOD_NET, KZM_SC_CONNREFUSED);

std::vector<uint8_t> Header(uint32_t length, uint16_t seq, uint8_t conn, uint8_t kind) {
  return {(uint8_t)(length >> 24), (uint8_t)(length >> 16), (uint8_t)(length >> 8),
          (uint8_t)length,         (uint8_t)(seq >> 8),     (uint8_t)seq,
          conn,                    kind};
}

void SendAll(int32_t fd, const std::vector<uint8_t> &bytes) {
  ASSERT_EQ(kzm_net_send(fd, bytes.data(), (uint32_t)bytes.size()), (int32_t)bytes.size());
}

class MultiSockTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    config_net_.multisock = 1;
    BootNet(64);
  }

  void TearDown() override {
    for (int32_t fd : fds_) kzm_net_close(fd);
    if (protocol_slot_of(KZM_NET_PROTOCOL_MULTISOCK)->state == 0)
      kzm_net_del_protocol(KZM_NET_PROTOCOL_MULTISOCK);
    NetTest::TearDown();
  }

  int32_t Keep(int32_t fd) {
    fds_.push_back(fd);
    return fd;
  }

  // Listening socket of `protocol` on a base port whose next two ports are
  // free too (TCP: three listeners).
  uint16_t ListenOnThreePorts(uint32_t protocol, std::vector<int32_t> *listeners) {
    std::mt19937 random((uint32_t)kzm_time_get_usec());
    for (int attempt = 0; attempt < 100; ++attempt) {
      uint16_t base = (uint16_t)(20000 + random() % 40000);
      std::vector<int32_t> made;
      int count = protocol == KZM_NET_PROTOCOL_TCP ? 3 : 1;
      bool ok = true;
      for (int i = 0; i < count && ok; ++i) {
        int32_t fd = kzm_net_socket(protocol);
        made.push_back(fd);
        ok = kzm_net_bind(fd, loopback(), (uint16_t)(base + i)) == 0 && kzm_net_listen(fd, 8) == 0;
      }
      if (ok) {
        for (int32_t fd : made) listeners->push_back(Keep(fd));
        return base;
      }
      for (int32_t fd : made) kzm_net_close(fd);
    }
    ADD_FAILURE() << "no three free ports";
    return 0;
  }

  void Pair(int32_t *client, int32_t *server) {
    std::vector<int32_t> listener;
    uint16_t base = ListenOnThreePorts(KZM_NET_PROTOCOL_MULTISOCK, &listener);
    *client = Keep(kzm_net_socket(KZM_NET_PROTOCOL_MULTISOCK));
    ASSERT_EQ(kzm_net_connect(*client, loopback(), base), 0);
    *server = kzm_net_accept(listener[0], nullptr, nullptr);
    ASSERT_GT(*server, 0);
    Keep(*server);
    SetTimeout(*client, KZM_NET_SO_RCVTIMEO, 20000);
    SetTimeout(*server, KZM_NET_SO_RCVTIMEO, 20000);
  }

  // A multisock sender whose three connections end in plain TCP sockets.
  void SenderToRaw(int32_t *sender, int32_t raw[3]) {
    std::vector<int32_t> listeners;
    uint16_t base = ListenOnThreePorts(KZM_NET_PROTOCOL_TCP, &listeners);
    *sender = Keep(kzm_net_socket(KZM_NET_PROTOCOL_MULTISOCK));
    ASSERT_EQ(kzm_net_connect(*sender, loopback(), base), 0);
    for (int i = 0; i < 3; ++i) {
      raw[i] = Keep(kzm_net_accept(listeners[i], nullptr, nullptr));
      SetTimeout(raw[i], KZM_NET_SO_RCVTIMEO, 20000);
    }
  }

  // A multisock receiver fed by three plain TCP sockets.
  void RawToReceiver(int32_t raw[3], int32_t *receiver) {
    std::vector<int32_t> listener;
    uint16_t base = ListenOnThreePorts(KZM_NET_PROTOCOL_MULTISOCK, &listener);
    for (int i = 0; i < 3; ++i) {
      raw[i] = Keep(kzm_net_socket(KZM_NET_PROTOCOL_TCP));
      ASSERT_EQ(kzm_net_connect(raw[i], loopback(), (uint16_t)(base + i)), 0);
    }
    *receiver = kzm_net_accept(listener[0], nullptr, nullptr);
    ASSERT_GT(*receiver, 0);
    Keep(*receiver);
    SetTimeout(*receiver, KZM_NET_SO_RCVTIMEO, 10000);
  }

  std::vector<int32_t> fds_;
};

TEST_F(MultiSockTest, MovesFourMebibytesBothWays) {
  int32_t client, server;
  Pair(&client, &server);
  constexpr size_t kSize = 4u << 20;
  std::vector<uint8_t> up(kSize), down(kSize);
  std::mt19937 random(9);
  for (size_t i = 0; i < kSize; ++i) up[i] = (uint8_t)random(), down[i] = (uint8_t)(i * 7);
  auto pump = [](int32_t fd, const std::vector<uint8_t> *data) {
    std::mt19937 sizes(4);
    size_t sent = 0;
    while (sent < kSize) {
      size_t n = std::min<size_t>(kSize - sent, 1 + sizes() % 200000);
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

struct FramingCase {
  size_t size;
  std::vector<std::vector<uint8_t>> headers;  // per connection, then data sizes
  size_t data[3];
};

TEST_F(MultiSockTest, SendFramesChunksAndDescriptorsOnTheWire) {
  const FramingCase cases[] = {
      {100, {Header(0, 0, 0, 0), Header(100, 0, 0, 1), {}}, {100, 0, 0}},
      {100000,
       {Header(0, 0, 0, 0), Header(65528, 0, 0, 2), Header(34472, 1, 1, 1)},
       {65528, 34472, 0}},
  };
  for (const FramingCase &c : cases) {
    SCOPED_TRACE(c.size);
    int32_t sender, raw[3];
    SenderToRaw(&sender, raw);
    std::vector<uint8_t> data(c.size);
    for (size_t i = 0; i < c.size; ++i) data[i] = (uint8_t)(i * 13);
    ASSERT_EQ(kzm_net_send(sender, data.data(), (uint32_t)c.size), (int32_t)c.size);
    size_t offset = 0;
    for (int i = 0; i < 3; ++i) {
      if (c.headers[i].empty()) continue;
      std::vector<uint8_t> bytes = ReadAll(raw[i], 8 + c.data[i]);
      ASSERT_EQ(bytes.size(), 8 + c.data[i]);
      EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), c.headers[i]) << i;
      EXPECT_TRUE(std::equal(bytes.begin() + 8, bytes.end(), data.begin() + offset)) << i;
      offset += c.data[i];
    }
  }
}

// Chunks are delivered by sequence, whatever order their descriptors come in.
TEST_F(MultiSockTest, ReceiveOrdersChunksBySequence) {
  int32_t raw[3], receiver;
  RawToReceiver(raw, &receiver);
  std::vector<uint8_t> first = Header(0, 0, 0, 0), second = Header(0, 0, 0, 0);
  first.insert(first.end(), {'A', 'A', 'A', 'A'});
  second.insert(second.end(), {'B', 'B', 'B'});
  std::vector<uint8_t> descriptors = Header(3, 1, 1, 1), later = Header(4, 0, 0, 1);
  descriptors.insert(descriptors.end(), later.begin(), later.end());
  SendAll(raw[1], second);
  SendAll(raw[2], descriptors);
  SendAll(raw[0], first);
  std::vector<uint8_t> got = ReadAll(receiver, 7);
  EXPECT_EQ(std::string(got.begin(), got.end()), "AAAABBB");
  for (int i = 0; i < 3; ++i) kzm_net_close(raw[i]);
  char byte;
  EXPECT_EQ(kzm_net_recv(receiver, &byte, 1), 0);
}

struct BadFrameCase {
  const char *name;
  std::vector<std::vector<uint8_t>> on_conn2;
  const char *logged;
};

// Frames the stream cannot follow refuse the receive, and every later one.
TEST_F(MultiSockTest, RefusesFramesItCannotFollow) {
  std::vector<std::vector<uint8_t>> seven;
  for (uint16_t seq = 1; seq <= 7; ++seq) seven.push_back(Header(1, seq, 0, 1));
  const BadFrameCase cases[] = {
      {"unknown kind", {Header(1, 0, 0, 7)}, "multisock: invalid chunk header, 00000001:0000:00:07"},
      {"connection beyond three", {Header(1, 0, 5, 1)},
       "multisock: invalid chunk header, 00000001:0000:05:01"},
      {"length beyond 31 bits", {Header(0x80000000u, 0, 0, 1)},
       "multisock: invalid chunk header, 80000000:0000:00:01"},
      {"descriptor beyond the pool", seven,
       "multisock: too many chunk descriptors, 00000001:0007:00:01"},
  };
  for (const BadFrameCase &c : cases) {
    SCOPED_TRACE(c.name);
    int32_t raw[3], receiver;
    RawToReceiver(raw, &receiver);
    for (const auto &frame : c.on_conn2) SendAll(raw[2], frame);
    char buffer[16];
    EXPECT_EQ(kzm_net_recv(receiver, buffer, sizeof buffer), kRefused);
    EXPECT_EQ(kzm_net_recv(receiver, buffer, sizeof buffer), kRefused);
    log_ctl(nullptr, LOG_CTL_FLUSH);
    EXPECT_TRUE(Logged(c.logged));
  }
}

TEST_F(MultiSockTest, RefusesAnOutOfDateSequence) {
  int32_t raw[3], receiver;
  RawToReceiver(raw, &receiver);
  std::vector<uint8_t> chunk = Header(0, 0, 0, 0);
  chunk.push_back('x');
  SendAll(raw[0], chunk);
  SendAll(raw[1], Header(1, 0, 0, 1));
  char byte;
  ASSERT_EQ(kzm_net_recv(receiver, &byte, 1), 1);
  SendAll(raw[2], Header(1, 0, 0, 1));
  EXPECT_EQ(kzm_net_recv(receiver, &byte, 1), kRefused);
  log_ctl(nullptr, LOG_CTL_FLUSH);
  EXPECT_TRUE(Logged("multisock: invalid chunk seq, 00000001:0000:00:01 (next=0001)"));
}

TEST_F(MultiSockTest, OptionsAndTimeouts) {
  int32_t client, server;
  Pair(&client, &server);
  SetTimeout(server, KZM_NET_SO_RCVTIMEO, 50);
  uint64_t ms = 0;
  uint32_t size = sizeof ms;
  ASSERT_EQ(kzm_net_getsockopt(server, KZM_NET_SO_RCVTIMEO, &ms, &size), 0);
  EXPECT_EQ(ms, 50u);
  char buffer[8];
  EXPECT_EQ(kzm_net_recv(server, buffer, sizeof buffer), kNetTimeout);
  uint8_t on = 1;
  ASSERT_EQ(kzm_net_setsockopt(server, KZM_NET_SO_NONBLOCK, &on, 1), 0);
  EXPECT_EQ(kzm_net_recv(server, buffer, sizeof buffer), kNetTimeout);
  uint8_t nodelay = 1;
  EXPECT_EQ(kzm_net_setsockopt(server, KZM_NET_SO_TCP_NODELAY, &nodelay, 1), 0);
}

TEST_F(MultiSockTest, BindFailsWhenANeighbourPortIsTaken) {
  std::vector<int32_t> listeners;
  uint16_t base = ListenOnThreePorts(KZM_NET_PROTOCOL_TCP, &listeners);
  int32_t fd = Keep(kzm_net_socket(KZM_NET_PROTOCOL_MULTISOCK));
  EXPECT_LT(kzm_net_bind(fd, loopback(), (uint16_t)(base - 1)), 0);
}

}  // namespace
