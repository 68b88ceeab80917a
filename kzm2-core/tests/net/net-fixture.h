// Boots descriptors, threads, the global heap and the network (host stack,
// TCP, UDP, TLS) in a private buffer; helpers for loopback sockets.
#ifndef KZM_TESTS_NET_FIXTURE_H
#define KZM_TESTS_NET_FIXTURE_H

#include <arpa/inet.h>

#include <cstring>
#include <vector>

#include "heap/global-heap.h"
#include "kzm-mdigest.h"
#include "kzm-net.h"
#include "net/net.h"
#include "thread/thread-fixture.h"

constexpr int32_t kNetTimeout = KZM_ERROR(KZM_EMOD_NET, KZM_NET_TIMEOUT);
constexpr int32_t kNetBadf = KZM_ERROR(KZM_EMOD_NET, KZM_SC_BADF);
constexpr int32_t kNetInval = KZM_ERROR(KZM_EMOD_NET, KZM_SC_INVAL);
constexpr int32_t kNetNomem = KZM_ERROR(KZM_EMOD_NET, KZM_SC_NOMEM);
constexpr int32_t kNetOther = KZM_ERROR(KZM_EMOD_NET, KZM_SC_OTHER);
constexpr int32_t kNetBusy = KZM_ERROR(KZM_EMOD_NET, KZM_SC_BUSY);
constexpr int32_t kNetRefused = KZM_ERROR(KZM_EMOD_NET, KZM_SC_CONNREFUSED);
constexpr int32_t kNetInProgress = KZM_ERROR(KZM_EMOD_NET, KZM_SC_INPROGRESS);

inline uint32_t loopback() { return htonl(INADDR_LOOPBACK); }

inline std::vector<uint8_t> Md5(const std::vector<uint8_t> &data) {
  std::vector<uint8_t> digest(16);
  mdigest_calc(MDIGEST_MD5, data.data(), (uint32_t)data.size(), digest.data(), 16);
  return digest;
}

inline void SetTimeout(int32_t fd, uint32_t option, uint64_t ms) {
  ASSERT_EQ(kzm_net_setsockopt(fd, option, &ms, sizeof ms), 0);
}

// Reads until n bytes arrived or the peer ended.
inline std::vector<uint8_t> ReadAll(int32_t fd, size_t n) {
  std::vector<uint8_t> data(n);
  size_t got = 0;
  while (got < n) {
    int32_t r = kzm_net_recv(fd, data.data() + got, (uint32_t)(n - got));
    if (r <= 0) break;
    got += (size_t)r;
  }
  data.resize(got);
  return data;
}

class NetTest : public ThreadBootTest {
 protected:
  void SetUp() override {
    ThreadBootTest::SetUp();
    Boot(512);
  }

  void TearDown() override {
    if (net_booted_) {
      for (uint32_t id : {0u, 1u, 2u, 0x102u})
        if (protocol_slot_of(id) && protocol_slot_of(id)->state == 0) kzm_net_del_protocol(id);
      kzm_net_shutdown();
    }
    ThreadBootTest::TearDown();
  }

  // Private part only: the system stack is not installed.
  void BootPrivate(uint16_t nr_socket = 32) {
    config_net_.nr_socket = nr_socket;
    ASSERT_NE(kzm_net_boot_private(net_memory_, sizeof net_memory_, &config_net_), nullptr);
    net_booted_ = true;
  }

  void BootNet(uint16_t nr_socket = 32) {
    BootPrivate(nr_socket);
    kzm_net_boot(nullptr);
  }

  // Listening TCP socket on an ephemeral loopback port.
  int32_t Listener(uint16_t *port) {
    int32_t fd = kzm_net_socket(KZM_NET_PROTOCOL_TCP);
    EXPECT_GT(fd, 0);
    EXPECT_EQ(kzm_net_bind(fd, loopback(), 0), 0);
    EXPECT_EQ(kzm_net_listen(fd, 8), 0);
    uint32_t address = 0;
    EXPECT_EQ(kzm_net_sockname(fd, &address, port), 0);
    return fd;
  }

  // Connected pair: client and the server's accepted socket.
  void Pair(int32_t *client, int32_t *server) {
    uint16_t port = 0;
    int32_t listener = Listener(&port);
    *client = kzm_net_socket(KZM_NET_PROTOCOL_TCP);
    ASSERT_EQ(kzm_net_connect(*client, loopback(), port), 0);
    *server = kzm_net_accept(listener, nullptr, nullptr);
    ASSERT_GT(*server, 0);
    kzm_net_close(listener);
  }

  kzm_net_config config_net_{};

 private:
  alignas(16) char net_memory_[16384];
  GlobalHeap heap_{0x20000};
  bool net_booted_ = false;
};

#endif
