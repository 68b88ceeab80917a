// Coded datagram sockets over loopback: the bytes on the wire, the mcode
// list, dropping of malformed datagrams, waiting rules and a bulk transfer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kzm-mdigest.h"
#include "kzm-time.h"
#include "net/net-fixture.h"
#include "net/net-ovudp.h"

namespace {

constexpr int32_t kNetOpNotSupp = KZM_ERROR(KZM_EMOD_NET, KZM_SC_OPNOTSUPP);
constexpr int32_t kNetNotConn = KZM_ERROR(KZM_EMOD_NET, KZM_SC_NOTCONN);

using Bytes = std::vector<uint8_t>;

// Written from the definition of CRC-16/X-25, apart from the library's table.
uint16_t x25(const Bytes &data) {
  uint16_t crc = 0xFFFF;
  for (uint8_t byte : data) {
    crc ^= byte;
    for (int i = 0; i < 8; ++i) crc = (crc & 1) ? (uint16_t)((crc >> 1) ^ 0x8408) : (crc >> 1);
  }
  return (uint16_t)~crc;
}

// Plain RC4, so the cipher is checked against an independent copy.
void rc4(const uint8_t *key, int key_length, uint8_t *data, size_t length) {
  uint8_t s[256];
  for (int i = 0; i < 256; ++i) s[i] = (uint8_t)i;
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + key[i % key_length]) & 0xFF;
    std::swap(s[i], s[j]);
  }
  for (size_t n = 0, i = 0, j = 0; n < length; ++n) {
    i = (i + 1) & 0xFF;
    j = (j + s[i]) & 0xFF;
    std::swap(s[i], s[j]);
    data[n] ^= s[(s[i] + s[j]) & 0xFF];
  }
}

// A datagram as a peer builds it: header, payload (enciphered when asked), CRC.
Bytes datagram(const char *mcode, const Bytes &payload, bool encrypt) {
  Bytes d = {(uint8_t)mcode[0], (uint8_t)mcode[1], (uint8_t)mcode[2], (uint8_t)(encrypt ? 1 : 0)};
  size_t total = payload.size() + 8;
  d.push_back((uint8_t)(total >> 8));
  d.push_back((uint8_t)total);
  d.push_back(0);
  d.push_back(0);
  size_t start = d.size();
  d.insert(d.end(), payload.begin(), payload.end());
  if (encrypt) {
    uint8_t key[8];
    ovudp_make_key(reinterpret_cast<const uint8_t *>(mcode), key);
    rc4(key, 8, d.data() + start, payload.size());
  }
  uint16_t crc = x25(d);
  d[6] = (uint8_t)(crc >> 8);
  d[7] = (uint8_t)crc;
  return d;
}

Bytes text_bytes(const std::string &text) { return Bytes(text.begin(), text.end()); }

class OvudpTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    config_net_.ovudp = 1;
    BootNet();
  }

  void TearDown() override {
    for (int32_t fd : fds_) kzm_net_close(fd);
    kzm_net_del_protocol(KZM_NET_PROTOCOL_OVUDP);
    NetTest::TearDown();
  }

  int32_t Track(int32_t fd) {
    EXPECT_GT(fd, 0);
    fds_.push_back(fd);
    return fd;
  }

  // Bound to an ephemeral loopback port; mcode text set when given.
  int32_t Ovudp(const char *mcodes, uint16_t *port) {
    int32_t fd = Track(kzm_net_socket(KZM_NET_PROTOCOL_OVUDP));
    EXPECT_EQ(kzm_net_bind(fd, loopback(), 0), 0);
    if (mcodes) {
      EXPECT_EQ(SetText(fd, mcodes), 0);
    }
    uint64_t timeout = 5000;
    EXPECT_EQ(kzm_net_setsockopt(fd, KZM_NET_SO_RCVTIMEO, &timeout, 8), 0);
    uint32_t address = 0;
    EXPECT_EQ(kzm_net_sockname(fd, &address, port), 0);
    return fd;
  }

  int32_t Udp(uint16_t *port) {
    int32_t fd = Track(kzm_net_socket(KZM_NET_PROTOCOL_UDP));
    EXPECT_EQ(kzm_net_bind(fd, loopback(), 0), 0);
    uint64_t timeout = 5000;
    EXPECT_EQ(kzm_net_setsockopt(fd, KZM_NET_SO_RCVTIMEO, &timeout, 8), 0);
    uint32_t address = 0;
    EXPECT_EQ(kzm_net_sockname(fd, &address, port), 0);
    return fd;
  }

  static int32_t SetText(int32_t fd, const char *text) {
    return kzm_net_setsockopt(fd, KZM_NET_SO_OVUDP_MCODE, text, (uint32_t)std::strlen(text) + 1);
  }

  static void SetFlag(int32_t fd, uint32_t option, uint8_t value) {
    EXPECT_EQ(kzm_net_setsockopt(fd, option, &value, 1), 0);
  }

  static Bytes Receive(int32_t fd, size_t room = 1024) {
    Bytes buffer(room);
    int32_t n = kzm_net_recv(fd, buffer.data(), (uint32_t)buffer.size());
    EXPECT_GE(n, 0);
    buffer.resize(n > 0 ? (size_t)n : 0);
    return buffer;
  }

  // The socket calls refuse a null buffer even for 0 bytes.
  static const uint8_t *Data(const Bytes &bytes) {
    static const uint8_t none = 0;
    return bytes.empty() ? &none : bytes.data();
  }

  static void SendRaw(int32_t udp, const Bytes &bytes, uint16_t port) {
    EXPECT_EQ(kzm_net_sendto(udp, Data(bytes), (uint32_t)bytes.size(), loopback(), port),
              (int32_t)bytes.size());
  }

  std::vector<int32_t> fds_;
};

TEST_F(OvudpTest, RegisteredWithItsOptionsAndUnsupportedCalls) {
  EXPECT_TRUE(Logged("ovudp: worksize="));
  uint16_t port = 0;
  int32_t fd = Ovudp(nullptr, &port);
  uint32_t type = 0, size = 4;
  EXPECT_EQ(kzm_net_getsockopt(fd, KZM_NET_SO_TYPE, &type, &size), 0);
  EXPECT_EQ(type, (uint32_t)KZM_NET_PROTOCOL_OVUDP);
  EXPECT_EQ(kzm_net_listen(fd, 1), kNetOpNotSupp);
  EXPECT_EQ(kzm_net_accept(fd, nullptr, nullptr), kNetOpNotSupp);
  EXPECT_EQ(kzm_net_shutdown_socket(fd, 2), kNetNotConn);

  struct Flag {
    uint32_t option;
    uint8_t initial;
  };
  for (Flag f : {Flag{KZM_NET_SO_NONBLOCK, 0}, Flag{KZM_NET_SO_OVUDP_COPY_MCODE, 0},
                 Flag{KZM_NET_SO_OVUDP_ENCRYPT, 1}}) {
    uint8_t value = 9;
    size = 1;
    EXPECT_EQ(kzm_net_getsockopt(fd, f.option, &value, &size), 0);
    EXPECT_EQ(value, f.initial) << f.option;
    SetFlag(fd, f.option, (uint8_t)(f.initial ? 0 : 7));
    EXPECT_EQ(kzm_net_getsockopt(fd, f.option, &value, &size), 0);
    EXPECT_EQ(value, f.initial ? 0 : 1) << f.option;
  }

  // NONBLOCK is on now; the receive time-out sits beside it.
  uint64_t timeout = 1234;
  int64_t read_back = 0;
  EXPECT_EQ(kzm_net_setsockopt(fd, KZM_NET_SO_RCVTIMEO, &timeout, 8), 0);
  size = 8;
  EXPECT_EQ(kzm_net_getsockopt(fd, KZM_NET_SO_RCVTIMEO, &read_back, &size), 0);
  EXPECT_EQ(read_back, 1234);
  uint8_t nonblock = 0;
  size = 1;
  EXPECT_EQ(kzm_net_getsockopt(fd, KZM_NET_SO_NONBLOCK, &nonblock, &size), 0);
  EXPECT_EQ(nonblock, 1);
  timeout = 77;
  EXPECT_EQ(kzm_net_setsockopt(fd, KZM_NET_SO_SNDTIMEO, &timeout, 8), 0);
  size = 8;
  EXPECT_EQ(kzm_net_getsockopt(fd, KZM_NET_SO_SNDTIMEO, &read_back, &size), 0);
  EXPECT_EQ(read_back, 77);

  // Before any delivery the last mcode is four zero bytes.
  uint8_t mcode[4] = {1, 1, 1, 1};
  size = 4;
  EXPECT_EQ(kzm_net_getsockopt(fd, KZM_NET_SO_OVUDP_MCODE, mcode, &size), 0);
  EXPECT_EQ(Bytes(mcode, mcode + 4), Bytes(4, 0));
  size = 3;
  EXPECT_EQ(kzm_net_getsockopt(fd, KZM_NET_SO_OVUDP_MCODE, mcode, &size), kNetInval);

  // Other options reach the carrier.
  uint8_t on = 1;
  EXPECT_EQ(kzm_net_setsockopt(fd, KZM_NET_SO_BROADCAST, &on, 1), 0);
}

TEST_F(OvudpTest, McodeTextFillsOnlyEmptyEntries) {
  struct Case {
    const char *preset;  // entry 0 before the call, or ""
    const char *text;
    int32_t result;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"", "K2X", 0, {"K2X"}},
      {"", "K2X:ABC", 0, {"K2X", "ABC"}},
      {"", "K2X:abc", kNetInval, {"K2X"}},
      {"", "k2x", kNetInval, {}},
      {"", "K2X;ABC", kNetInval, {"K2X"}},
      {"", "K2", kNetInval, {}},
      {"", "A00:A01:A02:A03:A04:A05:A06:A07:junk", 0,
       {"A00", "A01", "A02", "A03", "A04", "A05", "A06", "A07"}},
      {"OWN", "xx!:ABC", 0, {"OWN", "ABC"}},
      {"OWN", "K2X", 0, {"OWN"}},
  };
  for (const Case &c : cases) {
    uint8_t list[OVUDP_MCODE_ENTRIES][4] = {};
    if (*c.preset) std::memcpy(list[0], c.preset, 3);
    std::string text = c.text;
    EXPECT_EQ(ovudp_parse_mcodes(list, text.c_str(), (uint32_t)text.size() + 1), c.result)
        << c.text;
    std::vector<std::string> entries;
    for (auto &entry : list)
      if (entry[0]) entries.emplace_back(reinterpret_cast<char *>(entry), 3);
    EXPECT_EQ(entries, c.entries) << c.text;
  }
  // A text not ended within its size is never read beyond it.
  uint8_t list[OVUDP_MCODE_ENTRIES][4] = {};
  EXPECT_EQ(ovudp_parse_mcodes(list, "K2X:ABC", 5), kNetInval);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(list[0]), 3), "K2X");
  EXPECT_EQ(list[1][0], 0);
}

TEST_F(OvudpTest, DatagramsOnTheWire) {
  uint16_t udp_port = 0, port = 0;
  int32_t udp = Udp(&udp_port);
  int32_t fd = Ovudp(nullptr, &port);

  // No own mcode: every send fails until one is set.
  EXPECT_EQ(kzm_net_sendto(fd, "x", 1, loopback(), udp_port), kNetInval);
  ASSERT_EQ(SetText(fd, "K2X"), 0);

  struct Case {
    bool encrypt;
    size_t length;
    size_t sent;
  };
  for (Case c : {Case{false, 5, 5}, Case{true, 5, 5}, Case{true, 0, 0}, Case{false, 600, 500},
                 Case{true, 600, 500}, Case{false, 500, 500}}) {
    SetFlag(fd, KZM_NET_SO_OVUDP_ENCRYPT, c.encrypt);
    Bytes payload(c.length);
    for (size_t i = 0; i < c.length; ++i) payload[i] = (uint8_t)(i * 7 + 3);
    EXPECT_EQ(kzm_net_sendto(fd, Data(payload), (uint32_t)payload.size(), loopback(), udp_port),
              (int32_t)c.sent);
    payload.resize(c.sent);
    EXPECT_EQ(Receive(udp), datagram("K2X", payload, c.encrypt))
        << c.encrypt << " " << c.length;
  }

  // A gathered payload is one datagram.
  SetFlag(fd, KZM_NET_SO_OVUDP_ENCRYPT, 0);
  char a[] = "ab", b[] = "cde";
  kzm_net_iovec iov[2] = {{a, 2, 0}, {b, 3, 0}};
  EXPECT_EQ(kzm_net_sendtov(fd, iov, 2, loopback(), udp_port), 5);
  EXPECT_EQ(Receive(udp), datagram("K2X", text_bytes("abcde"), false));
}

TEST_F(OvudpTest, MalformedDatagramsAreDroppedAndTheWaitGoesOn) {
  uint16_t udp_port = 0, port = 0;
  int32_t udp = Udp(&udp_port);
  int32_t fd = Ovudp("K2X:ABC", &port);

  Bytes good = datagram("ABC", text_bytes("payload"), true);
  Bytes bad_crc = good;
  bad_crc[10] ^= 1;
  Bytes long_field = good;
  long_field[5]++;
  Bytes short_field = good;
  short_field[5]--;
  Bytes big(600, 'A');
  Bytes big_fake = datagram("ABC", Bytes(600, 1), false);
  const Bytes malformed[] = {
      {},
      Bytes(good.begin(), good.begin() + 7),
      long_field,
      short_field,
      datagram("ZZZ", text_bytes("foreign"), false),
      bad_crc,
      big,
      big_fake,
  };
  for (const Bytes &m : malformed) SendRaw(udp, m, port);
  SendRaw(udp, datagram("K2X", text_bytes("second"), false), port);
  // Blocking without a limit skips every malformed one.
  uint64_t none = 0;
  ASSERT_EQ(kzm_net_setsockopt(fd, KZM_NET_SO_RCVTIMEO, &none, 8), 0);
  uint32_t from = 0;
  uint16_t from_port = 0;
  char buffer[64] = {};
  EXPECT_EQ(kzm_net_recvfrom(fd, buffer, sizeof buffer, &from, &from_port), 6);
  EXPECT_EQ(std::string(buffer, 6), "second");
  EXPECT_EQ(from_port, udp_port);

  // Non-blocking: a dropped datagram is would-block.
  SetFlag(fd, KZM_NET_SO_NONBLOCK, 1);
  SendRaw(udp, bad_crc, port);
  kzm_net_pollfd record = {fd, KZM_NET_POLL_IN, 0, 0};
  EXPECT_EQ(kzm_net_poll(&record, 1, 5000), 1);
  EXPECT_EQ(kzm_net_recv(fd, buffer, sizeof buffer), kNetTimeout);
  EXPECT_EQ(kzm_net_recv(fd, buffer, sizeof buffer), kNetTimeout);

  // A limit ends the wait with NET_TIMEOUT, however many are dropped.
  SetFlag(fd, KZM_NET_SO_NONBLOCK, 0);
  uint64_t limit = 200;
  ASSERT_EQ(kzm_net_setsockopt(fd, KZM_NET_SO_RCVTIMEO, &limit, 8), 0);
  SendRaw(udp, bad_crc, port);
  uint64_t start = kzm_time_get_msec();
  EXPECT_EQ(kzm_net_recv(fd, buffer, sizeof buffer), kNetTimeout);
  EXPECT_GE(kzm_time_get_msec() - start, 150u);
}

TEST_F(OvudpTest, DeliveryDeciphersByFlagAndCopiesTheMcode) {
  uint16_t udp_port = 0, port = 0;
  int32_t udp = Udp(&udp_port);
  int32_t fd = Ovudp("OWN:K2X", &port);
  SetFlag(fd, KZM_NET_SO_OVUDP_ENCRYPT, 0);

  Bytes ten = text_bytes("0123456789");
  SendRaw(udp, datagram("K2X", ten, true), port);
  EXPECT_EQ(Receive(fd), ten);
  uint8_t mcode[4] = {};
  uint32_t size = 4;
  EXPECT_EQ(kzm_net_getsockopt(fd, KZM_NET_SO_OVUDP_MCODE, mcode, &size), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(mcode), 4), std::string("K2X\0", 4));

  SetFlag(fd, KZM_NET_SO_OVUDP_COPY_MCODE, 1);
  SendRaw(udp, datagram("OWN", ten, false), port);
  Bytes expected = text_bytes(std::string("OWN\0", 4) + "0123456789");
  EXPECT_EQ(Receive(fd), expected);

  // Scattered over small elements; what does not fit is lost.
  SendRaw(udp, datagram("K2X", ten, true), port);
  char p1[3], p2[5];
  kzm_net_iovec iov[2] = {{p1, 3, 0}, {p2, 5, 0}};
  EXPECT_EQ(kzm_net_recvv(fd, iov, 2), 8);
  EXPECT_EQ(std::string(p1, 3) + std::string(p2, 5), std::string("K2X\0" "0123", 8));
  SetFlag(fd, KZM_NET_SO_NONBLOCK, 1);
  char rest[16];
  EXPECT_EQ(kzm_net_recv(fd, rest, sizeof rest), kNetTimeout);
}

TEST_F(OvudpTest, FourMebibytesArriveIntact) {
  uint16_t port_a = 0, port_b = 0;
  int32_t a = Ovudp("AAA:BBB", &port_a);
  int32_t b = Ovudp("BBB:AAA", &port_b);
  uint32_t rcvbuf = 1u << 20;
  kzm_net_setsockopt(b, KZM_NET_SO_RCVBUF, &rcvbuf, 4);

  constexpr size_t kTotal = 4u << 20;
  Bytes data(kTotal);
  uint32_t seed = 12345;
  for (uint8_t &byte : data) {
    seed = seed * 1103515245u + 12345u;
    byte = (uint8_t)(seed >> 16);
  }
  // Batches small enough for the receive buffer: UDP drops what overflows.
  constexpr size_t kBatch = 32;
  Bytes got;
  got.reserve(kTotal);
  size_t sent = 0;
  while (sent < kTotal && !HasFailure()) {
    size_t batch_end = sent;
    for (size_t i = 0; i < kBatch && batch_end < kTotal; ++i) {
      size_t n = std::min<size_t>(OVUDP_PAYLOAD_MAX, kTotal - batch_end);
      ASSERT_EQ(kzm_net_sendto(a, data.data() + batch_end, (uint32_t)n, loopback(), port_b),
                (int32_t)n);
      batch_end += n;
    }
    while (got.size() < batch_end) {
      uint8_t buffer[OVUDP_PAYLOAD_MAX];
      int32_t n = kzm_net_recv(b, buffer, sizeof buffer);
      ASSERT_GT(n, 0) << "at " << got.size();
      got.insert(got.end(), buffer, buffer + n);
    }
    sent = batch_end;
  }
  ASSERT_EQ(got.size(), kTotal);
  uint8_t want[16], have[16];
  ASSERT_EQ(mdigest_calc(MDIGEST_MD5, data.data(), (uint32_t)kTotal, want, 16), 16u);
  ASSERT_EQ(mdigest_calc(MDIGEST_MD5, got.data(), (uint32_t)kTotal, have, 16), 16u);
  EXPECT_EQ(0, std::memcmp(want, have, 16));
}

TEST_F(OvudpTest, UnpackBoundsWhatItReads) {
  uint8_t accept[OVUDP_MCODE_ENTRIES][4] = {{'K', '2', 'X', 0}};
  Bytes good = datagram("K2X", Bytes(500, 9), true);
  Bytes buffer = good;
  EXPECT_EQ(ovudp_unpack(accept, buffer.data(), (int32_t)buffer.size()), 500);
  EXPECT_EQ(Bytes(buffer.begin() + 8, buffer.end()), Bytes(500, 9));
  // Sizes outside the receive buffer are refused before any byte is read.
  EXPECT_EQ(ovudp_unpack(accept, buffer.data(), OVUDP_RECEIVE_SIZE + 1), -1);
  EXPECT_EQ(ovudp_unpack(accept, buffer.data(), -1), -1);
  // An empty accept list accepts nothing.
  uint8_t none[OVUDP_MCODE_ENTRIES][4] = {};
  buffer = good;
  EXPECT_EQ(ovudp_unpack(none, buffer.data(), (int32_t)buffer.size()), -1);
}

}  // namespace
